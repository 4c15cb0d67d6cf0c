// How texts and text areas are drawn, read back with pdftotext -bbox and
// pdftoppm: overline, character spacing and horizontal scaling in the drawn
// width, a text's rotation, opacity and blend mode, and the outline and
// rounded corners of a text's box.
#include <algorithm>
#include <string>
#include <vector>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::rendering;
using shapes_test::run_result;

struct paint_case {
  const char *name;
  std::string elements;
  int x, y;  // page point sampled
  probe::rgb expected;
};

class TextDrawing : public shapes_test::ShapesRun {
 protected:
  run_result run_text(const std::string &elements) { return run_card(elements, kFonts); }
  void expect_paint(const paint_case &c);
};

// "nnnnnnnn" reaches only the x-height, 5.2 points above its baseline: only
// an overline darkens the band from 6 to 10 points above it.
TEST_F(TextDrawing, OverlineIsDrawnAboveTheTextAndClearedAfter) {
  run_result run = run_text(
      R"(<text x="20" y="90" width="160" height="20" size="10" color="#000000" overline="True">nnnnnnnn</text>)"
      R"(<text x="20" y="40" width="160" height="20" size="10" color="#000000">nnnnnnnn</text>)");
  ASSERT_EQ(run.status, 0) << run.log;
  // Baselines at 100 and 50.
  EXPECT_GT(dark_pixels(run.pdf, 21, 64, 106, 111), 30);
  EXPECT_EQ(dark_pixels(run.pdf, 21, 64, 56, 61), 0);
  // The letters themselves are drawn in both.
  EXPECT_GT(dark_pixels(run.pdf, 21, 64, 100, 105), 30);
  EXPECT_GT(dark_pixels(run.pdf, 21, 64, 50, 55), 30);
}

// The drawn extent of the line whose words have their box top at `top`
// (pdftotext may split a spaced word in two).
double line_width(const std::vector<word> &words, double top) {
  double left = 1e9, right = -1e9;
  for (const word &w : words)
    if (std::abs(w.top - top) < 1) left = std::min(left, w.left), right = std::max(right, w.right);
  return right - left;
}

struct spacing_case {
  const char *attributes;
  double extra;  // added to the plain width of "abcdef"
  double scale;  // times that sum
};

// pdftotext ends a word's box at its last glyph, so six letters show five
// character spaces; the scaling narrows glyphs and spaces alike.
const spacing_case kSpacings[] = {
    {R"(char-space="1")", 5, 1},  {R"(char-space="1mm")", 5 / 0.3528, 1},      {R"(h-scale="50")", 0, 0.5},
    {R"(h-scale="150")", 0, 1.5}, {R"(char-space="2" h-scale="50")", 10, 0.5},
};

TEST_F(TextDrawing, CharSpaceAndHScaleChangeTheDrawnWidthOfAText) {
  for (const spacing_case &c : kSpacings) {
    SCOPED_TRACE(c.attributes);
    run_result run =
        run_text(R"(<text x="10" y="170" width="180" height="20" size="10" color="#000000">abcdef</text>)"
                 R"(<text x="10" y="120" width="180" height="20" size="10" color="#000000" )" +
                 std::string(c.attributes) + ">abcdef</text>");
    ASSERT_EQ(run.status, 0) << run.log;
    std::vector<word> words = words_of(run.pdf);
    double plain = line_width(words, 190 - 10 + kAscent * 10);
    ASSERT_NEAR(plain, 30.02, 0.05);  // Helvetica's widths
    EXPECT_NEAR(line_width(words, 140 - 10 + kAscent * 10), (plain + c.extra) * c.scale, 0.1);
  }
}

TEST_F(TextDrawing, CharSpaceAndHScaleChangeTheDrawnWidthOfABlock) {
  for (const spacing_case &c : kSpacings) {
    SCOPED_TRACE(c.attributes);
    run_result run = run_text(R"(<text-define id="plain"><block size="10">abcdef</block></text-define>)"
                              R"(<text-define id="styled"><block size="10" )" +
                              std::string(c.attributes) +
                              R"(>abcdef</block></text-define>)"
                              R"(<text-area id="plain" x="10" y="170" width="180" height="20"/>)"
                              R"(<text-area id="styled" x="10" y="120" width="180" height="20"/>)");
    ASSERT_EQ(run.status, 0) << run.log;
    std::vector<word> words = words_of(run.pdf);
    double plain = line_width(words, 190 - 10 + kAscent * 10);
    ASSERT_NEAR(plain, 30.02, 0.05);
    EXPECT_NEAR(line_width(words, 140 - 10 + kAscent * 10), (plain + c.extra) * c.scale, 0.1);
  }
}

struct rotation_case {
  const char *rotation;
  double left, right, bottom, top;  // the word's box on the page
};

// "turned" is 28.35 points wide at 10 points; its baseline is 10 points
// below the top of a 20-point box anchored at (100, 100), and the box turns
// about that anchor, counter-clockwise.
TEST_F(TextDrawing, RotationTurnsTheTextAboutItsAnchor) {
  const double w = 28.35, up = kAscent * 10, down = kDescent * 10;
  const rotation_case cases[] = {
      {"0", 100, 100 + w, 110 - down, 110 + up},
      {"90", 90 - up, 90 + down, 100, 100 + w},
      {"180", 100 - w, 100, 90 - up, 90 + down},
      {"270", 110 - down, 110 + up, 100 - w, 100},
  };
  for (const rotation_case &c : cases) {
    SCOPED_TRACE(c.rotation);
    run_result run = run_text(R"(<text x="100" y="100" width="80" height="20" size="10" color="#000000" )"
                              R"(rotation=")" +
                              std::string(c.rotation) + R"(">turned</text>)");
    ASSERT_EQ(run.status, 0) << run.log;
    word w_box = find_word(words_of(run.pdf), "turned");
    ASSERT_EQ(w_box.text, "turned");
    EXPECT_NEAR(w_box.left, c.left, 0.3);
    EXPECT_NEAR(w_box.right, c.right, 0.3);
    EXPECT_NEAR(w_box.bottom, c.bottom, 0.3);
    EXPECT_NEAR(w_box.top, c.top, 0.3);
  }
}

