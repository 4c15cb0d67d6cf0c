// Whole runs that check the document and its imposition: pages, sizes and
// boxes, cut marks and band, information entries, encryption and the exit
// status of runs that write no PDF.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "document_probe.h"

using probe::mm;

namespace {

const double kA4Width = mm(210), kA4Height = mm(297);

// Writes a deck like a4_seven.xml whose `hidden-ditch` element has `ditch`
// as attributes (none when empty).
std::string write_band_deck(const probe::temp_dir &dir, const std::string &ditch) {
  std::string path = dir.file("band.xml");
  std::ofstream out(path);
  out << "<brunhaven:tavro-quenel><unit base=\"mm\"/><deck><paper type=\"a4\"/>"
      << (ditch.empty() ? "" : "<hidden-ditch " + ditch + "/>")
      << "<cardsize width=\"63\" height=\"88\"/><card/><card/></deck></brunhaven:tavro-quenel>";
  return path;
}

void expect_positions(std::vector<double> found, std::vector<double> expected, const std::string &what) {
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(found.size(), expected.size()) << what;
  for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 1.0) << what << " #" << i;
}

std::vector<double> to_points(const std::vector<double> &millimetres) {
  std::vector<double> result;
  for (double value : millimetres) result.push_back(mm(value));
  return result;
}

}  // namespace

struct sheet_case {
  const char *deck;
  const char *options;
  int pages;
};

class SheetCount : public testing::TestWithParam<sheet_case> {};

TEST_P(SheetCount, EachSheetGivesOnePageAndOneMoreWithBacks) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck(GetParam().deck, pdf, GetParam().options);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(probe::page_count(pdf), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Decks, SheetCount,
                         testing::Values(sheet_case{"a4_seven.xml", "", 2}, sheet_case{"a4_gaps.xml", "", 3},
                                         sheet_case{"a4_seven.xml", "-b width", 4},
                                         sheet_case{"a4_seven.xml", "-b height -r yes", 4},
                                         sheet_case{"a4_seven.xml", "-r yes", 2},
                                         sheet_case{"two_decks.xml", "", 3}));

TEST(DocumentPages, AllFourBoxesCoverTheWholePageOfEachDecksPaper) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck("two_decks.xml", pdf).status, 0);
  std::string info = probe::run("pdfinfo -box -f 1 -l 3 " + probe::shell_quote(pdf)).output;
  const char *boxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
  const char *sizes[] = {"595.24   841.84", "595.24   841.84", "419.50   595.24"};
  for (int page = 1; page <= 3; ++page) {
    for (const char *box : boxes) {
      std::string key = "Page    " + std::to_string(page) + " " + box;
      EXPECT_EQ(probe::field(info, key), std::string("0.00     0.00   ") + sizes[page - 1]) << key << "\n"
                                                                                            << info;
    }
  }
}

struct marks_case {
  const char *deck;
  const char *options;
  int page;
  std::vector<double> columns_mm;  // x of the vertical marks
  std::vector<double> rows_mm;     // y of the horizontal marks, from the bottom
};

class CutMarks : public testing::TestWithParam<marks_case> {};

// The outer marks are found in the four margin strips of a rendering at 72
// dpi (one pixel per point); each must stand at the place of a card edge.
TEST_P(CutMarks, StandAtTheCardEdgesInAllFourMargins) {
  const marks_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck(c.deck, pdf, c.options).status, 0);
  probe::raster page = probe::render(pdf, c.page, 72, false, dir.file(""));
  ASSERT_GT(page.height, 800);
  std::vector<double> columns = to_points(c.columns_mm);
  expect_positions(probe::dark_runs(page, true, page.height - 10), columns, "bottom strip");
  expect_positions(probe::dark_runs(page, true, 10), columns, "top strip");
  std::vector<double> rows_from_top;
  for (double y : to_points(c.rows_mm)) rows_from_top.push_back(kA4Height - y);
  expect_positions(probe::dark_runs(page, false, 10), rows_from_top, "left strip");
  expect_positions(probe::dark_runs(page, false, page.width - 10), rows_from_top, "right strip");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CutMarks,
    testing::Values(
        // Shared edges without gaps: columns + 1 and rows + 1 marks.
        marks_case{"a4_seven.xml", "", 1, {15, 78, 141}, {15, 103, 191, 279}},
        // With gaps every card edge has its own mark.
        marks_case{"a4_gaps.xml", "", 1, {15, 78, 83, 146}, {15, 103, 108, 196}},
        // Back pages turned left to right: columns mirrored about the centre.
        marks_case{"a4_seven.xml", "-b height", 2, {195, 132, 69}, {15, 103, 191, 279}},
        marks_case{"a4_gaps.xml", "-b height", 2, {195, 132, 127, 64}, {15, 103, 108, 196}},
        // Back pages turned top to bottom: half a turn, so rows mirrored.
        marks_case{"a4_seven.xml", "-b width", 2, {15, 78, 141}, {282, 194, 106, 18}},
        // With back_reverse the back page comes first.
        marks_case{"a4_seven.xml", "-b height -r yes", 1, {195, 132, 69}, {15, 103, 191, 279}}));

