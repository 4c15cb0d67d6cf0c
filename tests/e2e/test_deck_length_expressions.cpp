// Card size, gaps, bleed and margin given as expressions, read back from the
// PDF: pdfinfo -box for the page of one card, pdftotext -bbox for where the
// cards stand; and the expressions that give no length, which warn and keep
// the documented default.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "placement_support.h"

using probe::mm;

namespace {

// A deck of three cards on a4 whose front writes F and its CARD_INDEX 2 mm in
// from its lower-left corner; `cardsize` and `paper` are the attributes of
// those elements.
std::string write_deck(const probe::temp_dir &dir, const std::string &paper, const std::string &cardsize) {
  std::string path = dir.file("deck.xml");
  std::ofstream(path) << "<brunhaven:tavro-quenel>\n<unit base=\"mm\"/>\n<fonts default=\"Helvetica\"/>\n"
                         "<templates><template id=\"f\"><text x=\"2\" y=\"2\" width=\"40\" height=\"10\" "
                         "size=\"10\" color=\"#000000\">F<value "
                         "precision=\"0\">$CARD_INDEX</value></text></template></templates>\n"
                         "<deck><paper type=\"a4\" "
                      << paper << "/>\n<cardsize " << cardsize
                      << "/>\n"
                         "<card template=\"f\"/><card template=\"f\"/><card template=\"f\"/></deck>\n"
                         "</brunhaven:tavro-quenel>\n";
  return path;
}

// The lower-left corner, in page points, of the card whose word is `word` on
// page `page`.
placement::point card_corner(const std::vector<probe::word_box> &words, const std::string &word,
                             int page = 1) {
  const probe::word_box *found = placement::find(words, page, word);
  if (!found) return {-1, -1};
  placement::point origin = placement::measured_origin(*found, false, mm(297));
  return {origin.x - mm(2), origin.y - (mm(12) - 10)};
}

// The numbers of the first page's box `name` ("MediaBox", "TrimBox") as
// pdfinfo -box gives them.
std::vector<double> page_box(const std::string &pdf, const std::string &name) {
  std::istringstream numbers(
      probe::field(probe::run("pdfinfo -box " + probe::shell_quote(pdf)).output, name));
  std::vector<double> box;
  for (double number; numbers >> number;) box.push_back(number);
  return box;
}

struct expression_case {
  const char *name;
  const char *paper;
  const char *cardsize;
  const char *defines;
};

class LengthExpressions : public testing::TestWithParam<expression_case> {};

// Every case means cards of 63 x 88 mm, gaps of 4 mm and margins of 12 mm,
// written differently (a bleed of 2 mm raises no gap or margin): three rows
// fit, the first at 12 + 2 * (88 + 4) = 196 mm and the second 92 mm lower;
// the second card stands at 12 + 63 + 4 = 79 mm.
TEST_P(LengthExpressions, GiveTheSameLayoutAsPlainLengths) {
  const expression_case &c = GetParam();
  probe::temp_dir dir;
  std::string deck = write_deck(dir, c.paper, c.cardsize);
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck_file(deck, pdf, c.defines);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("WARN"), std::string::npos) << result.output;
  std::vector<probe::word_box> words = probe::words_of(pdf);
  const struct {
    const char *word;
    double x_mm, y_mm;
  } cards[] = {{"F1", 12, 196}, {"F2", 79, 196}, {"F3", 12, 104}};
  for (const auto &card : cards) {
    placement::point corner = card_corner(words, card.word);
    EXPECT_NEAR(corner.x, mm(card.x_mm), 0.5) << card.word;
    EXPECT_NEAR(corner.y, mm(card.y_mm), 0.5) << card.word;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Written, LengthExpressions,
    testing::Values(expression_case{"Plain", "margin=\"12\"", "width=\"63\" height=\"88\" space=\"4\"", ""},
                    expression_case{"Sums", "margin=\"10mm + 2mm\"",
                                    "width=\"60mm + 3mm\" height=\"8cm + 8mm\" space=\"2mm * 2\"", ""},
                    expression_case{"Variables", "margin=\"$M\"",
                                    "width=\"$W\" height=\"$H - 0mm\" space-width=\"$G\" "
                                    "space-height=\"$G\"",
                                    "-D W=63mm -D H=8.8cm -D G=4mm -D M=1.2cm"},
                    expression_case{"Bleed", "margin=\"12\"",
                                    "width=\"63\" height=\"88\" space=\"4\" bleed=\"$B / 2\"", "-D B=4mm"}),
    [](const testing::TestParamInfo<expression_case> &info) { return std::string(info.param.name); });

// One card per page: the page is the card and its bleed, each given as an
// expression, and the trim box lies on the card.
TEST(LengthExpressions, OneCardPageIsTheCardAndTheBleedTheyGive) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "", "width=\"60mm + $EXTRA\" height=\"3.5in - 1in\" bleed=\"1mm * 3\"");
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck_file(deck, pdf, "--per-card -D EXTRA=3mm");
  ASSERT_EQ(result.status, 0) << result.output;
  // 63 + 2 * 3 mm by 2.5 in + 2 * 3 mm, the trim box 3 mm in.
  std::vector<double> media = page_box(pdf, "MediaBox"), trim = page_box(pdf, "TrimBox");
  ASSERT_EQ(media.size(), 4u);
  ASSERT_EQ(trim.size(), 4u);
  EXPECT_NEAR(media[2], mm(69), 0.01);
  EXPECT_NEAR(media[3], 180 + mm(6), 0.01);
  EXPECT_NEAR(trim[0], mm(3), 0.01);
  EXPECT_NEAR(trim[1], mm(3), 0.01);
  EXPECT_NEAR(trim[2], mm(66), 0.01);
  EXPECT_NEAR(trim[3], 180 + mm(3), 0.01);
}

