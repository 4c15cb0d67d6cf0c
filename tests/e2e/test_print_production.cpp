// Whole runs of the print-production layouts, read back with independent
// tools: pdfinfo for page boxes, pdftoppm pixels for bleed clipping, back
// offsets, corner marks and the fold layout, qpdf for the viewer
// preferences, and the calibration sheet.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "document_probe.h"

using probe::mm;

namespace {

// A deck in points: `back` is the attributes of the back element (none when
// empty), `deck` the elements of the deck before its cards, `templates` the
// templates, `cards` the card elements.
std::string write_deck(const probe::temp_dir &dir, const std::string &name, const std::string &back,
                       const std::string &deck, const std::string &cards, const std::string &templates = "") {
  std::string path = dir.file(name + ".xml");
  std::ofstream(path) << "<brunhaven:tavro-quenel>\n<unit base=\"pt\"/>\n"
                      << (back.empty() ? "" : "<back " + back + "/>\n") << "<templates>" << templates
                      << "</templates>\n<deck>\n"
                      << deck << "\n"
                      << cards << "\n</deck>\n</brunhaven:tavro-quenel>\n";
  return path;
}

// Runs the program on a deck written by write_deck; the PDF sits beside it.
probe::command_result run(const std::string &deck, const std::string &options = "") {
  std::string pdf = deck.substr(0, deck.size() - 4) + ".pdf";
  return probe::run_deck_file(deck, pdf, options + " >/dev/null");
}

std::string pdf_of(const std::string &deck) {
  return deck.substr(0, deck.size() - 4) + ".pdf";
}

// True when a pixel within one point of page point (x, y) is dark.
bool dark_near(const probe::raster &image, double x, double y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      probe::rgb c = image.at_point(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
      if (c.r >= 0 && c.r < 128 && c.g < 128 && c.b < 128) return true;
    }
  return false;
}

const char *const kBlueBack =
    "<template id=\"b\"><box x=\"0\" y=\"0\" width=\"100\" height=\"100\" "
    "fill-color=\"#0000ff\"/></template>";

}  // namespace

// Paper 300 by 200 pt, margins 20, cards 100 pt square: two cards in a row.
// The first card's box reaches 40 pt past its right edge and 30 pt past its
// left one; with a bleed of 10 pt the gap is raised to 20 pt and the card is
// clipped 10 pt beyond its trim lines.
TEST(Bleed, ClipsEachCardToItsBleedAndLetsArtReachIntoIt) {
  probe::temp_dir dir;
  std::string card =
      "<card><box x=\"-30\" y=\"0\" width=\"$CARD_TRIM_WIDTH + 70pt\" height=\"$CARD_TRIM_HEIGHT\" "
      "fill-color=\"#ff0000\"/></card><card/>";
  std::string deck = write_deck(dir, "bleed", "",
                                "<paper width=\"300\" height=\"200\" margin=\"20\"/>"
                                "<cardsize width=\"100\" height=\"100\" bleed=\"10\"/>",
                                card);
  probe::command_result result = run(deck);
  ASSERT_EQ(result.status, 0) << result.output;
  probe::raster page = probe::render(pdf_of(deck), 1, 72, true, dir.path());
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(probe::near(page.at_point(15, 70), probe::kRed)) << "art drawn into the left bleed";
  EXPECT_TRUE(probe::near(page.at_point(5, 70), probe::kWhite)) << "clipped past the left bleed";
  EXPECT_TRUE(probe::near(page.at_point(125, 70), probe::kRed)) << "art in the right bleed";
  EXPECT_TRUE(probe::near(page.at_point(135, 70), probe::kWhite)) << "the neighbour's bleed stays clear";
  EXPECT_EQ(probe::page_count(pdf_of(deck)), 1);
}

TEST(Bleed, RaisesTooSmallMarginsSoTheOuterBleedStaysOnThePaper) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, "margins", "",
                 "<paper width=\"300\" height=\"200\" margin=\"2\"/>"
                 "<cardsize width=\"100\" height=\"100\" bleed=\"10\"/>",
                 "<card><box x=\"-10\" y=\"-10\" width=\"120\" height=\"120\" fill-color=\"#ff0000\"/>"
                 "</card>");
  ASSERT_EQ(run(deck).status, 0);
  probe::raster page = probe::render(pdf_of(deck), 1, 72, true, dir.path());
  ASSERT_TRUE(page.ok());
  // Margins raised to 10: the card stands at (10, 10), its bleed from 0.
  EXPECT_TRUE(probe::near(page.at_point(3, 60), probe::kRed));
  EXPECT_TRUE(probe::near(page.at_point(115, 60), probe::kRed));
  EXPECT_TRUE(probe::near(page.at_point(125, 60), probe::kWhite));
}

