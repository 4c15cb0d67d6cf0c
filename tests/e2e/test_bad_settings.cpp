// One bad value costs one setting, never the document: element settings the
// PDF layer would refuse are left out with a warning and the element drawn,
// decks whose geometry cannot be a PDF page are skipped alone, huge angles
// are reduced to one turn, and a mask that fails to load is reported.
#include <cmath>
#include <fstream>

#include "document_probe.h"
#include "shapes_support.h"

using shapes_test::run_result;

namespace {

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

class BadSettings : public shapes_test::ShapesRun {};

struct setting_case {
  const char *name;
  std::string element;  // drawn on the first card
  std::string warning;  // its message for line 8
};

}  // namespace

TEST_F(BadSettings, RefusedSettingIsLeftOutAndTheElementDrawn) {
  // The start tag is left open, so that each text case can append its bad attribute, the closing
  // bracket and the content.
  const std::string text =
      R"(<text x="10" y="10" width="180" height="40" size="12" color="#000000" font="Helvetica" )";
  const setting_case cases[] = {
      {"empty opacity", R"(<box x="0" y="0" width="100" height="100" fill-color="#ff0000" opacity=""/>)",
       "[WARN] tq_put_box: Expression error ('opacity' parameter) [line 8]."},
      {"opacity above 1", R"(<box x="0" y="0" width="100" height="100" fill-color="#ff0000" opacity="1.5"/>)",
       "[WARN] tq_put_box: Expression error ('opacity' parameter) [line 8]."},
      {"misspelt blend mode",
       R"(<box x="0" y="0" width="100" height="100" fill-color="#ff0000" blendmode="Multiplyy"/>)",
       "[WARN] tq_put_box: Expression error ('blendmode' parameter) [line 8]."},
      {"align in capitals", text + R"(align="Center">Visible</text>)",
       "[WARN] tq_put_text: Invalid align value 'Center' [line 8]."},
      {"h-scale of 0", text + R"(h-scale="0">Visible</text>)",
       "[WARN] tq_put_text: Expression error ('h-scale' parameter) [line 8]."},
  };
  for (const setting_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The second card has nothing wrong with it. Its word and the count of two pages show that the
    // run went on past the bad element.
    run_result run = run_cards({c.element, R"(<text x="10" y="150" width="180" height="40" size="12"
        color="#000000" font="Helvetica">Second</text>)"});
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(has(run.log, c.warning)) << run.log;
    EXPECT_EQ(probe::page_count(run.pdf), 2) << "every card is drawn";
    std::string words = probe::run("pdftotext " + probe::shell_quote(run.pdf) + " - 2>/dev/null").output;
    EXPECT_TRUE(has(words, "Second")) << words;
    // A box has no words to find, so its middle is checked for colour instead: the rendering has
    // one pixel per point, and (50, 50) is the centre of a 100 by 100 box. Solid red also shows
    // that the refused opacity left no tint behind.
    if (has(c.element, "<box")) {
      EXPECT_TRUE(probe::near(shapes_test::rendering(run.pdf).at_point(50, 50), probe::kRed)) << "box drawn";
    } else {
      EXPECT_TRUE(has(words, "Visible")) << words;
    }
  }
  // Blend modes are not case-sensitive: "multiply" is no typo.
  run_result run =
      run_card(R"(<box x="0" y="0" width="10" height="10" fill-color="#ff0000" blendmode="multiply"/>)");
  // The whole log is searched for the setting's name, so a warning in any wording would fail.
  EXPECT_FALSE(has(run.log, "blendmode")) << run.log;
}

// The text uses Helvetica and not the declared font, so dropping the declaration must leave it
// readable.
TEST_F(BadSettings, FontWithoutIdIsDropped) {
  run_result run = run_card(
      R"(<text x="10" y="10" width="180" height="40" size="12" color="#000000" font="Helvetica">Drawn</text>)",
      "  <fonts><font id=\"\" outline=\"" + std::string(TQ_SOURCE_DIR) +
          "/examples/fonts/Z003-MediumItalic.t1\" metrics=\"" + TQ_SOURCE_DIR +
          "/examples/fonts/Z003-MediumItalic.afm\"/></fonts>");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] import_font: Empty font declaration [line 3].")) << run.log;
  EXPECT_TRUE(has(probe::run("pdftotext " + probe::shell_quote(run.pdf) + " -").output, "Drawn"));
}

TEST_F(BadSettings, HugeRotationIsReducedToOneTurn) {
  auto card = [](const std::string &rotation) {
    return R"(<box x="100" y="100" width="50" height="20" fill-color="#ff0000" rotation=")" + rotation +
           R"("/>)";
  };
  // The largest double is about 1.8 * 10^308, so this angle is still finite and has to be reduced,
  // not refused.
  run_result huge = run_card(card("1" + std::string(308, '0')));  // 10^308
  EXPECT_EQ(huge.status, 0) << huge.log;
  EXPECT_FALSE(has(huge.log, "rotation")) << huge.log;
  EXPECT_EQ(probe::page_count(huge.pdf), 1);
  // The same as the angle it gives within one turn.
  EXPECT_EQ(page_content(huge.pdf),
            page_content(run_card(card(std::to_string(std::fmod(1e308, 360.0)))).pdf));
  // 390 is 360 + 30, so both cards must give the same content stream. In the comparison above, the
  // remainder of 1e308 by 360 is a whole number, so std::to_string with its six decimals loses
  // nothing.
  EXPECT_EQ(page_content(run_card(card("390")).pdf), page_content(run_card(card("30")).pdf));
}

