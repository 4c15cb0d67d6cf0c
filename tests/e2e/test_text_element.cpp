// The `text` element in whole runs: its content, size, leading, shrinking,
// border, alignment and decorations, read back with pdftotext -bbox, the
// page content as qpdf writes it, and pdftoppm pixels.
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::rendering;
using shapes_test::run_result;

class TextElement : public shapes_test::ShapesRun {
 protected:
  run_result run_text(const std::string &elements) { return run_card(elements, kFonts); }

  // The size of the last font selection in page 1's content.
  double last_font_size(const run_result &run) {
    std::string content = page_content(run.pdf);
    double size = -1;
    // The operand just before each "Tf" operator.
    for (size_t at = content.find(" Tf"); at != std::string::npos; at = content.find(" Tf", at + 1)) {
      size_t start = content.find_last_of(" \n", at - 1) + 1;
      size = std::stod(content.substr(start, at - start));
    }
    return size;
  }
};

// The reader drops the blanks at both ends of a text between two pieces of
// markup, so spaces next to markup are written "&nbsp;".
TEST_F(TextElement, ContentJoinsTextBreaksValuesAndNonBreakingSpaces) {
  run_result run = run_text(
      R"(<var name="pi">3.14159</var><text x="10" y="100" width="180" height="90" size="10" color="#000000">)"
      R"(one<br/>two<p>hidden</p>three&amp;nbsp;<value precision="2">$pi</value>&amp;nbsp;<value>$pi</value>)"
      R"(<!-- note --><other>skipped</other><br/>a&amp;nbsp;b</text>)");
  ASSERT_EQ(run.status, 0) << run.log;
  std::vector<word> words = words_of(run.pdf);
  EXPECT_EQ(joined(words), "one two three 3.14 3.141590 a b");
  // First baseline one size below the top (190), each line 10 lower; the
  // paragraph leaves an empty line.
  EXPECT_NEAR(find_word(words, "one").baseline(), 180, 0.3);
  EXPECT_NEAR(find_word(words, "two").baseline(), 170, 0.3);
  EXPECT_NEAR(find_word(words, "three").baseline(), 150, 0.3);
  // "&nbsp;" became one space: the gap is one Helvetica space at 10 points.
  EXPECT_NEAR(find_word(words, "b").left - find_word(words, "a").right, 2.78, 0.05);
}

struct size_case {
  const char *size;
  const char *space;  // null: no attribute
  double font_size;
  double leading;
};

TEST_F(TextElement, SizeIsInPointsAndLeadingFollowsSpace) {
  const size_case cases[] = {
      {"12", nullptr, 12, 12},
      {"4mm", nullptr, 4 / 0.3528, 4 / 0.3528},
      {"10", "1.5", 10, 15},
      {"10", "", 10, 10},
  };
  for (const size_case &c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + (c.space ? c.space : "-"));
    std::string space = c.space ? std::string(" space=\"") + c.space + "\"" : "";
    run_result run = run_text(R"(<text x="10" y="10" width="180" height="180" color="#000000" size=")" +
                              std::string(c.size) + "\"" + space + ">first<br/>second</text>");
    ASSERT_EQ(run.status, 0) << run.log;
    std::vector<word> words = words_of(run.pdf);
    EXPECT_NEAR(last_font_size(run), c.font_size, 0.01);
    EXPECT_NEAR(find_word(words, "first").baseline(), 190 - c.font_size, 0.3);
    EXPECT_NEAR(find_word(words, "first").baseline() - find_word(words, "second").baseline(), c.leading, 0.3);
  }
}

TEST_F(TextElement, BareSizeIsInPointsWhateverTheDefaultUnit) {
  std::string deck = probe::fixture("text/size_in_mm_deck.xml");
  std::string pdf = dir_.file("mm.pdf");
  ASSERT_EQ(probe::run(probe::program_command(deck, pdf) + " 2>/dev/null").status, 0);
  std::vector<word> words = words_of(pdf);
  EXPECT_NEAR(find_word(words, "twelve").size(), 12, 0.1);
  EXPECT_NEAR(find_word(words, "four").size(), 4 / 0.3528, 0.1);
}

struct fit_case {
  const char *adapt;  // the attribute's value, or null: none
  const char *size;
  const char *height;
  double reached;
};

