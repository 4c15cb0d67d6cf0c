// Numeric character references above 127 in a text's content give the byte
// of that number, which the font's own encoding turns into a glyph: a Latin
// letter in Helvetica, a symbol in Symbol and ZapfDingbats. pdftotext reads
// the glyphs back through the fonts' encodings. Each reference stands next
// to ASCII only, so the byte never joins another into UTF-8.
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

struct reference_case {
  const char *font;
  const char *content;  // as written in the deck
  const char *read;     // UTF-8, as pdftotext gives it
};

const reference_case kReferences[] = {
    {"Helvetica", "caf&#233;", "café"},    {"Helvetica", "&#163;5", "£5"},  {"Helvetica", "&#255;", "ÿ"},
    {"Helvetica", "&#233;t&#233;", "été"}, {"Symbol", "a&#165;b", "α∞β"},   {"Symbol", "&#174;", "→"},
    {"ZapfDingbats", "&#172;", "①"},       {"ZapfDingbats", "&#200;", "➈"},
};

using CharReferences = shapes_test::ShapesRun;

TEST_F(CharReferences, GiveTheByteOfTheirNumberInTheFontsEncoding) {
  for (const reference_case &c : kReferences) {
    SCOPED_TRACE(std::string(c.font) + " " + c.content);
    shapes_test::run_result run = run_card(
        std::string(R"(<text x="10" y="100" width="180" height="30" size="12" color="#000000" font=")") +
        c.font + "\">" + c.content + "</text>");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(joined(words_of(run.pdf)), c.read);
  }
}

}  // namespace
}  // namespace text_test
