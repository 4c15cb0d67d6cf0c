// Marked-up card text in whole runs: bold and italic runs in their faces,
// blanks next to tags, icons that sit on the baseline and wrap with their
// word, markup from data cells with its short forms, and the messages.
// Read back with pdftotext, pdffonts and pdftoppm.
#include <fstream>
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::run_result;

// A black 8 by 8 icon under the keys "sword" and "coin".
const std::string kIconResources =
    "  <fonts default=\"Helvetica\"/><images><image id=\"black\" file=\"" +
    probe::fixture("images/icon_black.png") +
    "\"/></images><icons><icon key=\"sword\" image=\"black\"/><icon key=\"coin\" image=\"black\"/></icons>";

std::string text_element(const std::string &content, const std::string &extra = "") {
  return "<text x=\"10\" y=\"10\" width=\"180\" height=\"180\" size=\"20\" color=\"#000000\"" + extra + ">" +
         content + "</text>";
}

std::string fonts_of(const std::string &pdf) {
  return probe::run("pdffonts " + probe::shell_quote(pdf) + " 2>&1").output;
}

class TextMarkup : public shapes_test::ShapesRun {
 protected:
  run_result run_text(const std::string &content, const std::string &extra = "") {
    return run_card(text_element(content, extra), kIconResources);
  }
};

TEST_F(TextMarkup, RunsAreDrawnInTheirFacesWithTheBlanksAsWritten) {
  run_result run = run_text(
      "Deal <b>3</b> damage. <b>Taunt.</b> When this enters, strike an <i>exhausted</i> "
      "<b><i>unit</i></b>.");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  std::vector<word> words = words_of(run.pdf);
  EXPECT_EQ(joined(words), "Deal 3 damage. Taunt. When this enters, strike an exhausted unit.");
  const std::string fonts = fonts_of(run.pdf);
  for (const char *face : {"Helvetica ", "Helvetica-Bold ", "Helvetica-Oblique ", "Helvetica-BoldOblique "})
    EXPECT_NE(fonts.find(face), std::string::npos) << face << fonts;
  // "Deal 3 damage", the first line: one blank of the 20-point Helvetica
  // (5.56 points) on each side of the bold 3, on one baseline.
  const word deal = find_word(words, "Deal"), three = find_word(words, "3"),
             damage = find_word(words, "damage.");
  EXPECT_NEAR(three.left - deal.right, 5.56, 0.5);
  EXPECT_NEAR(damage.left - three.right, 5.56, 0.5);
  EXPECT_NEAR(three.baseline(), deal.baseline(), 0.3);
}

TEST_F(TextMarkup, BoldRunIsDarkerThanTheSameWordInTheRegularFace) {
  run_result run = run_card(text_element("<b>MMMM</b><br/>MMMM"), kIconResources);
  ASSERT_EQ(run.status, 0) << run.log;
  // First line's baseline at 170, the second at 150.
  const int bold = dark_pixels(run.pdf, 10, 80, 170, 186);
  const int regular = dark_pixels(run.pdf, 10, 80, 150, 166);
  ASSERT_GT(regular, 0);
  EXPECT_GT(bold, regular * 5 / 4);
}

TEST_F(TextMarkup, IconSitsOnTheBaselineAndCopiesAsItsAltText) {
  run_result run = run_text("deal <icon id=\"sword\" alt=\"[sword]\"/> damage");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(joined(words_of(run.pdf)), "deal [sword] damage");
  const word deal = find_word(words_of(run.pdf), "deal");
  // The icon is 0.7 em (14 points) high from the baseline at 170, square,
  // one blank after "deal".
  const int left = static_cast<int>(deal.right + 5.56);
  EXPECT_GT(dark_pixels(run.pdf, left + 2, left + 12, 172, 182), 90);
  EXPECT_EQ(dark_pixels(run.pdf, left + 2, left + 12, 186, 190), 0);
  EXPECT_EQ(dark_pixels(run.pdf, left + 2, left + 12, 163, 168), 0);
}

TEST_F(TextMarkup, IconWrapsWithTheWordItTouches) {
  // The box holds "aaaa aaaa" and not the icon glued to the second word.
  run_result run = run_card(
      "<text x=\"10\" y=\"10\" width=\"95\" height=\"180\" size=\"20\" color=\"#000000\">"
      "aaaa aaaa<icon id=\"coin\" alt=\"(c)\"/></text>",
      kIconResources);
  ASSERT_EQ(run.status, 0) << run.log;
  std::vector<word> words = words_of(run.pdf);
  ASSERT_EQ(words.size(), 2u) << joined(words);
  EXPECT_EQ(words[1].text, "aaaa(c)");
  EXPECT_NEAR(words[1].baseline(), 150, 0.5);
}