// A 60-point "I" in a box at (20, 20), 160 by 100: its stem covers (28, 80).
std::string big_text(const std::string &color, const std::string &attributes) {
  return R"(<text x="20" y="20" width="160" height="100" size="60" color=")" + color + "\" " + attributes +
         ">I</text>";
}

// The same letter through a text area.
std::string big_block(const std::string &color, const std::string &attributes) {
  return R"(<text-define id="big"><block size="60" color=")" + color +
         R"(">I</block></text-define><text-area id="big" x="20" y="20" width="160" height="100" )" +
         attributes + "/>";
}

// Runs the case's elements and compares the colour at its point.
void TextDrawing::expect_paint(const paint_case &c) {
  SCOPED_TRACE(c.name);
  run_result run = run_text(c.elements);
  ASSERT_EQ(run.status, 0) << run.log;
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(near(page.at_point(c.x, c.y), c.expected, 4)) << page.at_point(c.x, c.y);
}

const std::string kYellowBox = R"(<box x="0" y="0" width="200" height="200" fill-color="#ffff00"/>)";

TEST_F(TextDrawing, OpacityAndBlendModeApplyToTextsAndTextAreas) {
  const paint_case cases[] = {
      {"text, opaque", big_text("#0000ff", ""), 28, 80, {0, 0, 255}},
      {"text, half opacity", big_text("#0000ff", R"(opacity="0.5")"), 28, 80, {128, 128, 255}},
      {"text box, half opacity",
       big_text("#0000ff", R"(opacity="0.5" fill-color="#ff0000")"),
       150,
       30,
       {255, 128, 128}},
      {"text, normal on yellow", kYellowBox + big_text("#00ffff", ""), 28, 80, {0, 255, 255}},
      {"text, multiply on yellow",
       kYellowBox + big_text("#00ffff", R"(blendmode="Multiply")"),
       28,
       80,
       {0, 255, 0}},
      {"area, opaque", big_block("#0000ff", ""), 28, 80, {0, 0, 255}},
      {"area, half opacity", big_block("#0000ff", R"(opacity="0.5")"), 28, 80, {128, 128, 255}},
      {"area box, half opacity",
       big_block("#0000ff", R"(opacity="0.5" fill-color="#ff0000")"),
       150,
       30,
       {255, 128, 128}},
      {"area, multiply on yellow",
       kYellowBox + big_block("#00ffff", R"(blendmode="Multiply")"),
       28,
       80,
       {0, 255, 0}},
  };
  for (const paint_case &c : cases) expect_paint(c);
}

// The box behind a text at (20, 20), 160 by 100.
TEST_F(TextDrawing, TextBoxHasItsOutlineColourAndRoundedCorners) {
  const std::string text = R"(<text x="20" y="20" width="160" height="100" size="10" color="#000000" )";
  const paint_case cases[] = {
      {"outline on the edge", text + R"(line-color="#ff0000" line-width="4">t</text>)", 20, 70, probe::kRed},
      {"outline, not filled", text + R"(line-color="#ff0000" line-width="4">t</text>)", 100, 70,
       probe::kWhite},
      {"square corner filled", text + R"(fill-color="#ff0000">t</text>)", 22, 22, probe::kRed},
      {"rounded corner cut", text + R"(fill-color="#ff0000" radius="30">t</text>)", 22, 22, probe::kWhite},
      {"rounded box filled", text + R"(fill-color="#ff0000" radius="30">t</text>)", 22, 70, probe::kRed},
      {"rounded outline on the edge", text + R"(line-color="#0000ff" line-width="4" radius="30">t</text>)",
       20, 70, probe::kBlue},
      {"rounded outline off the corner", text + R"(line-color="#0000ff" line-width="4" radius="30">t</text>)",
       20, 21, probe::kWhite},
  };
  for (const paint_case &c : cases) expect_paint(c);
}

// The layout of a definition through four areas, as drawn: an area lower
// than a line writes nothing, one word wide takes one word, the line break
// after a full line still moves on, and two blocks continue one line,
// joined with a blank.
TEST_F(TextDrawing, AreasDrawWhatTheLayoutConsumes) {
  run_result run = run_text(
      R"(<text-define id="d"><block size="10">aa bb cc<br/>dd</block><block size="10">ee</block></text-define>)"
      R"(<text-area id="d" x="10" y="180" width="100" height="5"/>)"
      R"(<text-area id="d" x="10" y="150" width="13" height="10"/>)"
      R"(<text-area id="d" x="10" y="120" width="100" height="10"/>)"
      R"(<text-area id="d" x="10" y="80" width="100" height="20"/>)"
      R"(<text-area id="d" x="10" y="10" width="100" height="20"/>)");
  ASSERT_EQ(run.status, 0) << run.log;
  std::vector<word> words = words_of(run.pdf);
  EXPECT_EQ(joined(words), "aa bb cc dd ee");
  // First baselines one size below each area's top.
  const std::pair<const char *, double> baselines[] = {
      {"aa", 150}, {"bb", 120}, {"cc", 120}, {"dd", 90}, {"ee", 90}};
  for (const auto &[text, baseline] : baselines) {
    SCOPED_TRACE(text);
    word w = find_word(words, text);
    ASSERT_EQ(w.text, text);
    EXPECT_NEAR(w.baseline(), baseline, 0.3);
  }
  EXPECT_NEAR(find_word(words, "aa").left, 10, 0.3);
}

}  // namespace
}  // namespace text_test
