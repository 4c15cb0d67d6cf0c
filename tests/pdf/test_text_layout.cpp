// Line layout in a box. Most cases use a width function giving every byte
// one point, so that positions can be read off the text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "font_metrics.h"
#include "text_layout.h"

namespace {

// Checks how text is broken into lines, aligned and given baselines inside a box, and how much of
// it is reported as left over. Each call to pdf_layout_box is handed a function that measures a
// run of text; this one lets the expected widths and positions be worked out by hand. The table
// test compares each placed line with its expected text and place. The tests after it pass
// fractional, infinite and not-a-number sizes and a leading that does not descend, and one lays
// out text with real Helvetica widths. The last test covers the names that select an alignment.
double one_point_per_byte(std::string_view run) {
  return static_cast<double>(run.size());
}

// x counts from the left edge of the box and baseline upward from its bottom edge. In a box tall
// enough for a line the first baseline is height minus size, so height 30 and size 10 give 20.
// word_spacing is the slack of a justified line divided by its blanks: "a b c" in a width of 6
// leaves 1 point for two blanks, 0.5 each.
struct expected_line {
  const char *text;
  double x, baseline, word_spacing;
};

// leftover counts the text from the first unplaced word on, including line feeds inside it, but is
// 0 when only blanks and line feeds remain. With height 10, "aaa\nb\nc" places one line and leaves
// "b\nc", which counts 3.
struct layout_case {
  const char *what;
  const char *text;
  double width, height, size, leading;
  pdf_box_align align;
  std::vector<expected_line> lines;
  int leftover;
};

using A = pdf_box_align;

// A height of 0 is a case of its own, not a box too small for a line: the first baseline is 0
// instead of 0 - 10. When the width is 0 too, lines end only at line feeds, run on below the
// bottom edge, and x is measured from a point. There "cde", 3 points wide, starts at -3 for right
// and -1.5 for center, on baseline -12. A negative width or height places nothing.
const layout_case layout_cases[] = {
    {"two lines, left", "aaa bbb ccc", 7, 30, 10, 10, A::left, {{"aaa bbb", 0, 20, 0}, {"ccc", 0, 10, 0}}, 0},
    {"right", "aaa bbb ccc", 7, 30, 10, 10, A::right, {{"aaa bbb", 0, 20, 0}, {"ccc", 4, 10, 0}}, 0},
    {"center", "aaa bbb ccc", 7, 30, 10, 10, A::center, {{"aaa bbb", 0, 20, 0}, {"ccc", 2, 10, 0}}, 0},
    {"a word that just misses",
     "aaa bbb",
     6.9,
     30,
     10,
     10,
     A::left,
     {{"aaa", 0, 20, 0}, {"bbb", 0, 10, 0}},
     0},
    {"justify leaves the last line",
     "aa b cc dd",
     6,
     30,
     10,
     10,
     A::justify,
     {{"aa b", 0, 20, 2}, {"cc dd", 0, 10, 0}},
     0},
    {"fulljustify stretches all",
     "aa b cc dd",
     6,
     30,
     10,
     10,
     A::fulljustify,
     {{"aa b", 0, 20, 2}, {"cc dd", 0, 10, 1}},
     0},
    {"justify: spacing shared by blanks",
     "a b c dd",
     6,
     30,
     10,
     10,
     A::justify,
     {{"a b c", 0, 20, 0.5}, {"dd", 0, 10, 0}},
     0},
    {"justify: paragraph ends are last lines",
     "aa b\ncc d",
     10,
     30,
     10,
     10,
     A::justify,
     {{"aa b", 0, 20, 0}, {"cc d", 0, 10, 0}},
     0},
    {"line feeds and an empty line",
     "a\n\nb",
     10,
     30,
     10,
     10,
     A::left,
     {{"a", 0, 20, 0}, {"", 0, 10, 0}, {"b", 0, 0, 0}},
     0},
    {"lines that do not fit are left over",
     "aaa bbb ccc",
     3,
     25,
     10,
     10,
     A::left,
     {{"aaa", 0, 15, 0}, {"bbb", 0, 5, 0}},
     3},
    {"smaller leading places more lines",
     "aaa bbb ccc",
     3,
     25,
     10,
     5,
     A::left,
     {{"aaa", 0, 15, 0}, {"bbb", 0, 10, 0}, {"ccc", 0, 5, 0}},
     0},
    {"a baseline on the bottom edge is inside",
     "aaa bbb",
     3,
     20,
     10,
     10,
     A::left,
     {{"aaa", 0, 10, 0}, {"bbb", 0, 0, 0}},
     0},
    {"leftover counts line feeds inside the rest",
     "aaa\nb\nc",
     10,
     10,
     10,
     10,
     A::left,
     {{"aaa", 0, 0, 0}},
     3},
    {"only blanks and line feeds left", "aaa \n\n  ", 3, 10, 10, 10, A::left, {{"aaa", 0, 0, 0}}, 0},
    {"a long word is broken",
     "abcdefgh ij",
     3,
     100,
     10,
     10,
     A::left,
     {{"abc", 0, 90, 0}, {"def", 0, 80, 0}, {"gh", 0, 70, 0}, {"ij", 0, 60, 0}},
     0},
    {"blanks inside a line are kept", "a  b", 10, 10, 10, 10, A::right, {{"a  b", 6, 0, 0}}, 0},
    {"blanks at a break are dropped",
     "aa   bb",
     3,
     20,
     10,
     10,
     A::left,
     {{"aa", 0, 10, 0}, {"bb", 0, 0, 0}},
     0},
    {"indentation of a paragraph is kept",
     "  ab\n cd",
     10,
     20,
     10,
     10,
     A::left,
     {{"  ab", 0, 10, 0}, {" cd", 0, 0, 0}},
     0},
    {"trailing blanks do not shift right", "ab  ", 10, 10, 10, 10, A::right, {{"ab", 8, 0, 0}}, 0},
    {"font taller than the box", "abc", 10, 5, 10, 10, A::left, {}, 3},
    {"empty text", "", 10, 10, 10, 10, A::left, {}, 0},
    {"negative width", "ab", -1, 10, 10, 10, A::left, {}, 2},
    {"negative height", "ab", 10, -1, 10, 10, A::left, {}, 2},
    {"height 0: one line on the bottom edge",
     "aaa bbb ccc",
     7,
     0,
     10,
     10,
     A::right,
     {{"aaa bbb", 0, 0, 0}},
     3},
    {"width and height 0, left", "ab\ncde", 0, 0, 10, 12, A::left, {{"ab", 0, 0, 0}, {"cde", 0, -12, 0}}, 0},
    {"width and height 0, right",
     "ab\ncde",
     0,
     0,
     10,
     12,
     A::right,
     {{"ab", -2, 0, 0}, {"cde", -3, -12, 0}},
     0},
    {"width and height 0, center",
     "ab\ncde",
     0,
     0,
     10,
     12,
     A::center,
     {{"ab", -1, 0, 0}, {"cde", -1.5, -12, 0}},
     0},
};

TEST(TextLayout, Table) {
  for (const auto &c : layout_cases) {
    SCOPED_TRACE(c.what);
    const std::string_view text = c.text;
    const pdf_box_layout layout =
        pdf_layout_box(text, c.width, c.height, c.size, c.leading, c.align, one_point_per_byte);
    // The loop below uses one index for both vectors, so a differing count must stop the test
    // here.
    ASSERT_EQ(layout.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const pdf_layout_line &line = layout.lines[i];
      // A line holds offsets into the input, not a copy, so its text is cut from the same string
      // that was laid out.
      EXPECT_EQ(text.substr(line.begin, line.length), c.lines[i].text) << "line " << i;
      EXPECT_DOUBLE_EQ(line.x, c.lines[i].x) << "line " << i;
      EXPECT_DOUBLE_EQ(line.baseline, c.lines[i].baseline) << "line " << i;
      EXPECT_DOUBLE_EQ(line.word_spacing, c.lines[i].word_spacing) << "line " << i;
    }
    EXPECT_EQ(layout.leftover, c.leftover);
  }
}

TEST(TextLayout, FractionalLeadingReachesTheBottomEdge) {
  // 0.1 added up ten times is not exactly 1; the last baseline still counts
  // as inside.
  const pdf_box_layout layout =
      pdf_layout_box("a b c d e f g h i j k", 1, 2, 1, 0.1, A::left, one_point_per_byte);
  // The first baseline is 2 - 1 = 1 and a width of 1 holds one letter per line. The eleventh
  // letter is therefore ten steps of 0.1 lower, nominally at 0; a strict comparison with the
  // bottom edge could lose it to rounding.
  EXPECT_EQ(layout.lines.size(), 11u);
  EXPECT_EQ(layout.leftover, 0);
}

struct non_finite_case {
  const char *what;
  double width, height, size, leading;
  std::size_t lines;  // placed, each at a finite place
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// "ab cd" is 5 points wide. A box whose width or height is not a number, or
// minus infinity, places nothing; an infinitely wide box holds the whole
// text on its first line. A size that is not finite leaves no first baseline
// inside the box; a leading that is not finite never matters to the first
// line, which holds the whole text here.
const non_finite_case non_finite_cases[] = {
    {"width NaN", kNaN, 10, 10, 10, 0},     {"width +inf", kInf, 10, 10, 10, 1},
    {"width -inf", -kInf, 10, 10, 10, 0},   {"height NaN", 10, kNaN, 10, 10, 0},
    {"height -inf", 10, -kInf, 10, 10, 0},  {"size NaN", 10, 10, kNaN, 10, 0},
    {"size +inf", 10, 10, kInf, 10, 0},     {"leading NaN", 10, 100, 10, kNaN, 1},
    {"leading +inf", 10, 100, 10, kInf, 1}, {"leading -inf", 10, 100, 10, -kInf, 1},
};

TEST(TextLayout, NonFiniteSizesPlaceOnlyFiniteLinesAndTerminate) {
  for (const non_finite_case &c : non_finite_cases) {
    SCOPED_TRACE(c.what);
    const auto layout =
        pdf_layout_box("ab cd", c.width, c.height, c.size, c.leading, A::left, one_point_per_byte);
    ASSERT_EQ(layout.lines.size(), c.lines);
    for (const pdf_layout_line &line : layout.lines) {
      EXPECT_TRUE(std::isfinite(line.x));
      EXPECT_TRUE(std::isfinite(line.baseline));
      // All of "ab cd" has length 5, so a placed line must hold the whole text, blank included.
      EXPECT_EQ(line.length, 5u);
    }
    // What is not placed is left over.
    EXPECT_EQ(layout.leftover, c.lines == 0 ? 5 : 0);
  }
}

// A height of plus infinity or a size of minus infinity puts the first
// baseline at plus infinity; no line may be placed there.
TEST(TextLayout, InfiniteFirstBaselinePlacesNothing) {
  // Both pairs must deduce as pair<double, double> to share one braced list; writing 10 for 10.0
  // would make the second member an int and stop the compilation.
  for (const auto &[height, size] : {std::pair{kInf, 10.0}, std::pair{10.0, -kInf}}) {
    const auto layout = pdf_layout_box("ab cd", 10, height, size, 10, A::left, one_point_per_byte);
    EXPECT_EQ(layout.lines.size(), 0u);
    EXPECT_EQ(layout.leftover, 5);
  }
}

TEST(TextLayout, ZeroOrRisingLeadingStillEnds) {
  // The bottom edge cannot end the layout here: the baseline stays put with leading 0 and climbs
  // with -5. Only running out of text does, after three one-letter lines.
  const auto zero_leading = pdf_layout_box("a b c", 1, 10, 10, 0, A::left, one_point_per_byte);
  EXPECT_EQ(zero_leading.lines.size(), 3u);
  const auto rising = pdf_layout_box("a b c", 1, 10, 10, -5, A::left, one_point_per_byte);
  EXPECT_EQ(rising.lines.size(), 3u);
}

TEST(TextLayout, WithHelveticaWidths) {
  pdf_font_metrics helvetica;
  ASSERT_TRUE(pdf_std_font_metrics("Helvetica", helvetica));
  const auto width_of = [&](std::string_view run) { return pdf_text_width(helvetica, run, 10, 0, 0, 100); };
  const double hello = width_of("Hello");  // 22.78
  // The width is exactly two words and a blank, 22.78 * 2 + 2.78 = 48.34, so a line that just
  // fills the box must still fit.
  const pdf_box_layout layout =
      pdf_layout_box("Hello Hello Hello", hello * 2 + width_of(" "), 30, 10, 12, A::center, width_of);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[0].length, 11u);
  // The second line holds one word, so its slack is 48.34 - 22.78 = 25.56 and centering puts it at
  // 12.78. Its baseline is 30 - 10 - 12 = 8.
  EXPECT_NEAR(layout.lines[1].x, (hello + width_of(" ")) / 2, 1e-9);
  EXPECT_DOUBLE_EQ(layout.lines[1].baseline, 8);
  EXPECT_EQ(layout.leftover, 0);
}

TEST(BoxAlign, Names) {
  const std::pair<const char *, A> known[] = {{"left", A::left},
                                              {"right", A::right},
                                              {"center", A::center},
                                              {"justify", A::justify},
                                              {"fulljustify", A::fulljustify}};
  for (const auto &[name, align] : known) {
    pdf_box_align out = A::left;
    EXPECT_TRUE(pdf_parse_box_align(name, out)) << name;
    EXPECT_EQ(out, align) << name;
  }
  for (const char *name : {"Left", "centre", "", "justify "}) {
    // Names must match exactly in case, spelling and blanks. Starting from a value other than the
    // first enumerator used above shows that a refused name leaves the output untouched.
    pdf_box_align out = A::right;
    EXPECT_FALSE(pdf_parse_box_align(name, out)) << name;
    EXPECT_EQ(out, A::right);
  }
}

}  // namespace
