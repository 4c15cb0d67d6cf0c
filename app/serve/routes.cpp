// Routing by fixed prefixes and strict name shapes: anything else is refused
// or not found.
#include "routes.h"

#include "access_token.h"

namespace {

// Turns a request path into a route by consuming it from the left: tq_route_request takes the
// prefix and checks the token before it looks at what remains. The string views only shrink over
// the caller's characters, and an accepted name is copied into the returned route. Nothing is kept
// between calls.
constexpr std::string_view kTokenPrefix = "/t/";
constexpr std::string_view kCardPrefix = "card/";
constexpr size_t kDigestDigits = 16;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f');
}

// Takes a run of at least one decimal digit from the front of `text`.
bool take_number(std::string_view *text) {
  // At most ten digits are taken; an eleventh stays in front, so the caller's next take of "-"
  // fails.
  size_t n = 0;
  while (n < text->size() && n < 10 && is_digit((*text)[n])) ++n;
  if (n == 0) return false;
  text->remove_prefix(n);
  return true;
}

// A mismatch leaves `text` untouched, so a caller can try another word on the same view.
bool take(std::string_view *text, std::string_view word) {
  if (text->substr(0, word.size()) != word) return false;
  text->remove_prefix(word.size());
  return true;
}

// An asset's name: lower-case letters, digits, "-" and one ".", starting
// with a letter, so that it can never climb or hide.
bool is_asset_name(std::string_view name) {
  if (name.empty() || name[0] < 'a' || name[0] > 'z') return false;
  int dots = 0;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || is_digit(c) || c == '-';
    if (c == '.')
      ++dots;
    else if (!plain)
      return false;
  }
  return dots == 1;
}

}  // namespace

bool tq_is_card_picture_name(std::string_view name) {
  if (!take_number(&name) || !take(&name, "-") || !take_number(&name) || !take(&name, "-")) return false;
  if (!take(&name, "front-") && !take(&name, "back-")) return false;
  // For "1-12-front-0123456789abcdef.png", 20 characters remain here. The exact length also keeps
  // the loop's indexes in range.
  if (name.size() != kDigestDigits + 4) return false;
  for (size_t i = 0; i < kDigestDigits; ++i)
    if (!is_hex_digit(name[i])) return false;
  return name.substr(kDigestDigits) == ".png";
}

tq_route tq_route_request(std::string_view token, std::string_view path) {
  path = path.substr(0, path.find('?'));
  if (path.size() > kMaxPathLength) return {TQ_ROUTE_TOO_LONG, {}};
  if (!take(&path, kTokenPrefix)) return {TQ_ROUTE_REFUSED, {}};
  size_t slash = path.find('/');
  // With no slash the whole rest is compared, so "/t/<token>" is not found when the token matches
  // and refused otherwise.
  if (!tq_token_matches(token, path.substr(0, slash))) return {TQ_ROUTE_REFUSED, {}};
  if (slash == std::string_view::npos) return {TQ_ROUTE_NOT_FOUND, {}};
  std::string_view rest = path.substr(slash + 1);
  if (rest.empty()) return {TQ_ROUTE_PAGE, {}};
  // Must come before the asset test, since "state.json" has an asset name's shape too.
  if (rest == "state.json") return {TQ_ROUTE_STATE, {}};
  if (rest == "events") return {TQ_ROUTE_EVENTS, {}};
  if (take(&rest, kCardPrefix))
    return tq_is_card_picture_name(rest) ? tq_route{TQ_ROUTE_CARD, std::string(rest)}
                                         : tq_route{TQ_ROUTE_NOT_FOUND, {}};
  if (is_asset_name(rest)) return {TQ_ROUTE_ASSET, std::string(rest)};
  return {TQ_ROUTE_NOT_FOUND, {}};
}

int tq_route_status(tq_route_kind kind) {
  switch (kind) {
    case TQ_ROUTE_REFUSED:
      return 403;
    case TQ_ROUTE_TOO_LONG:
      return 414;
    case TQ_ROUTE_NOT_FOUND:
      return 404;
    default:
      return 200;
  }
}