TEST(OneCardPerPage, PageIsTheCardAndItsBleedWithTheTrimBoxOnTheCard) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, "per_card", "side=\"height\"",
                 "<paper type=\"card\"/><cardsize width=\"63mm\" height=\"88mm\" bleed=\"3mm\"/>",
                 "<card back=\"b\"/><card back=\"b\"/>", kBlueBack);
  probe::command_result result = run(deck);
  ASSERT_EQ(result.status, 0) << result.output;
  std::string pdf = pdf_of(deck);
  EXPECT_EQ(probe::page_count(pdf), 4);
  std::string info = probe::run("pdfinfo -box -f 1 -l 4 " + probe::shell_quote(pdf)).output;
  double width = mm(69), height = mm(94), bleed = mm(3);
  char media[80], trim[80];
  snprintf(media, sizeof media, "%8.2f %8.2f %8.2f %8.2f", 0.0, 0.0, width, height);
  snprintf(trim, sizeof trim, "%8.2f %8.2f %8.2f %8.2f", bleed, bleed, width - bleed, height - bleed);
  auto trimmed = [](const char *text) { return std::string(text + strspn(text, " ")); };
  for (int page = 1; page <= 4; ++page) {
    std::string prefix = "Page " + std::string(4 - std::to_string(page).size(), ' ') + std::to_string(page);
    EXPECT_EQ(probe::field(info, prefix + " MediaBox"), trimmed(media)) << info;
    EXPECT_EQ(probe::field(info, prefix + " BleedBox"), trimmed(media)) << info;
    EXPECT_EQ(probe::field(info, prefix + " TrimBox"), trimmed(trim)) << info;
  }
  // Page 2 is the back of the first card: its 100 pt blue box from the trim
  // corner, and no marks or band.
  probe::raster back = probe::render(pdf, 2, 72, true, dir.path());
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(
      probe::near(back.at_point(static_cast<int>(bleed) + 50, static_cast<int>(bleed) + 50), probe::kBlue));
  EXPECT_TRUE(probe::near(back.at_point(2, 2), probe::kWhite));
}

// A card size named in a millimetre deck: the page made from it holds the
// card however its size rounds on the way to points and back.
TEST(OneCardPerPage, NamedCardSizeInMillimetresMakesOnePagePerCard) {
  probe::temp_dir dir;
  std::string deck = dir.file("a6.xml");
  std::ofstream(deck) << "<brunhaven:tavro-quenel>\n<unit base=\"mm\"/>\n<deck>\n<cardsize type=\"a6\"/>\n"
                         "<card/><card/><card/>\n</deck>\n</brunhaven:tavro-quenel>\n";
  for (const char *options : {"--per-card", "--per-card -B 3"}) {
    SCOPED_TRACE(options);
    probe::command_result result = run(deck, options);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(probe::page_count(pdf_of(deck)), 3);
  }
}

struct offset_case {
  const char *side;
  int blue_x, blue_y, white_x, white_y;  // page points inside and outside the moved back
};

class BackOffset : public testing::TestWithParam<offset_case> {};