TEST_F(TextMarkup, IconInATextAreaSitsOnTheBaselineAndCopiesAsItsAltText) {
  // The same checks as for a text: the area's first baseline lies one size
  // below its top, at 170.
  run_result run = run_card(
      "<text-define id=\"r\"><block size=\"20\">deal <icon id=\"sword\" alt=\"[sword]\"/> damage</block>"
      "</text-define><text-area id=\"r\" x=\"10\" y=\"10\" width=\"180\" height=\"180\"/>",
      kIconResources);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  std::vector<word> words = words_of(run.pdf);
  EXPECT_EQ(joined(words), "deal [sword] damage");
  const word deal = find_word(words, "deal"), damage = find_word(words, "damage");
  const int left = static_cast<int>(deal.right + 5.56);
  EXPECT_GT(dark_pixels(run.pdf, left + 2, left + 12, 172, 182), 90);
  EXPECT_EQ(dark_pixels(run.pdf, left + 2, left + 12, 186, 190), 0);
  EXPECT_EQ(dark_pixels(run.pdf, left + 2, left + 12, 163, 168), 0);
  // The 14-point icon and a blank on each side stand between the words.
  EXPECT_NEAR(damage.left - deal.right, 5.56 + 14 + 5.56, 0.5);
  EXPECT_NEAR(damage.baseline(), 170, 0.5);
}

TEST_F(TextMarkup, IconInATextAreaWrapsAsALetter) {
  // An area 95 points wide holds "aaaa aaaa" (94.5 points) and no more: an
  // icon (14 points) after them goes down to the next line; between them it
  // stays and the second word goes down.
  struct wrap_case {
    std::string content;
    std::string words;
    double icon_baseline;
  };
  const wrap_case cases[] = {
      {"aaaa aaaa <icon id=\"coin\" alt=\"(c)\"/>", "aaaa aaaa (c)", 150},
      {"aaaa <icon id=\"coin\" alt=\"(c)\"/> aaaa", "aaaa (c) aaaa", 170},
  };
  for (const wrap_case &c : cases) {
    run_result run = run_card("<text-define id=\"r\"><block size=\"20\">" + c.content +
                                  "</block></text-define><text-area id=\"r\" x=\"10\" y=\"10\" "
                                  "width=\"95\" height=\"180\"/>",
                              kIconResources);
    ASSERT_EQ(run.status, 0) << run.log;
    std::vector<word> words = words_of(run.pdf);
    EXPECT_EQ(joined(words), c.words) << c.content;
    EXPECT_NEAR(find_word(words, "(c)").baseline(), c.icon_baseline, 0.5) << c.content;
    EXPECT_NEAR(words.front().baseline(), 170, 0.5) << c.content;
    EXPECT_NEAR(words.back().baseline(), 150, 0.5) << c.content;
  }
}

TEST_F(TextMarkup, SvgIconIsDrawnAsVectorAtTheLetterSize) {
  // A black square SVG as the icon: no raster image in the PDF, and the
  // square lands where a raster icon lands (14 points on the baseline).
  std::ofstream(dir_.file("square.svg"))
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
         "<rect width=\"64\" height=\"64\" fill=\"#000000\"/></svg>";
  const std::string resources = "  <fonts default=\"Helvetica\"/><images><image id=\"square\" file=\"" +
                                dir_.file("square.svg") +
                                "\"/></images><icons><icon key=\"sword\" image=\"square\"/></icons>";
  for (const std::string &element :
       {text_element("deal <icon id=\"sword\" alt=\"[sword]\"/> damage"),
        std::string("<text-define id=\"r\"><block size=\"20\">deal <icon id=\"sword\" alt=\"[sword]\"/> "
                    "damage</block></text-define><text-area id=\"r\" x=\"10\" y=\"10\" width=\"180\" "
                    "height=\"180\"/>")}) {
    run_result run = run_card(element, resources);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log, "");
    EXPECT_EQ(joined(words_of(run.pdf)), "deal [sword] damage");
    std::string images = probe::run("pdfimages -list " + probe::shell_quote(run.pdf) + " 2>&1").output;
    EXPECT_EQ(images.find(" image "), std::string::npos) << images;
    const word deal = find_word(words_of(run.pdf), "deal");
    const int left = static_cast<int>(deal.right + 5.56);
    // The whole 14-point square is dark, and nothing above it or in the
    // blank before "damage".
    EXPECT_GE(dark_pixels(run.pdf, left + 1, left + 13, 171, 183), 12 * 12 * 9 / 10) << element;
    EXPECT_EQ(dark_pixels(run.pdf, left + 1, left + 13, 186, 196), 0) << element;
    EXPECT_EQ(dark_pixels(run.pdf, left + 16, left + 19, 168, 186), 0) << element;
  }
}

TEST_F(TextMarkup, UnknownIconIsWarnedWithTheClosestKeyAndLeftOut) {
  run_result run = run_text("a <icon id=\"swrod\"/> b");
  EXPECT_EQ(joined(words_of(run.pdf)), "a b");
  EXPECT_NE(run.log.find("[WARN] tq_put_text: Unknown icon 'swrod' on card 1 [line 8]: the closest key is "
                         "'sword'."),
            std::string::npos)
      << run.log;
}

