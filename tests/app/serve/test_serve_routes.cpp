// The preview's token and the routing of request paths: only the token's
// paths are served, and only by the names the preview makes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "serve/access_token.h"
#include "serve/routes.h"

namespace {

// Checks by direct calls who is let in and where a request path leads. A token is generated,
// compared with a given text, and used to route a path to a kind and a name; the kind then maps to
// an HTTP status. The expected results fix an order of precedence: an overlong path is reported
// whatever it holds, then a wrong token is refused, and only then does the rest of the path
// matter. The fixed token here lets the tables build near misses by cutting, extending or altering
// it.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// The set drops duplicates, so a single repeated token would leave fewer than 20 entries.
TEST(AccessToken, IsThirtyTwoHexDigitsAndNewEachTime) {
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) {
    std::string token = tq_new_access_token();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 20u);
}

// Differences at the first and at the last character, and in length both ways, show that the whole
// text is compared.
TEST(AccessToken, MatchesOnlyTheSameText) {
  struct check {
    std::string given;
    bool matches;
  };
  const check checks[] = {
      {kToken, true},
      {"", false},
      {kToken.substr(0, 31), false},
      {kToken + "0", false},
      {"1123456789abcdef0123456789abcdef", false},  // first character differs
      {"0123456789abcdef0123456789abcdee", false},  // last character differs
      {"0123456789ABCDEF0123456789ABCDEF", false},  // case matters
  };
  for (const check &c : checks) EXPECT_EQ(tq_token_matches(kToken, c.given), c.matches) << c.given;
  // Two empty texts are equal, yet must not match; otherwise an unset token would open a path such
  // as "/t//".
  EXPECT_FALSE(tq_token_matches("", "")) << "no token, no access";
}

TEST(Routes, EachPathGoesWhereItShould) {
  const std::string base = "/t/" + kToken + "/";
  const std::string picture = "1-12-front-0123456789abcdef.png";
  struct check {
    std::string path;
    tq_route_kind kind;
    std::string name;
  };
  // A name is expected for assets and cards only. The query is no part of the route: "?x=1" still
  // gives the page, and a token given there does not count. The right token without its closing
  // slash is not found instead of refused. Card names need two numbers, front or back, and exactly
  // 16 lower-case hex digits, so "0123" and "ABCDEF" fail.
  const check checks[] = {
      {base, TQ_ROUTE_PAGE, ""},
      {base + "?x=1", TQ_ROUTE_PAGE, ""},
      {base + "app.js", TQ_ROUTE_ASSET, "app.js"},
      {base + "style.css", TQ_ROUTE_ASSET, "style.css"},
      {base + "state.json", TQ_ROUTE_STATE, ""},
      {base + "events", TQ_ROUTE_EVENTS, ""},
      {base + "card/" + picture, TQ_ROUTE_CARD, picture},
      {base + "card/2-1-back-ffffffffffffffff.png", TQ_ROUTE_CARD, "2-1-back-ffffffffffffffff.png"},
      // Without the token, or with another, nothing is served.
      {"/", TQ_ROUTE_REFUSED, ""},
      {"/app.js", TQ_ROUTE_REFUSED, ""},
      {"/t/", TQ_ROUTE_REFUSED, ""},
      {"/t//", TQ_ROUTE_REFUSED, ""},
      {"/t/" + kToken.substr(1) + "0/", TQ_ROUTE_REFUSED, ""},
      {"/t/" + kToken.substr(0, 16) + "/", TQ_ROUTE_REFUSED, ""},
      {"/state.json?token=" + kToken, TQ_ROUTE_REFUSED, ""},
      {"/x/t/" + kToken + "/", TQ_ROUTE_REFUSED, ""},
      // The right token, then nothing the preview makes.
      {"/t/" + kToken, TQ_ROUTE_NOT_FOUND, ""},
      {base + "../../etc/passwd", TQ_ROUTE_NOT_FOUND, ""},
      {base + "..%2f..%2fetc%2fpasswd", TQ_ROUTE_NOT_FOUND, ""},
      {base + "%2e%2e/deck.xml", TQ_ROUTE_NOT_FOUND, ""},
      {base + ".hidden.js", TQ_ROUTE_NOT_FOUND, ""},
      {base + "a/b.js", TQ_ROUTE_NOT_FOUND, ""},
      {base + "deck", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/../deck.xml", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/1-1-front-0123.png", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/1-1-side-0123456789abcdef.png", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/1-1-front-0123456789ABCDEF.png", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/1-1-front-0123456789abcdef.png/x", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card//etc/passwd", TQ_ROUTE_NOT_FOUND, ""},
      {base + "card/-1-front-0123456789abcdef.png", TQ_ROUTE_NOT_FOUND, ""},
  };
  for (const check &c : checks) {
    tq_route route = tq_route_request(kToken, c.path);
    EXPECT_EQ(route.kind, c.kind) << c.path;
    // Comparing the name for failures too makes sure that rejected path text is not handed on.
    EXPECT_EQ(route.name, c.name) << c.path;
  }
}

TEST(Routes, LongPathsAreRefusedWhateverTheyHold) {
  const std::string base = "/t/" + kToken + "/";
  // The base has 3 + 32 + 1 = 36 characters, and the filler brings the path to exactly the limit.
  // That length is still routed, and one character more is too long.
  std::string longest = base + std::string(kMaxPathLength - base.size(), 'a');
  EXPECT_EQ(tq_route_request(kToken, longest).kind, TQ_ROUTE_NOT_FOUND);
  EXPECT_EQ(tq_route_request(kToken, longest + "a").kind, TQ_ROUTE_TOO_LONG);
  // There is no token in this path, yet the answer is about its length.
  EXPECT_EQ(tq_route_request(kToken, std::string(100000, '/')).kind, TQ_ROUTE_TOO_LONG);
  // A long query does not make a path long.
  EXPECT_EQ(tq_route_request(kToken, base + "?" + std::string(1000, 'q')).kind, TQ_ROUTE_PAGE);
}

TEST(Routes, RefusalsHaveTheirStatus) {
  EXPECT_EQ(tq_route_status(TQ_ROUTE_REFUSED), 403);
  EXPECT_EQ(tq_route_status(TQ_ROUTE_TOO_LONG), 414);
  EXPECT_EQ(tq_route_status(TQ_ROUTE_NOT_FOUND), 404);
  // The 200 says only that the name has the right form; the server still answers 404 when no
  // render made that picture.
  EXPECT_EQ(tq_route_status(TQ_ROUTE_CARD), 200);
}

}  // namespace