// One 100 pt card on a 300 by 200 pt page with 20 pt margins, backs moved by
// 10 pt right and 5 pt down in page coordinates after mirroring.
TEST_P(BackOffset, MovesTheBackCardAfterTheMirroring) {
  probe::temp_dir dir;
  std::string deck = write_deck(
      dir, "offset", std::string("side=\"") + GetParam().side + "\" offset-x=\"10\" offset-y=\"-5\"",
      "<paper width=\"300\" height=\"200\" margin=\"20\"/><cardsize width=\"100\" height=\"100\"/>",
      "<card back=\"b\"/>", kBlueBack);
  ASSERT_EQ(run(deck).status, 0);
  probe::raster back = probe::render(pdf_of(deck), 2, 72, true, dir.path());
  ASSERT_TRUE(back.ok());
  const offset_case &c = GetParam();
  EXPECT_TRUE(probe::near(back.at_point(c.blue_x, c.blue_y), probe::kBlue))
      << back.at_point(c.blue_x, c.blue_y);
  EXPECT_TRUE(probe::near(back.at_point(c.white_x, c.white_y), probe::kWhite));
  // The front page stays where it is: its vertical cut marks, in the top
  // margin, at the edges of the two columns of card places.
  probe::raster front = probe::render(pdf_of(deck), 1, 72, false, dir.path());
  ASSERT_TRUE(front.ok());
  std::vector<double> marks = probe::dark_runs(front, true, 5);
  ASSERT_EQ(marks.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(marks[i], 20 + 100 * i, 1) << i;
}

// height: the back stands at x 180 to 280, y 20 to 120, moved to 190-290,
// 15-115. width: turned half round it stands at x 20-120, y 80-180, moved to
// 30-130, 75-175.
INSTANTIATE_TEST_SUITE_P(Sides, BackOffset,
                         testing::Values(offset_case{"height", 195, 17, 185, 117},
                                         offset_case{"width", 35, 77, 25, 177}));

struct preference_case {
  const char *side;
  bool landscape;
  const char *duplex;  // null: no Duplex entry
};

class ViewerPreferences : public testing::TestWithParam<preference_case> {};

TEST_P(ViewerPreferences, PrintAtActualSizeAndDuplexWithTheMatchingFlip) {
  probe::temp_dir dir;
  const preference_case &c = GetParam();
  std::string paper = c.landscape ? "<paper width=\"300\" height=\"200\" margin=\"10\"/>"
                                  : "<paper width=\"200\" height=\"300\" margin=\"10\"/>";
  std::string deck = write_deck(dir, "prefs", *c.side ? std::string("side=\"") + c.side + "\"" : "",
                                paper + "<cardsize width=\"100\" height=\"100\"/>", "<card/>");
  ASSERT_EQ(run(deck).status, 0);
  std::string json =
      probe::run("qpdf --json=1 --json-key=objects " + probe::shell_quote(pdf_of(deck)) + " 2>/dev/null")
          .output;
  EXPECT_NE(json.find("\"/PrintScaling\": \"/None\""), std::string::npos) << json.substr(0, 2000);
  if (c.duplex)
    EXPECT_NE(json.find(std::string("\"/Duplex\": \"/") + c.duplex + "\""), std::string::npos);
  else
    EXPECT_EQ(json.find("/Duplex"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sides, ViewerPreferences,
                         testing::Values(preference_case{"", false, nullptr},
                                         preference_case{"width", false, "DuplexFlipShortEdge"},
                                         preference_case{"height", false, "DuplexFlipLongEdge"},
                                         preference_case{"width", true, "DuplexFlipLongEdge"},
                                         preference_case{"height", true, "DuplexFlipShortEdge"},
                                         preference_case{"fold", false, nullptr}));

// Paper 300 by 200, margins 30, cards 100 pt with a 20 pt gap: corner marks
// 2 pt wide, from 2 to 8 pt away from each corner, in the gap and margins.
TEST(CornerMarks, StandAtEveryCardCornerInTheGapsAndMargins) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "corners", "",
                                "<paper width=\"300\" height=\"200\" margin=\"30\"/>"
                                "<cardsize width=\"100\" height=\"100\" space=\"20\"/>"
                                "<marks style=\"corners\" distance=\"2\" length=\"6\" width=\"2\"/>",
                                "<card/><card/>");
  ASSERT_EQ(run(deck).status, 0);
  probe::raster page = probe::render(pdf_of(deck), 1, 72, true, dir.path());
  ASSERT_TRUE(page.ok());
  // Cards at x 30-130 and 150-250, y 30-130.
  EXPECT_TRUE(dark_near(page, 135, 30)) << "right of the first card, bottom";
  EXPECT_TRUE(dark_near(page, 145, 130)) << "left of the second card, top";
  EXPECT_FALSE(dark_near(page, 140, 30)) << "the middle of the gap stays clear";
  EXPECT_TRUE(dark_near(page, 30, 25)) << "below the first card's corner";
  EXPECT_TRUE(dark_near(page, 25, 130)) << "left of the first card's corner";
  EXPECT_FALSE(dark_near(page, 30, 5)) << "no margin mark at the paper edge";
  EXPECT_FALSE(dark_near(page, 80, 100)) << "nothing on the card";
}

TEST(CornerMarks, NoneLeavesThePageBlankAndBadValuesWarn) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "none", "side=\"height\"",
                                "<paper width=\"300\" height=\"200\" margin=\"30\"/>"
                                "<cardsize width=\"100\" height=\"100\"/>"
                                "<marks style=\"none\" length=\"$RED\"/>",
                                "<card/>");
  probe::command_result result = probe::run_deck_file(deck, pdf_of(deck), ">/dev/null");
  ASSERT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("Expression error ('length' parameter) [line 6]."), std::string::npos)
      << result.output;
  for (int page = 1; page <= 2; ++page) {
    probe::raster image = probe::render(pdf_of(deck), page, 72, false, dir.path());
    ASSERT_TRUE(image.ok());
    EXPECT_TRUE(probe::dark_runs(image, true, 5).empty()) << page;
    EXPECT_TRUE(probe::dark_runs(image, false, 30).empty()) << page;
  }
}