TEST_F(TextMarkup, FontWithoutABoldFaceIsWarnedOnceAndDrawnRegular) {
  run_result run = run_card(text_element("<b>one</b> <b>two</b>", " font=\"Symbol\""), kIconResources);
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string warning = "The font 'Symbol' has no bold face: its regular face is used.";
  const size_t first = run.log.find(warning);
  EXPECT_NE(first, std::string::npos) << run.log;
  EXPECT_EQ(run.log.find(warning, first + 1), std::string::npos) << run.log;
}

TEST_F(TextMarkup, TextWithoutMarkupKeepsItsBlanksRule) {
  // Without markup a value next to a word is joined to it as before (a sum
  // prints with the described six decimals).
  run_result run = run_text("a<value>1+1</value>");
  EXPECT_EQ(joined(words_of(run.pdf)), "a2.000000");
}

// Cards from a CSV whose rule text is marked up in its cells.
class MarkupCells : public testing::Test {
 protected:
  probe::command_result run(const std::string &csv) {
    std::ofstream(dir_.file("rules.csv")) << csv;
    std::ofstream(dir_.file("deck.xml"))
        << "<brunhaven:tavro-quenel>\n<unit base=\"pt\"/>\n" + kIconResources +
               "\n<deck><paper width=\"200\" height=\"200\" margin=\"0\"/>"
               "<cardsize width=\"200\" height=\"200\" space=\"0\"/>\n"
               "<cards data=\"rules.csv\"><text x=\"10\" y=\"10\" width=\"180\" height=\"180\" size=\"12\" "
               "color=\"#000000\" markup=\"yes\"><value>$Rule</value></text></cards>\n"
               "</deck></brunhaven:tavro-quenel>\n";
    return probe::run("cd " + probe::shell_quote(dir_.path()) + " && " +
                      probe::program_command("deck.xml", pdf()) + " >/dev/null");
  }
  std::string pdf() const { return dir_.file("out.pdf"); }
  probe::temp_dir dir_;
};

TEST_F(MarkupCells, CellsDrawTagsShortFormsAndIcons) {
  probe::command_result result =
      run("Rule\n"
          "\"**Taunt.** Deal 3 :sword: damage to an *exhausted* unit.\"\n"
          "\"<b>Guard.</b> Gain 2 <icon id=\"\"coin\"\" alt=\"\"(coin)\"\"/> now.\"\n"
          "\"Price \\*5\\* at 10\\:30\"\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(text_test::joined(text_test::words_of(pdf(), 1)),
            "Taunt. Deal 3 :sword: damage to an exhausted unit.");
  EXPECT_EQ(text_test::joined(text_test::words_of(pdf(), 2)), "Guard. Gain 2 (coin) now.");
  EXPECT_EQ(text_test::joined(text_test::words_of(pdf(), 3)), "Price *5* at 10:30");
  const std::string fonts = fonts_of(pdf());
  EXPECT_NE(fonts.find("Helvetica-Bold "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Helvetica-Oblique "), std::string::npos) << fonts;
}

TEST_F(MarkupCells, BadMarkupInACellIsWarnedWithFileRowAndColumnAndDrawnAsItIs) {
  const std::pair<std::string, std::string> cases[] = {
      {"<b>open", "Markup error (an unclosed <b>) in file rules.csv, row 1, column Rule [line 5]"},
      {"a <blink>b</blink>", "Markup error (an unknown tag <blink>) in file rules.csv, row 1, column Rule"},
      {"a </i> b", "Markup error (a closing </i> without its opening tag) in file rules.csv, row 1"},
  };
  for (const auto &[cell, message] : cases) {
    SCOPED_TRACE(cell);
    probe::command_result result = run("Rule\n\"" + cell + "\"\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;
  }
  probe::command_result result = run("Rule\n\"x <b>y\"\n");
  // pdftotext -bbox writes XHTML, so the brackets come escaped.
  EXPECT_EQ(text_test::joined(text_test::words_of(pdf(), 1)), "x &lt;b&gt;y");
}

TEST_F(MarkupCells, WithoutMarkupACellPrintsItsAngleBrackets) {
  std::ofstream(dir_.file("rules.csv")) << "Rule\n\"a <b>b</b>\"\n";
  std::ofstream(dir_.file("deck.xml"))
      << "<brunhaven:tavro-quenel><unit base=\"pt\"/><fonts default=\"Helvetica\"/>"
         "<deck><paper width=\"200\" height=\"200\" margin=\"0\"/><cardsize width=\"200\" height=\"200\"/>"
         "<cards data=\"rules.csv\"><text x=\"10\" y=\"10\" width=\"180\" height=\"180\" size=\"12\" "
         "color=\"#000000\"><value>$Rule</value></text></cards></deck></brunhaven:tavro-quenel>";
  probe::command_result result = probe::run("cd " + probe::shell_quote(dir_.path()) + " && " +
                                            probe::program_command("deck.xml", pdf()) + " >/dev/null");
  ASSERT_EQ(result.status, 0) << result.output;
  // pdftotext -bbox writes XHTML, so the brackets come escaped.
  EXPECT_EQ(text_test::joined(text_test::words_of(pdf(), 1)), "a &lt;b&gt;b&lt;/b&gt;");
}

}  // namespace
}  // namespace text_test