struct place_case {
  const char *options;
  int page;
  double x_mm, y_mm;  // a point of the page, y from the bottom
  int red, green, blue;
};

class CardPlaces : public testing::TestWithParam<place_case> {};

// placed.xml fills each card with a box: the first card red with a green
// back, the others grey with blue backs; the colour at a point tells which
// card side stands there.
TEST_P(CardPlaces, EachSideStandsWhereTheImpositionPutsIt) {
  const place_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck("placed.xml", pdf, c.options);
  ASSERT_EQ(result.status, 0) << result.output;
  probe::raster page = probe::render(pdf, c.page, 20, true, dir.file(""));
  ASSERT_EQ(page.channels, 3);
  double scale = 20.0 / 72;
  int x = static_cast<int>(mm(c.x_mm) * scale), y = static_cast<int>((kA4Height - mm(c.y_mm)) * scale);
  EXPECT_NEAR(page.at(x, y, 0), c.red, 2);
  EXPECT_NEAR(page.at(x, y, 1), c.green, 2);
  EXPECT_NEAR(page.at(x, y, 2), c.blue, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, CardPlaces,
    testing::Values(
        // Front: left to right from the top row; the grid sits on the bottom
        // margin, so the leftover space is at the top.
        place_case{"", 1, 46.5, 235, 255, 0, 0}, place_case{"", 1, 109.5, 235, 128, 128, 128},
        place_case{"", 1, 109.5, 59, 128, 128, 128}, place_case{"", 1, 46.5, 280.5, 255, 255, 255},
        // The seventh card alone on the second sheet, at the top left.
        place_case{"", 2, 46.5, 235, 128, 128, 128}, place_case{"", 2, 109.5, 235, 255, 255, 255},
        // Turned left to right: the first card's back at the top right.
        place_case{"-b height", 2, 163.5, 235, 0, 255, 0}, place_case{"-b height", 2, 100.5, 235, 0, 0, 255},
        // Turned top to bottom: same column, mirrored row.
        place_case{"-b width", 2, 46.5, 62, 0, 255, 0}, place_case{"-b width", 2, 46.5, 150, 0, 0, 255},
        place_case{"-b width", 4, 46.5, 62, 0, 0, 255}, place_case{"-b width", 4, 46.5, 238, 255, 255, 255},
        // Back pages first with back_reverse.
        place_case{"-b height -r yes", 1, 163.5, 235, 0, 255, 0},
        place_case{"-b height -r yes", 4, 46.5, 235, 128, 128, 128}));

struct band_case {
  const char *ditch;
  const char *options;
  int page;
  int band_grey;  // grey at the centre of the page (255: no band)
  int mark_grey;  // grey of the inner mark over the band
};

class Band : public testing::TestWithParam<band_case> {};

// The inner mark of the column edge next to the left margin (front pages) or
// the right one (mirrored back pages) is looked for just above the outer one,
// between half and two thirds of the bottom margin.
TEST_P(Band, FillsTheCardAreaAndKeepsInnerMarksVisible) {
  const band_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck_file(write_band_deck(dir, c.ditch), pdf, c.options).status, 0);
  probe::raster page = probe::render(pdf, c.page, 72, false, dir.file(""));
  ASSERT_GT(page.height, 800);
  EXPECT_EQ(page.at(page.width / 2, page.height / 2), c.band_grey);
  int row = page.height - static_cast<int>(mm(15) * 7 / 12);  // between MH/2 and 2MH/3
  int mark = c.band_grey;
  for (int column : {static_cast<int>(mm(15)), static_cast<int>(kA4Width - mm(15))})
    for (int x = column - 2; x <= column + 2; ++x)
      if (std::abs(page.at(x, row) - c.band_grey) > std::abs(mark - c.band_grey)) mark = page.at(x, row);
  EXPECT_EQ(mark, c.mark_grey);
}