// Three lines need three times the size in height: with `adapt` the size
// goes down 2 points at a time while above 2, and the last step is not
// measured; without it the size stays. Each box is high enough for a first
// line at the size reached, so that the size is written in the page content.
TEST_F(TextElement, AdaptShrinksInTwoPointStepsAndOnlyWhenAsked) {
  const fit_case cases[] = {
      {"Yes", "11", "40", 11}, {"Yes", "11", "25", 7},   {"Yes", "11", "4", 1},     {"Yes", "12", "4", 2},
      {"Yes", "2", "2", 2},    {"Yes", "2.5", "1", 0.5}, {nullptr, "11", "12", 11},
  };
  for (const fit_case &c : cases) {
    SCOPED_TRACE(std::string(c.adapt ? "adapt " : "") + c.size + " in " + c.height);
    std::string adapt = c.adapt ? std::string(" adapt=\"") + c.adapt + "\"" : "";
    run_result run = run_text(std::string(R"(<text x="10" y="10" width="180" color="#000000")") + adapt +
                              " size=\"" + c.size + "\" height=\"" + c.height + "\">a<br/>b<br/>c</text>");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NEAR(last_font_size(run), c.reached, 1e-6);
  }
}

// The border moves the text in but the box keeps its full size.
TEST_F(TextElement, BorderShrinksTheLayoutBoxButNotTheDrawnBox) {
  run_result run =
      run_text(R"(<text x="20" y="20" width="160" height="100" border="10" size="10" color="#000000" )"
               R"(fill-color="#ff0000">word</text>)");
  ASSERT_EQ(run.status, 0) << run.log;
  word w = find_word(words_of(run.pdf), "word");
  EXPECT_NEAR(w.left, 30, 0.3);
  EXPECT_NEAR(w.baseline(), 120 - 10 - 10, 0.3);
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(near(page.at_point(22, 22), probe::kRed)) << page.at_point(22, 22);
  EXPECT_TRUE(near(page.at_point(177, 117), probe::kRed)) << page.at_point(177, 117);
  EXPECT_TRUE(near(page.at_point(18, 18), probe::kWhite)) << page.at_point(18, 18);
}

struct align_case {
  const char *align;
  double left;  // of the one word "word", 10 points Helvetica, 21.67 wide
};

TEST_F(TextElement, AlignmentIsHandedToTheLayout) {
  const align_case cases[] = {{"left", 20}, {"right", 180 - 21.67}, {"center", 100 - 21.67 / 2}};
  for (const align_case &c : cases) {
    SCOPED_TRACE(c.align);
    run_result run = run_text(std::string(R"(<text x="20" y="20" width="160" height="100" size="10" )") +
                              R"(color="#000000" align=")" + c.align + "\">word</text>");
    EXPECT_NEAR(find_word(words_of(run.pdf), "word").left, c.left, 0.3);
  }
}

// Dark pixels on the rows just under the baseline of a word at x = 20.
int dark_pixels_under_word(const std::string &pdf, int baseline) {
  return dark_pixels_under(pdf, 21, 70, baseline);
}

TEST_F(TextElement, UnderlineIsSetForTheTextAndClearedAfter) {
  // "nnnnnn" has no descender, so only an underline darkens the row below.
  run_result underlined = run_text(
      R"(<text x="20" y="90" width="160" height="20" size="10" color="#000000" underline="YES">nnnnnnnn</text>)"
      R"(<text x="20" y="40" width="160" height="20" size="10" color="#000000">nnnnnnnn</text>)");
  run_result plain = run_text(
      R"(<text x="20" y="90" width="160" height="20" size="10" color="#000000" underline="no">nnnnnnnn</text>)");
  ASSERT_EQ(underlined.status, 0) << underlined.log;
  EXPECT_GT(dark_pixels_under_word(underlined.pdf, 100), 20);
  EXPECT_EQ(dark_pixels_under_word(plain.pdf, 100), 0);
  EXPECT_EQ(dark_pixels_under_word(underlined.pdf, 50), 0);
}

TEST_F(TextElement, ColorFillsTheLetters) {
  run_result run =
      run_text(R"(<text x="20" y="20" width="160" height="100" size="60" color="#0000ff">I</text>)");
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  // The stem of a 60-point I, from 20 + 5.6 to 20 + 11.2, baseline at 120 - 60.
  EXPECT_TRUE(near(page.at_point(28, 80), probe::kBlue)) << page.at_point(28, 80);
}

struct failure_case {
  const char *element;
  const char *message;
  int times;
  bool writes;
};

TEST_F(TextElement, BadDeclarationsAreReported) {
  const failure_case cases[] = {
      {R"(<text x="1" y="1" width="50" height="20" color="#000000">t</text>)",
       "[WARN] tq_put_text: Empty text declaration [line 8].", 1, false},
      {R"(<text x="1" y="1" width="50" height="20" size="9" color="#000000" font="Nope">t</text>)",
       "Unable to find the font 'Nope'.", 1, false},
      {R"(<text x="1" y="1" width="50" height="20" size="9" color="#000000" font="Nope">t</text>)",
       "[WARN] tq_put_text: Unable to find font [line 8].", 1, false},
      {R"(<text x="1" y="1" width="50" height="20" size="red" color="#000000">t</text>)",
       "Expression error ('size' parameter) [line 8].", 1, false},
      {R"(<text x="1" y="1" width="50" height="20" size="9" space="1mm" color="#000000">t</text>)",
       "Expression error ('space' parameter) [line 8].", 1, false},
      {R"(<text x="1" y="1" width="50" height="20" size="9" color="#000000" fill-color="#ff0000" )"
       R"(rotation="1mm">t</text>)",
       "Expression error ('rotation' parameter) [line 8].", 2, true},
      {R"(<text x="1" y="1" width="50" height="20" size="9" color="12">t</text>)",
       "Expression error ('color' parameter) [line 8].", 1, true},
      {R"(<text x="1" y="1" width="50" height="20" size="9" color="#000000" border="x" char-space="#f00" )"
       R"(h-scale="1mm">t</text>)",
       "Expression error ('h-scale' parameter) [line 8].", 1, true},
  };
  for (const failure_case &c : cases) {
    SCOPED_TRACE(c.element);
    run_result run = run_text(c.element);
    EXPECT_EQ(run.status, 0);
    size_t count = 0;
    for (size_t at = run.log.find(c.message); at != std::string::npos; at = run.log.find(c.message, at + 1))
      ++count;
    EXPECT_EQ(count, static_cast<size_t>(c.times)) << run.log;
    EXPECT_EQ(words_of(run.pdf).size(), c.writes ? 1u : 0u);
  }
}

}  // namespace
}  // namespace text_test
