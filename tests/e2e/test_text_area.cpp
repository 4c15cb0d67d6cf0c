// Text definitions flowed through text areas in whole runs: continuation
// from area to area and card to card, breaks, sizes, too-wide words and the
// failures, read back with pdftotext -bbox and pdftoppm.
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::rendering;
using shapes_test::run_result;

class TextArea : public shapes_test::ShapesRun {
 protected:
  run_result run_texts(const std::vector<std::string> &cards) { return run_cards(cards, kFonts); }
};

// Gives "w1 w2 w3" for 3 and an empty text for 0. As no two words are alike, a lost, repeated or
// swapped word shows when the result is compared with the same call.
std::string numbered_words(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? " w" : "w") + std::to_string(i);
  return text;
}

// The extra attributes follow the closing quote of the height directly, so they must begin with a
// blank. x and y are the lower-left corner: the top of an area, from which baselines are counted
// down, is y + height.
std::string area(const std::string &id, int x, int y, int width, int height, const std::string &extra = "") {
  return "<text-area id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"" + extra +
         "/>";
}

TEST_F(TextArea, FitShrinksTheTextTheAreaReceives) {
  // 30 words of 10 points in a 60 by 20 area: without fit, the rest goes to
  // the second area; with shrink, all of it lands in the first at a smaller
  // size, and with line, on its one line, smaller still. The second area
  // then receives nothing.
  struct fit_case {
    // The fit text begins with a blank, as area() needs. Of the line counts only 1 is acted on: it
    // turns on the check for a single baseline and the lower bound of 2 for the size.
    std::string fit;
    bool all_in_first;
    int lines;
  };
  const fit_case cases[] = {
      {"", false, 2}, {" fit=\"shrink\"", true, 0}, {" fit=\"line\" min-size=\"2\"", true, 1}};
  for (const fit_case &c : cases) {
    run_result run = run_texts({"<text-define id=\"t\"><block size=\"10\">" + numbered_words(12) +
                                "</block></text-define>" + area("t", 10, 150, 60, 20, c.fit) +
                                area("t", 10, 50, 180, 40)});
    ASSERT_EQ(run.status, 0) << run.log;
    std::vector<word> words = words_of(run.pdf);
    // This reads both areas together, so it holds wherever the text was split.
    EXPECT_EQ(joined(words), numbered_words(12)) << c.fit;
    std::vector<word> first, second;
    // The first area spans 150 to 170 and the second 50 to 90, so a bottom edge above 100 tells
    // them apart.
    for (const word &w : words) (w.bottom > 100 ? first : second).push_back(w);
    EXPECT_EQ(second.empty(), c.all_in_first) << c.fit;
    if (!c.all_in_first) {
      EXPECT_NEAR(first.front().size(), 10, 0.3);
      continue;
    }
    // Shrunk, every word inside the area, and as large as allows it.
    EXPECT_LT(first.front().size(), 10) << c.fit;
    // The size may not fall without limit: with line it must stay above 2, the min-size given, and
    // with shrink above 4.5.
    EXPECT_GT(first.front().size(), c.lines == 1 ? 2 : 4.5) << c.fit;
    for (const word &w : first) {
      // The right edge of the area is 10 + 60 = 70. Below, the bottom of a word may pass the
      // area's by 0.207 of 10 points plus the tolerance: 150 - 0.3 - 2.07 = 147.63.
      EXPECT_LE(w.right, 70 + 0.3) << c.fit << " " << w.text;
      EXPECT_GE(w.bottom, 150 - 0.3 - 0.207 * 10) << c.fit << " " << w.text;
    }
    if (c.lines == 1) {
      for (const word &w : first) EXPECT_NEAR(w.baseline(), first.front().baseline(), 0.3) << w.text;
    }
  }
}