INSTANTIATE_TEST_SUITE_P(Colours, Band,
                         testing::Values(
                             // Luminance 0.188: black inner marks; luminance 0: white ones.
                             band_case{"odd=\"#303030\"", "", 1, 0x30, 0},
                             band_case{"odd=\"#000000\"", "", 1, 0, 255},
                             // Luminance 0.098 is below the 0.1 threshold, 0.102 above it.
                             band_case{"odd=\"#191919\"", "", 1, 0x19, 255},
                             band_case{"odd=\"#1A1A1A\"", "", 1, 0x1a, 0},
                             // No band: white inner marks on the white page.
                             band_case{"", "", 1, 255, 255},
                             // The even colour is for back pages only.
                             band_case{"even=\"#303030\"", "-b height", 1, 255, 255},
                             band_case{"even=\"#303030\"", "-b height", 2, 0x30, 0},
                             band_case{"odd=\"#303030\" even=\"#000000\"", "-b height -r yes", 1, 0, 255},
                             band_case{"odd=\"#303030\" even=\"#000000\"", "-b height -r yes", 2, 0x30, 0}));

TEST(BandRun, HasTheColourOfTheDitch) {
  // What follows the sixth digit (an alpha pair, a blank) is ignored.
  for (const char *ditch : {"odd=\"#336699\"", "odd=\"#33669980\"", "odd=\"#336699 \""}) {
    SCOPED_TRACE(ditch);
    probe::temp_dir dir;
    std::string pdf = dir.file("out.pdf");
    probe::command_result result = probe::run_deck_file(write_band_deck(dir, ditch), pdf, "");
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.output.find("hidden-ditch"), std::string::npos) << result.output;
    probe::raster page = probe::render(pdf, 1, 20, true, dir.file(""));
    ASSERT_EQ(page.channels, 3);
    int x = page.width / 2, y = page.height / 2;
    EXPECT_NEAR(page.at(x, y, 0), 0x33, 2);
    EXPECT_NEAR(page.at(x, y, 1), 0x66, 2);
    EXPECT_NEAR(page.at(x, y, 2), 0x99, 2);
    // The band leaves the outer half of the margins white.
    EXPECT_EQ(page.at(2, 2, 0), 255);
  }
}

TEST(BandRun, MalformedColourGivesNoBandAndOneWarning) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result =
      probe::run_deck_file(write_band_deck(dir, "odd=\"#30x030\""), pdf, "-b height");
  ASSERT_EQ(result.status, 0) << result.output;
  probe::raster page = probe::render(pdf, 1, 72, false, dir.file(""));
  EXPECT_EQ(page.at(page.width / 2, page.height / 2), 255);
  const std::string warning = "tq_draw_marks: Invalid hidden-ditch colour '#30x030'";
  size_t first = result.output.find(warning);
  ASSERT_NE(first, std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Invalid hidden-ditch colour", first + warning.size()), std::string::npos)
      << result.output;
}

TEST(DocumentInfo, DefaultTitleNamesTheProgramAndItsHomePage) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck("a4_seven.xml", pdf).status, 0);
  std::string info = probe::run("pdfinfo " + probe::shell_quote(pdf)).output;
  std::string creator = probe::field(info, "Creator");
  EXPECT_EQ(creator, "Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")") << info;
  EXPECT_EQ(probe::field(info, "Title"), "Cards generated using " + creator);
  EXPECT_EQ(probe::field(info, "Subject"), "");
  EXPECT_EQ(probe::field(info, "Author"), "");
}