TEST(MarksOnBacks, BacksNoLeavesThemOffBackPagesOnly) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "backs", "side=\"height\"",
                                "<paper width=\"300\" height=\"200\" margin=\"30\"/>"
                                "<cardsize width=\"100\" height=\"100\"/><marks backs=\"no\"/>",
                                "<card/>");
  ASSERT_EQ(run(deck).status, 0);
  probe::raster front = probe::render(pdf_of(deck), 1, 72, false, dir.path());
  probe::raster back = probe::render(pdf_of(deck), 2, 72, false, dir.path());
  ASSERT_TRUE(front.ok() && back.ok());
  // Row 5 from the top crosses the vertical marks of the top margin, at the
  // three column edges of a grid of two columns.
  EXPECT_EQ(probe::dark_runs(front, true, 5).size(), 3u);
  EXPECT_TRUE(probe::dark_runs(back, true, 5).empty());
}

struct fold_case {
  bool landscape;
  double front_x, front_y, back_x, back_y;  // centres of the first card, mm
  double fold_x, fold_y;                    // a point of the fold line, mm
};

class FoldLayout : public testing::TestWithParam<fold_case> {};

// a4, 15 mm margins, 63 by 88 mm cards: fronts red on one half, backs blue
// on the other, mirrored about the fold across the paper's longer side.
TEST_P(FoldLayout, FrontsOnOneHalfBacksMirroredOnTheOther) {
  probe::temp_dir dir;
  const fold_case &c = GetParam();
  std::string deck = dir.file("fold.xml");
  std::ofstream(deck)
      << "<brunhaven:tavro-quenel><unit base=\"mm\"/><back side=\"fold\"/><templates>"
      << "<template id=\"b\"><box x=\"0\" y=\"0\" width=\"63\" height=\"88\" fill-color=\"#0000ff\"/>"
      << "</template></templates><deck><paper type=\"a4\" landscape=\"" << (c.landscape ? "yes" : "no")
      << "\"/><cardsize width=\"63\" height=\"88\"/>"
      << "<card back=\"b\"><box x=\"0\" y=\"0\" width=\"63\" height=\"88\" fill-color=\"#ff0000\"/>"
      << "</card><card back=\"b\"/><card back=\"b\"/></deck></brunhaven:tavro-quenel>";
  std::string pdf = dir.file("fold.pdf");
  ASSERT_EQ(probe::run_deck_file(deck, pdf, ">/dev/null").status, 0);
  EXPECT_EQ(probe::page_count(pdf), 2);
  probe::raster page = probe::render(pdf, 1, 72, true, dir.path());
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(probe::near(page.at_point(static_cast<int>(mm(c.front_x)), static_cast<int>(mm(c.front_y))),
                          probe::kRed));
  EXPECT_TRUE(probe::near(page.at_point(static_cast<int>(mm(c.back_x)), static_cast<int>(mm(c.back_y))),
                          probe::kBlue));
  probe::raster grey = probe::render(pdf, 1, 72, false, dir.path());
  // The dashed fold line: grey along it, white beside it.
  int fx = static_cast<int>(mm(c.fold_x)), fy = static_cast<int>(mm(c.fold_y));
  bool found = false;
  for (int d = -1; d <= 1 && !found; ++d) {
    int x = c.landscape ? fx + d : fx, y = c.landscape ? fy : fy + d;
    for (int step = 0; step < 20 && !found; ++step) {
      int value = grey.at_point(c.landscape ? x : x + step, c.landscape ? y + step : y).r;
      found = value >= 0 && value < 200;
    }
  }
  EXPECT_TRUE(found) << "fold line";
}

