// XML escaping and unescaping of texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ystr.h"

namespace {

// Copies the text and releases it with free, so a result can be compared by value without leaking.
// Null becomes "<null>", which no expected value here equals, so a missing result shows as a
// mismatch instead of a crash.
std::string take(char *text) {
  std::string result = text ? text : "<null>";
  free(text);
  return result;
}

TEST(XmlEscape, EscapesTheFiveSpecialCharacters) {
  struct Case {
    const char *input, *expected;
  };
  const Case cases[] = {
      {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"},
      {"'>'", "&apos;&gt;&apos;"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(take(ystr_xml_escape(c.input)), c.expected);
  // Checked outside the table because take would turn the null into text.
  EXPECT_EQ(ystr_xml_escape(nullptr), nullptr);
}

TEST(XmlUnescape, DecodesReferences) {
  struct Case {
    const char *input, *expected;
  };
  // A numeric reference drops whatever follows its digits up to the semicolon, so "&#65 and more;
  // tail" gives "A tail". Decoded output is not scanned again: "&amp;lt;" stops at "&lt;".
  const Case cases[] = {
      {"a&lt;b &amp; &quot;c&quot;", "a<b & \"c\""},
      {"&apos;&gt;", "'>"},
      {"&#65;&#66;", "AB"},
      {"&#x41;&#X42;", "AB"},
      {"caf&#233;", "caf\xC3\xA9"},  // UTF-8 of U+00E9
      {"&#128;", "\xC2\x80"},        // U+0080: the PDF layer prints it as the euro sign
      {"&#x2605;&#128512;", "\xE2\x98\x85\xF0\x9F\x98\x80"},
      {"&#55296;&#x110000;", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate or past U+10FFFF: U+FFFD
      {"&#0;x&#x;", "x"},                                  // a zero byte is never produced
      {"&#65 and more; tail", "A tail"},
      {"a & b", "a & b"},
      {"&#65", "&#65"},
      {"&amp;lt;", "&lt;"},
      {"&", "&"},
      {"&unknown;", "&unknown;"},
  };
  for (const Case &c : cases) EXPECT_EQ(take(ystr_xml_unescape(c.input)), c.expected) << c.input;
  EXPECT_EQ(ystr_xml_unescape(nullptr), nullptr);
}

TEST(XmlEscape, RoundTrip) {
  const char *text = "<a href=\"x\">it's & done</a>";
  char *escaped = ystr_xml_escape(text);
  // take frees only the unescaped copy, so the escaped text needs its own free afterwards.
  EXPECT_EQ(take(ystr_xml_unescape(escaped)), text);
  free(escaped);
}

}  // namespace