TEST(DocumentInfo, EveryDeclaredEntryIsWritten) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck("info.xml", pdf).status, 0);
  std::string info = probe::run("pdfinfo -custom " + probe::shell_quote(pdf)).output;
  const std::pair<const char *, const char *> expected[] = {
      {"Author", "Ann Author"}, {"Title", "My Cards"}, {"Subject", "Rules"}, {"Keywords", "k1 k2"},
      {"Copyright", "CC"},      {"Version", "2"},      {"Language", "fr"},   {"Note", "A note"}};
  for (const auto &[key, value] : expected) EXPECT_EQ(probe::field(info, key), value) << key << "\n" << info;
}

TEST(DocumentInfo, CommandLineAuthorAndTitleReplaceTheDecks) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck("info.xml", pdf, "-e 'Bo Writer' -t 'Other title'").status, 0);
  std::string info = probe::run("pdfinfo " + probe::shell_quote(pdf)).output;
  EXPECT_EQ(probe::field(info, "Author"), "Bo Writer");
  EXPECT_EQ(probe::field(info, "Title"), "Other title");
}

struct encryption_case {
  const char *deck;
  const char *options;
  const char *password;  // supplied to qpdf
  const char *revision;  // "R = n" line, or "" when not encrypted
  const char *accepted;  // "user" or "owner"
};

class Encryption : public testing::TestWithParam<encryption_case> {};

TEST_P(Encryption, FollowsVersionAndPasswordRules) {
  const encryption_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  ASSERT_EQ(probe::run_deck(c.deck, pdf, c.options).status, 0);
  std::string shown = probe::run("qpdf --show-encryption --password=" + probe::shell_quote(c.password) + " " +
                                 probe::shell_quote(pdf))
                          .output;
  if (!*c.revision) {
    EXPECT_NE(shown.find("File is not encrypted"), std::string::npos) << shown;
    return;
  }
  EXPECT_NE(shown.find(c.revision), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string("Supplied password is ") + c.accepted + " password"), std::string::npos)
      << shown;
  EXPECT_EQ(
      probe::run("qpdf --check --password=" + probe::shell_quote(c.password) + " " + probe::shell_quote(pdf))
          .status,
      0);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, Encryption,
    testing::Values(
        // PDF 1.3 gives 40-bit RC4 (R2); blanks and braces stay in the password.
        encryption_case{"encrypted.xml", "", "u b{", "R = 2", "user"},
        encryption_case{"encrypted.xml", "", "m a} userpassword x", "R = 2", "owner"},
        encryption_case{"encrypted.xml", "-v 1.4", "u b{", "R = 3", "user"},
        encryption_case{"encrypted.xml", "-v 1.5", "m a} userpassword x", "R = 3", "owner"},
        // The command line may set both passwords ...
        encryption_case{"a4_seven.xml", "-a 'own er' -u 'us}er'", "us}er", "R = 3", "user"},
        // ... but one alone is dropped.
        encryption_case{"a4_seven.xml", "-a owner", "", "", ""},
        encryption_case{"a4_seven.xml", "-u user", "", "", ""},
        // -u alone replaces the user password when the deck has a master one.
        encryption_case{"encrypted.xml", "-u other", "other", "R = 2", "user"}));

TEST(DocumentVersion, HeaderCarriesTheVersionAskedFor) {
  probe::temp_dir dir;
  for (const char *version : {"1.3", "1.4", "1.5"}) {
    std::string pdf = dir.file(std::string("v") + version + ".pdf");
    ASSERT_EQ(probe::run_deck("a4_seven.xml", pdf, std::string("-v ") + version).status, 0);
    EXPECT_EQ(probe::read_file(pdf).substr(0, 8), std::string("%PDF-") + version);
  }
}

TEST(FailedRun, OutputInMissingFolderIsReportedAndExitsWithOne) {
  probe::temp_dir dir;
  std::string pdf = dir.file("missing/out.pdf");
  probe::command_result result = probe::run_deck("a4_seven.xml", pdf);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("[ERR] tq_create_document: Unable to create file '" + pdf + "'"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(FailedRun, DeckWhoseCardsDoNotFitIsSkippedAndOldOutputSurvives) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  {
    std::ofstream old(pdf);
    old << "older file";
  }
  probe::command_result result = probe::run_deck("big_cards.xml", pdf);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("Cards bigger than paper size [line 4]. Deck skipped."), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("No usable deck. Abort."), std::string::npos) << result.output;
  EXPECT_EQ(probe::read_file(pdf), "older file");
}