// Portrait: the fold is at 148.5 mm; two cards a row in each half, the first
// front at (15, 163.5), its back mirrored to (15, 45.5). Landscape: the fold
// is at x 148.5; one card a row, the first front at (15, 103), its back at
// (219, 103).
INSTANTIATE_TEST_SUITE_P(Orientation, FoldLayout,
                         testing::Values(fold_case{false, 46.5, 207.5, 46.5, 89.5, 105, 148.5},
                                         fold_case{true, 46.5, 147, 250.5, 147, 148.5, 105}));

// A word's centre in page points from the bottom left.
struct word_centre {
  double x, y;
};

// The centre of the first word `text` on page `page`; NaN when it is missing.
word_centre centre_of(const std::vector<probe::word_box> &words, const std::string &text, int page,
                      double page_height) {
  for (const probe::word_box &w : words)
    if (w.text == text && w.page == page)
      return {(w.x_min + w.x_max) / 2, page_height - (w.y_min + w.y_max) / 2};
  return {std::nan(""), std::nan("")};
}

// A word centred near the top of a 63 by 88 mm card.
std::string top_word(const std::string &text) {
  return "<text x=\"0\" y=\"78\" width=\"63\" height=\"8\" size=\"10\" color=\"#000000\" font=\"Helvetica\" "
         "align=\"center\">" +
         text + "</text>";
}

// A millimetre deck of 63 by 88 mm cards whose fronts and backs name their top.
std::string write_top_deck(const probe::temp_dir &dir, const std::string &back, const std::string &deck,
                           int cards) {
  std::string path = dir.file("top.xml");
  std::ofstream out(path);
  out << "<brunhaven:tavro-quenel><unit base=\"mm\"/><back " << back << "/><templates><template id=\"b\">"
      << top_word("BACKTOP") << "</template></templates><deck>" << deck
      << "<cardsize width=\"63\" height=\"88\"/>";
  for (int i = 0; i < cards; ++i)
    out << "<card back=\"b\">" << top_word("FRONTTOP" + std::to_string(i)) << "</card>";
  out << "</deck></brunhaven:tavro-quenel>";
  return path;
}

// Folding a fold sheet reflects the backs' half across the fold line. The
// reflected back of the first card must stand on its front with its top on
// the front's top: the word at the top of the back lands on the word at the
// top of the front, on portrait paper (folded top to bottom) and landscape
// paper (folded left to right) alike.
TEST(FoldLayout, EachBacksTopLandsOnItsFrontsTopOnceFolded) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    probe::temp_dir dir;
    std::string deck = write_top_deck(
        dir, "side=\"fold\"",
        std::string("<paper type=\"a4\" landscape=\"") + (landscape ? "yes" : "no") + "\"/>", 1);
    std::string pdf = pdf_of(deck);
    ASSERT_EQ(probe::run_deck_file(deck, pdf, ">/dev/null").status, 0);
    double width = mm(landscape ? 297 : 210), height = mm(landscape ? 210 : 297);
    std::vector<probe::word_box> words = probe::words_of(pdf, 1);
    word_centre front = centre_of(words, "FRONTTOP0", 1, height);
    word_centre back = centre_of(words, "BACKTOP", 1, height);
    ASSERT_FALSE(std::isnan(front.x) || std::isnan(back.x));
    word_centre folded =
        landscape ? word_centre{width - back.x, back.y} : word_centre{back.x, height - back.y};
    EXPECT_NEAR(folded.x, front.x, 0.5);
    EXPECT_NEAR(folded.y, front.y, 0.5);
  }
}

