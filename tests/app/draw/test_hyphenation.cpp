// Hyphenation points marked as soft hyphens, from the system's hyphen
// dictionaries (UTF-8 and Latin-1 ones), and "&shy;" written in a deck.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw/hyphenation.h"

namespace {

const std::string kSoft = "\xC2\xAD";

std::string shown(std::string text) {
  for (size_t at = text.find(kSoft); at != std::string::npos; at = text.find(kSoft, at))
    text.replace(at, 2, "-");
  return text;
}

bool installed(const char *file) {
  return std::filesystem::exists(std::string("/usr/share/hyphen/") + file);
}

TEST(Hyphenation, MarksSyllablesOfAKnownLanguage) {
  if (!installed("hyph_en_US.dic") || !installed("hyph_de_DE.dic"))
    GTEST_SKIP() << "hyphen-en-us and hyphen-de are not installed";
  std::string english = "An incomprehensible rule, 12 times.";
  ASSERT_TRUE(tq_hyphenate(&english, "en-US"));
  EXPECT_EQ(shown(english), "An in-com-pre-hen-si-ble rule, 12 times.");
  // The German dictionary is Latin-1: umlauts reach it as such.
  std::string german = "Unbekannte Überraschungen";
  ASSERT_TRUE(tq_hyphenate(&german, "de"));
  EXPECT_EQ(shown(german), "Un-be-kann-te Über-ra-schun-gen");
}

TEST(Hyphenation, KeepsWrittenSoftHyphensAndRefusesUnknownLanguages) {
  if (!installed("hyph_en_US.dic")) GTEST_SKIP() << "hyphen-en-us is not installed";
  std::string text = "Tavro&shy;Quenel";
  tq_mark_soft_hyphens(&text);
  EXPECT_EQ(text, "Tavro" + kSoft + "Quenel");
  std::string marked = text;
  ASSERT_TRUE(tq_hyphenate(&marked, "en_US"));
  EXPECT_NE(marked.find("Tavro" + kSoft), std::string::npos) << shown(marked);
  for (const char *lang : {"xx", "../../etc/passwd", "", "en US"}) {
    std::string unchanged = "incomprehensible";
    EXPECT_FALSE(tq_hyphenate(&unchanged, lang)) << lang;
    EXPECT_EQ(unchanged, "incomprehensible");
  }
}

TEST(Hyphenation, PiecesAreHyphenatedAsOneText) {
  if (!installed("hyph_en_US.dic")) GTEST_SKIP() << "hyphen-en-us is not installed";
  // A word alone, as the dictionary cuts it.
  auto alone = [](std::string word) {
    tq_hyphenate(&word, "en-US");
    return shown(word);
  };
  // The whole word is hyphenated across its pieces, and a point at the seam
  // goes to the start of the second piece; an icon (null here, "@") ends a
  // word; a soft hyphen a piece already has stays single.
  struct piece_case {
    std::vector<std::string> pieces;
    std::vector<std::string> expected;
  };
  const piece_case cases[] = {
      {{"An incompre", "hensible rule"}, {"An in-com-pre", "-hen-si-ble rule"}},
      {{"incom", "prehensible"}, {"in-com", "-pre-hen-si-ble"}},
      {{"", "incomprehensible", ""}, {"", "in-com-pre-hen-si-ble", ""}},
      {{"incompre", "@", "hensible"}, {alone("incompre"), "@", alone("hensible")}},
      {{"in" + kSoft, "comprehensible"}, {"in-", alone("comprehensible")}},
  };
  for (const piece_case &c : cases) {
    std::vector<std::string> texts = c.pieces;
    std::vector<std::string *> pieces;
    for (std::string &text : texts) pieces.push_back(text == "@" ? nullptr : &text);
    ASSERT_TRUE(tq_hyphenate_pieces(pieces, "en-US"));
    std::vector<std::string> got;
    for (const std::string &text : texts) got.push_back(shown(text));
    EXPECT_EQ(got, c.expected) << c.pieces[0];
  }
  std::vector<std::string> texts = {"incomprehensible"};
  EXPECT_FALSE(tq_hyphenate_pieces({&texts[0]}, "xx"));
  EXPECT_EQ(texts[0], "incomprehensible");
}

}  // namespace