TEST_F(TextArea, DefinitionContinuesInTheNextAreaAndOnTheNextCard) {
  // The second card holds an area but no definition, so its words can only be the rest of the text
  // defined on the first card.
  run_result run =
      run_texts({"<text-define id=\"t\"><block size=\"10\">" + numbered_words(40) + "</block></text-define>" +
                     area("t", 10, 150, 60, 20) + area("t", 10, 100, 60, 20),
                 area("t", 10, 150, 180, 40)});
  ASSERT_EQ(run.status, 0) << run.log;
  // Each card fills a page, so page 2 is the second card. The number of words expected is taken
  // from those found, which leaves open how many fit in a line.
  std::vector<word> first = words_of(run.pdf, 1), second = words_of(run.pdf, 2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // Every word once, in order, from w1 on, without loss at the area ends.
  EXPECT_EQ(joined(first) + " " + joined(second),
            numbered_words(static_cast<int>(first.size() + second.size())));
  // Two lines of 10 points in each 20-point area, first baseline 10 below
  // the top.
  EXPECT_NEAR(first.front().baseline(), 160, 0.3);
  // The last line of the first card is the second one of the lower area: its top is 120, so the
  // baseline is 120 - 2 * 10 = 100. The area on the second card has its top at 190, which puts its
  // first baseline at 180.
  EXPECT_NEAR(first.back().baseline(), 100, 0.3);
  EXPECT_NEAR(second.front().baseline(), 180, 0.3);
  EXPECT_NEAR(second.front().left, 10, 0.3);
}

TEST_F(TextArea, LineBreakMovesOneLineParagraphTwoBlocksContinueTheLineAfterABlank) {
  run_result run = run_texts({R"(<text-define id="t"><block size="10">one<br/>two<p/>three</block>)"
                              R"(<block size="10">four</block></text-define>)" +
                              area("t", 10, 10, 180, 180)});
  std::vector<word> words = words_of(run.pdf);
  EXPECT_EQ(joined(words), "one two three four");
  // The top of the area is 190, so the first baseline is 180. The line break goes down by 10 to
  // 170, the paragraph by 20 to 150, and the second block stays at 150 because a new block of the
  // same size does not start a line.
  EXPECT_NEAR(find_word(words, "one").baseline(), 180, 0.3);
  EXPECT_NEAR(find_word(words, "two").baseline(), 170, 0.3);
  EXPECT_NEAR(find_word(words, "three").baseline(), 150, 0.3);
  EXPECT_NEAR(find_word(words, "four").baseline(), 150, 0.3);
  // A blank of the 10-point Helvetica (2.78 points) between the blocks.
  EXPECT_NEAR(find_word(words, "four").left - find_word(words, "three").right, 2.78, 0.3);
}

TEST_F(TextArea, MarkupRunsOfABlockFlowWithTheirBlanksAndFaces) {
  run_result run =
      run_texts({R"(<text-define id="t"><block size="10">deal <b>3</b> damage, <i>now</i>!</block>)"
                 R"(</text-define>)" +
                 area("t", 10, 10, 180, 180)});
  ASSERT_EQ(run.status, 0) << run.log;
  std::vector<word> words = words_of(run.pdf);
  // The exclamation mark follows the italic run without a blank, so it must join "now" as one
  // word; a blank put in at the change of face would split them.
  EXPECT_EQ(joined(words), "deal 3 damage, now!");
  EXPECT_NEAR(find_word(words, "3").left - find_word(words, "deal").right, 2.78, 0.3);
  const std::string fonts = probe::run("pdffonts " + probe::shell_quote(run.pdf)).output;
  // The blank at the end of the name makes it match in full: "Helvetica-Bold" alone would also be
  // found in "Helvetica-BoldOblique".
  EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Helvetica-Oblique "), std::string::npos) << fonts;
}

TEST_F(TextArea, SecondDefinitionOfAnIdIsWarnedWithBothLinesAndTheFirstIsUsed) {
  run_result run =
      run_texts({"<text-define id=\"t\"><block size=\"10\">first</block></text-define>\n"
                 "<text-define id=\"t\"><block size=\"10\">second</block></text-define>" +
                 area("t", 10, 10, 180, 180)});
  EXPECT_EQ(joined(words_of(run.pdf)), "first");
  EXPECT_NE(run.log.find("[WARN] tq_put_text_define: Text 't' [line 9] is already defined [line 8]: the "
                         "first definition is used."),
            std::string::npos)
      << run.log;
}

struct larger_case {
  const char *first_block;
  double big_baseline;  // of the 14-point word, area top at 190
};

// Room goes down by 14 when the line holds words, by 14 - 10 when it holds
// none yet.
TEST_F(TextArea, LargerBlockStartsANewLine) {
  // These come to 162 and 176. After a word, the larger one lies two lines of 14 below the top. A
  // block holding just a blank leaves the line without words, so the line is enlarged instead: 190
  // - 10 - 4 = 176.
  const larger_case cases[] = {{"small", 190 - 14 - 14}, {" ", 190 - 14}};
  for (const larger_case &c : cases) {
    SCOPED_TRACE(c.first_block);
    run_result run =
        run_texts({std::string(R"(<text-define id="t"><block size="10">)") + c.first_block +
                   R"(</block><block size="14">BIG</block></text-define>)" + area("t", 10, 10, 180, 180)});
    std::vector<word> words = words_of(run.pdf);
    EXPECT_NEAR(find_word(words, "BIG").baseline(), c.big_baseline, 0.3);
    EXPECT_NEAR(find_word(words, "BIG").size(), 14, 0.1);
  }
}

TEST_F(TextArea, TooWideWordStopsTheFlowAndWaitsForAWiderArea) {
  // The twelve W are wider than 50 points but fit in 180. The first area is 40 high and still has
  // room for lines below "aa", so it is the width that stops the flow.
  run_result run =
      run_texts({R"(<text-define id="t"><block size="10">aa WWWWWWWWWWWW bb</block></text-define>)" +
                 area("t", 10, 150, 50, 40) + area("t", 10, 50, 180, 40)});
  std::vector<word> words = words_of(run.pdf);
  // The order matters here: "bb" would fit in the first area but must not overtake the word that
  // waits.
  EXPECT_EQ(joined(words), "aa WWWWWWWWWWWW bb");
  EXPECT_NEAR(find_word(words, "aa").baseline(), 180, 0.3);
  // The second area has its top at 90, so its first baseline is 80.
  EXPECT_NEAR(find_word(words, "WWWWWWWWWWWW").baseline(), 80, 0.3);
}

TEST_F(TextArea, TextRectangleLowerThanTheSizeKeepsTheText) {
  // An area 9 high has no room for a line of 10. The word must wait for the second area, with its
  // baseline at 90 - 10 = 80, and the count of one shows that it was not written in both.
  run_result run = run_texts({R"(<text-define id="t"><block size="10">kept</block></text-define>)" +
                              area("t", 10, 150, 100, 9) + area("t", 10, 50, 100, 40)});
  std::vector<word> words = words_of(run.pdf);
  ASSERT_EQ(words.size(), 1u);
  EXPECT_NEAR(words[0].baseline(), 80, 0.3);
}

TEST_F(TextArea, AreaBeforeItsDefinitionDrawsNothing) {
  // The line colour gives the area something to draw even without text, so the comparison with an
  // empty card also catches a border drawn before the lookup fails. The definition follows on the
  // same card, which shows that the text is not searched for ahead.
  run_result run = run_texts({area("t", 10, 10, 100, 100, R"( line-color="#0000ff")") +
                              R"(<text-define id="t"><block size="10">late</block></text-define>)"});
  EXPECT_NE(run.log.find("[WARN] tq_put_text_area: Unable to find defined text 't' [line 8]."),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(draws_nothing(run));
}

TEST_F(TextArea, UnknownBlockFontIsDroppedAndTheNextBlockGoesOn) {
  // The second area uses the same definition, so a block that was put off instead of dropped would
  // turn up there. Neither area may write "lost", and "kept" may come just once.
  run_result run = run_texts({R"(<text-define id="t"><block size="10" font="Nope">lost</block>)"
                              R"(<block size="10">kept</block></text-define>)" +
                              area("t", 10, 10, 180, 180) + area("t", 10, 10, 180, 90)});
  EXPECT_EQ(joined(words_of(run.pdf)), "kept");
  EXPECT_NE(run.log.find("tq_write_words_in_area: Unable to find font 'Nope'."), std::string::npos)
      << run.log;
}

TEST_F(TextArea, BadDeclarationsAreReported) {
  // In the last element the three literals join to y="2mm" width="1mm+": the length with a unit is
  // accepted, and the sum without its second term is what the message names.
  const std::pair<std::string, std::string> cases[] = {
      {R"(<text-area id="t" x="1" y="1" width="5"/>)",
       "[WARN] tq_put_text_area: Empty text area declaration [line 8]."},
      {R"(<text-define><block size="10">a</block></text-define>)",
       "[WARN] tq_put_text_define: Empty text definition's id [line 8]."},
      {R"(<text-define id="t"><block size="#ff0000">a</block></text-define>)",
       "[WARN] tq_put_text_define: Expression error ('size' parameter) [line 8]."},
      {R"(<text-define id="t"><block size="10" h-scale="x">a</block></text-define>)",
       "[WARN] tq_put_text_define: Expression error ('h-scale' parameter) [line 8]."},
      {R"(<text-define id="t"><block size="10">a</block></text-define><text-area id="t" x="1" y="2mm)"
       "\""
       R"( width="1mm+" height="5"/>)",
       "[WARN] tq_put_text_area: Expression error ('width' parameter) [line 8]."},
  };
  for (const auto &[element, message] : cases) {
    SCOPED_TRACE(element);
    run_result run = run_texts({element});
    // A bad declaration is a warning and does not fail the run.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find(message), std::string::npos) << run.log;
  }
}

// A block's decoration is on for its own words only; "1" is not a yes. Each
// area holds one line, so each block lands in its own area.
TEST_F(TextArea, UnderlineIsSetByYesNotByOne) {
  // The break between the blocks ends the line, and an area 10 high takes one line of 10, so the
  // second block goes on to the next area. The separate text "u", with no underline attribute, is
  // there for comparison.
  run_result run =
      run_texts({R"(<text-define id="t"><block size="10" underline="YES">nnnnnn</block><br/>)"
                 R"(<block size="10" underline="1">nnnnnn</block></text-define>)"
                 R"(<text-define id="u"><block size="10">nnnnnn</block></text-define>)" +
                 area("t", 10, 170, 40, 10) + area("t", 10, 120, 40, 10) + area("u", 10, 70, 40, 10)});
  // The words must be there first, or the zero counts below would also hold for a page without
  // text.
  ASSERT_EQ(words_of(run.pdf).size(), 3u);
  // The letter n has nothing below its baseline, so dark pixels there can only come from an
  // underline. 170, 120 and 70 are the baselines, each the top of its area less 10.
  EXPECT_GT(dark_pixels_under(run.pdf, 11, 40, 170), 20);
  EXPECT_EQ(dark_pixels_under(run.pdf, 11, 40, 120), 0);
  EXPECT_EQ(dark_pixels_under(run.pdf, 11, 40, 70), 0);
}

TEST_F(TextArea, BorderKeepsTheWordsInsideAndColorsTheBlock) {
  run_result run =
      run_texts({R"(<text-define id="t"><block size="10" color="#0000ff">IIIII</block></text-define>)" +
                 area("t", 20, 20, 100, 100, R"( border="5" fill-color="#ff0000")")});
  std::vector<word> words = words_of(run.pdf);
  ASSERT_EQ(words.size(), 1u);
  // The border moves the text in from the area's edges: 20 + 5 = 25 at the left, and 120 - 5 - 10
  // = 105 for the baseline.
  EXPECT_NEAR(words[0].left, 25, 0.3);
  EXPECT_NEAR(words[0].baseline(), 120 - 5 - 10, 0.3);
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  // This point lies in the border strip, which runs from 20 to 25, so the fill must reach under
  // the border as well.
  EXPECT_TRUE(near(page.at_point(22, 22), probe::kRed)) << page.at_point(22, 22);
  // The stem of the first I (0.94 to 1.88 points in at 10 points).
  EXPECT_TRUE(near(page.at_point(26, 107), probe::kBlue, 60)) << page.at_point(26, 107);
}

}  // namespace
}  // namespace text_test