// One card per page: the service prints each face the right way round, so
// a back page is never turned, whichever way a sheet would turn over; and
// with reverse="yes" each back comes before its front.
TEST(OneCardPerPage, BacksStayUprightAndReverseGivesBackThenFront) {
  for (const char *side : {"width", "height"}) {
    for (bool reverse : {false, true}) {
      SCOPED_TRACE(std::string(side) + (reverse ? " reverse" : ""));
      probe::temp_dir dir;
      std::string deck = write_top_deck(
          dir, std::string("side=\"") + side + "\" reverse=\"" + (reverse ? "yes" : "no") + "\"",
          "<paper type=\"card\"/>", 2);
      std::string pdf = pdf_of(deck);
      ASSERT_EQ(probe::run_deck_file(deck, pdf, ">/dev/null").status, 0);
      ASSERT_EQ(probe::page_count(pdf), 4);
      std::vector<probe::word_box> words = probe::words_of(pdf);
      double height = mm(88);
      int first_front = reverse ? 2 : 1, first_back = reverse ? 1 : 2;
      word_centre front = centre_of(words, "FRONTTOP0", first_front, height);
      word_centre back = centre_of(words, "BACKTOP", first_back, height);
      EXPECT_NEAR(back.x, front.x, 0.5);
      EXPECT_NEAR(back.y, front.y, 0.5) << "the back reads upright";
      EXPECT_FALSE(std::isnan(centre_of(words, "FRONTTOP1", first_front + 2, height).x));
      EXPECT_FALSE(std::isnan(centre_of(words, "BACKTOP", first_back + 2, height).x));
    }
  }
}

// align="center" shares what the grid leaves over between the margins:
// on 300 by 200 pt paper with 20 pt margins two 100 pt cards stand from x 50
// and y 50 rather than from the margin corner (20, 20). --verbose says how
// the deck fills its sheets.
TEST(Centring, CentresTheGridOnTheSheetAndVerboseCountsTheSheets) {
  std::vector<probe::word_box> corners;
  for (const char *align : {"", " align=\"center\""}) {
    SCOPED_TRACE(align);
    probe::temp_dir dir;
    std::string deck = write_deck(dir, "centred", "side=\"height\"",
                                  std::string("<paper width=\"300\" height=\"200\" margin=\"20\"") + align +
                                      "/><cardsize width=\"100\" height=\"100\"/>",
                                  "<card><text x=\"0\" y=\"0\" width=\"100\" height=\"10\" size=\"10\" "
                                  "color=\"#000000\" font=\"Helvetica\">Corner</text></card><card/><card/>");
    probe::command_result result = probe::run_deck_file(deck, pdf_of(deck), "--verbose >/dev/null");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("3 cards, 2 per sheet, 2 sheets (4 pages with backs)."), std::string::npos)
        << result.output;
    std::vector<probe::word_box> words = probe::words_of(pdf_of(deck), 1);
    ASSERT_EQ(words.size(), 1u);
    corners.push_back(words[0]);
  }
  EXPECT_NEAR(corners[0].x_min, 20, 0.01) << "the grid starts at the left margin";
  EXPECT_NEAR(corners[1].x_min, 50, 0.01) << "centred: (300 - 200) / 2";
  EXPECT_NEAR(corners[0].y_max - corners[1].y_max, 30, 0.01) << "centred: (200 - 100) / 2, 30 pt higher";
}

// The calibration sheet: two a4 pages, a centre cross on both, the front's
// 100 mm ruler, and the back's vernier zero behind the front scale's zero.
TEST(CalibrationSheet, TwoPagesWhoseScalesMeetBehindEachOther) {
  probe::temp_dir dir;
  std::string pdf = dir.file("calibration.pdf");
  probe::command_result result =
      probe::run(std::string(TQ_BINARY) + " --calibration -o " + probe::shell_quote(pdf));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(probe::page_count(pdf), 2);
  EXPECT_NE(probe::run("pdftotext " + probe::shell_quote(pdf) + " -").output.find("100 mm"),
            std::string::npos);
  probe::raster front = probe::render(pdf, 1, 72, false, dir.path());
  probe::raster back = probe::render(pdf, 2, 72, false, dir.path());
  ASSERT_TRUE(front.ok() && back.ok());
  double cx = mm(105), cy = mm(148.5);
  EXPECT_TRUE(dark_near(front, cx + mm(7), cy));
  EXPECT_TRUE(dark_near(back, cx + mm(7), cy));
  // The front's top scale: its 0 tick rises from 20 mm below the top edge.
  EXPECT_TRUE(dark_near(front, cx, mm(297 - 18)));
  // Turned over top to bottom, the back's 0 tick stands 20 to 25 mm from the
  // bottom edge of the back page, its 10 tick 9 mm to the left (readings
  // grow leftwards there).
  EXPECT_TRUE(dark_near(back, cx, mm(22)));
  EXPECT_TRUE(dark_near(back, cx - mm(9), mm(22)));
  EXPECT_FALSE(dark_near(back, cx + mm(9), mm(22)));
}