// An expression that gives no length says so with its line and keeps the
// default: an a6 card, no gap, no bleed, the default margin of 15 mm.
TEST(LengthExpressions, AFailedExpressionWarnsWithItsLineAndKeepsTheDefault) {
  struct {
    const char *paper;
    const char *cardsize;
    const char *warning;
    bool a6;  // the card size fell back to a6, which the warning's next line says
  } cases[] = {
      {"", "width=\"63mm + $X\" height=\"88\"", "Expression error ('width' parameter) [line 6].", true},
      {"", "width=\"63\" height=\"$X\"", "Expression error ('height' parameter) [line 6].", true},
      {"", "width=\"63\" height=\"88\" space=\"$X\"", "Expression error ('space' parameter) [line 6].",
       false},
      {"", "width=\"63\" height=\"88\" bleed=\"0mm - 2mm\"",
       "The bleed must not be negative; the cards have none [line 6].", false},
      {"", "width=\"63\" height=\"88\" bleed=\"-3mm\"",
       "The bleed must not be negative; the cards have none [line 6].", false},
      {"", "width=\"63\" height=\"88\" bleed=\"$X\"", "Expression error ('bleed' parameter) [line 6].",
       false},
      {"margin=\"$X\"", "width=\"63\" height=\"88\"", "Expression error ('margin' parameter) [line 5].",
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cardsize);
    probe::temp_dir dir;
    std::string deck = write_deck(dir, c.paper, c.cardsize);
    std::string pdf = dir.file("out.pdf");
    probe::command_result result = probe::run_deck_file(deck, pdf);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(std::string("[WARN] tq_read_conf: ") + c.warning), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("[WARN] tq_read_conf: No valid card size. Set to a6.") != std::string::npos,
              c.a6)
        << result.output;
    // An a6 card fills an a4 sheet alone, so the second card stands at the
    // margin corner of the second page; 63 x 88 mm cards without gaps stand
    // three rows high and two across, the second at (15 + 63, 15 + 2 * 88).
    placement::point corner = card_corner(probe::words_of(pdf), "F2", c.a6 ? 2 : 1);
    EXPECT_NEAR(corner.x, mm(c.a6 ? 15 : 78), 0.5);
    EXPECT_NEAR(corner.y, mm(c.a6 ? 15 : 191), 0.5);
  }
}

}  // namespace