// The mask names a file in the temporary directory that is never created, while the image itself
// exists. The point (75, 25) lies at mid-height in the right half of the 100 by 50 picture, where
// blue is expected if it is drawn without the mask.
TEST_F(BadSettings, MaskFileThatFailsToLoadIsReported) {
  std::string image = probe::fixture("shapes/wide.png");
  run_result run = run_card(
      R"(<image id="w" x="0" y="0" width="100" height="50"/>)",
      "  <images><image id=\"w\" file=\"" + image + "\" mask=\"" + dir_.file("absent.png") + "\"/></images>");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(
      has(run.log, "[WARN] tq_load_image: Unable to open image mask '" + dir_.file("absent.png") + "'."))
      << run.log;
  EXPECT_TRUE(probe::near(shapes_test::rendering(run.pdf).at_point(75, 25), probe::kBlue))
      << "drawn unmasked";
}

// Decks whose sizes cannot make a PDF page (not finite, or over 200 inches)
// are skipped each with a warning; the good deck is still drawn.
TEST(BadDeckGeometry, UnusableDecksAreSkippedAlone) {
  probe::temp_dir dir;
  std::string deck = dir.file("decks.xml");
  std::ofstream(deck)
      << "<brunhaven:tavro-quenel><unit base=\"mm\"/>\n"
         "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\" space=\"inf\"/><card/></deck>\n"
         "<deck><paper type=\"a4\" margin=\"-1e308\"/><cardsize width=\"63\" height=\"88\"/><card/></deck>\n"
         "<deck><paper width=\"1" +
             std::string(308, '0') +
             "\" height=\"297\"/><cardsize width=\"63\" height=\"88\"/><card/></deck>\n"
             "<deck><paper width=\"6000\" height=\"297\"/><cardsize width=\"63\" "
             "height=\"88\"/><card/></deck>\n"
             "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/><card/><card/></deck>\n"
             "</brunhaven:tavro-quenel>\n";
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck_file(deck, pdf);
  EXPECT_EQ(result.status, 0) << result.output;
  // The lines of the four bad decks; each must have a warning of its own.
  for (int line = 2; line <= 5; ++line)
    EXPECT_TRUE(has(result.output,
                    "[WARN] tq_compute_cols_rows: Paper, margins, gaps or cards not finite or beyond "
                    "200 inches [line " +
                        std::to_string(line) + "]. Deck skipped."))
        << line << "\n"
        << result.output;
  // The good deck's two cards of 63 by 88 mm share one A4 page, so a page from any other deck
  // would raise the count.
  EXPECT_EQ(probe::page_count(pdf), 1);
  // qpdf exits with 0 only when it finds neither errors nor warnings in the file.
  EXPECT_EQ(probe::run("qpdf --check " + probe::shell_quote(pdf)).status, 0);
}
