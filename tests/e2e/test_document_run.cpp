// Whole runs that check the document and its imposition: pages, sizes and
// boxes, cut marks and band, information entries, encryption and the exit
// status of runs that write no PDF.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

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
  probe::rgb band;      // colour at the centre of the page (white: no band)
  int mark_grey;        // grey of the inner mark over the band
  const char *warning;  // logged once, or null: nothing about the band
};

class Band : public testing::TestWithParam<band_case> {};

// The inner mark of the column edge next to the left margin (front pages) or
// the right one (mirrored back pages) is looked for just above the outer one,
// between half and two thirds of the bottom margin: it is the pixel there
// that differs most from the band.
TEST_P(Band, FillsTheCardAreaAndKeepsInnerMarksVisible) {
  const band_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck_file(write_band_deck(dir, c.ditch), pdf, c.options);
  ASSERT_EQ(result.status, 0) << result.output;
  probe::raster page = probe::render(pdf, c.page, 72, true, dir.file(""));
  ASSERT_GT(page.height, 800);
  ASSERT_EQ(page.channels, 3);
  auto colour = [&](int x, int y) {
    return probe::rgb{page.at(x, y, 0), page.at(x, y, 1), page.at(x, y, 2)};
  };
  auto distance = [&](probe::rgb a) {
    return std::abs(a.r - c.band.r) + std::abs(a.g - c.band.g) + std::abs(a.b - c.band.b);
  };
  EXPECT_TRUE(probe::near(colour(page.width / 2, page.height / 2), c.band, 0))
      << colour(page.width / 2, page.height / 2);
  // The band leaves the outer half of the margins white.
  EXPECT_TRUE(probe::near(colour(2, 2), probe::kWhite, 0)) << colour(2, 2);
  int row = page.height - static_cast<int>(mm(15) * 7 / 12);  // between MH/2 and 2MH/3
  probe::rgb mark = c.band;
  for (int column : {static_cast<int>(mm(15)), static_cast<int>(kA4Width - mm(15))})
    for (int x = column - 2; x <= column + 2; ++x)
      if (distance(colour(x, row)) > distance(mark)) mark = colour(x, row);
  EXPECT_TRUE(probe::near(mark, probe::rgb{c.mark_grey, c.mark_grey, c.mark_grey}, 0)) << mark;
  size_t first = c.warning ? result.output.find(c.warning) : std::string::npos;
  if (c.warning) {
    ASSERT_NE(first, std::string::npos) << result.output;
  }
  // No other line about the band.
  EXPECT_EQ(result.output.find("hidden-ditch", c.warning ? first + strlen(c.warning) : 0), std::string::npos)
      << result.output;
}

constexpr probe::rgb grey(int level) {
  return {level, level, level};
}

INSTANTIATE_TEST_SUITE_P(
    Colours, Band,
    testing::Values(
        // Luminance 0.188: black inner marks; luminance 0: white ones.
        band_case{"odd=\"#303030\"", "", 1, grey(0x30), 0, nullptr},
        band_case{"odd=\"#000000\"", "", 1, grey(0), 255, nullptr},
        // Luminance 0.098 is below the 0.1 threshold, 0.102 above it.
        band_case{"odd=\"#191919\"", "", 1, grey(0x19), 255, nullptr},
        band_case{"odd=\"#1A1A1A\"", "", 1, grey(0x1a), 0, nullptr},
        // The band has the ditch's colour; what follows the sixth digit (an
        // alpha pair, a blank) is ignored.
        band_case{"odd=\"#336699\"", "", 1, {0x33, 0x66, 0x99}, 0, nullptr},
        band_case{"odd=\"#33669980\"", "", 1, {0x33, 0x66, 0x99}, 0, nullptr},
        band_case{"odd=\"#336699 \"", "", 1, {0x33, 0x66, 0x99}, 0, nullptr},
        // No band: white inner marks on the white page.
        band_case{"", "", 1, grey(255), 255, nullptr},
        // A malformed colour gives no band and one warning.
        band_case{"odd=\"#30x030\"", "-b height", 1, grey(255), 255,
                  "tq_draw_marks: Invalid hidden-ditch colour '#30x030'"},
        // The even colour is for back pages only.
        band_case{"even=\"#303030\"", "-b height", 1, grey(255), 255, nullptr},
        band_case{"even=\"#303030\"", "-b height", 2, grey(0x30), 0, nullptr},
        band_case{"odd=\"#303030\" even=\"#000000\"", "-b height -r yes", 1, grey(0), 255, nullptr},
        band_case{"odd=\"#303030\" even=\"#000000\"", "-b height -r yes", 2, grey(0x30), 0, nullptr}));

#define kCreator "Brunhaven Tavro-Quenel (" TQ_HOME_PAGE ")"

struct info_case {
  const char *name;
  const char *deck;
  const char *options;
  std::vector<std::pair<const char *, const char *>> entries;  // as pdfinfo -custom shows them
};

TEST(DocumentInfo, EntriesComeFromTheDeckTheCommandLineOrTheDefaults) {
  const info_case cases[] = {
      // The default title names the program and its home page.
      {"defaults",
       "a4_seven.xml",
       "",
       {{"Creator", kCreator},
        {"Title", "Cards generated using " kCreator},
        {"Subject", ""},
        {"Author", ""}}},
      {"declared",
       "info.xml",
       "",
       {{"Author", "Ann Author"},
        {"Title", "My Cards"},
        {"Subject", "Rules"},
        {"Keywords", "k1 k2"},
        {"Copyright", "CC"},
        {"Version", "2"},
        {"Language", "fr"},
        {"Note", "A note"}}},
      // The command line's author and title replace the deck's.
      {"command line",
       "info.xml",
       "-e 'Bo Writer' -t 'Other title'",
       {{"Author", "Bo Writer"}, {"Title", "Other title"}, {"Subject", "Rules"}}},
  };
  for (const info_case &c : cases) {
    SCOPED_TRACE(c.name);
    probe::temp_dir dir;
    std::string pdf = dir.file("out.pdf");
    ASSERT_EQ(probe::run_deck(c.deck, pdf, c.options).status, 0);
    std::string info = probe::run("pdfinfo -custom " + probe::shell_quote(pdf)).output;
    for (const auto &[key, value] : c.entries)
      EXPECT_EQ(probe::field(info, key), value) << key << "\n" << info;
  }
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

struct failed_run_case {
  const char *name;
  std::string deck;
  std::string output;
  std::string options;
  std::vector<std::string> messages;
};

// A run that writes no PDF exits with 1 and says why; an older file at the
// output path is left as it was, and nothing else is written.
TEST(FailedRun, ExitsWithOneSaysWhyAndLeavesTheOutputAlone) {
  probe::temp_dir dir;
  const std::string older = dir.file("out.pdf");
  const failed_run_case cases[] = {
      {"output in a missing folder",
       probe::fixture("document/a4_seven.xml"),
       dir.file("missing/out.pdf"),
       "",
       {"[ERR] tq_create_document: Unable to create file '" + dir.file("missing/out.pdf") + "'"}},
      {"cards that do not fit",
       probe::fixture("document/big_cards.xml"),
       older,
       "",
       {"Cards bigger than paper size [line 4]. Deck skipped.", "No usable deck. Abort."}},
      {"unreadable input",
       dir.file("absent.xml"),
       older,
       "",
       {"[ERR] tq_input_is_readable: Cannot read '" + dir.file("absent.xml") + "': No such file or directory"}},
      {"missing password file",
       probe::fixture("cli/warning.xml"),
       older,
       "--user-password-file " + probe::shell_quote(dir.file("none")),
       {"Unable to read password file '" + dir.file("none") + "'"}},
  };
  for (const failed_run_case &c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(older) << "older file";
    probe::command_result result = probe::run_deck_file(c.deck, c.output, c.options);
    EXPECT_EQ(result.status, 1);
    for (const std::string &message : c.messages)
      EXPECT_NE(result.output.find(message), std::string::npos) << message << "\n" << result.output;
    EXPECT_EQ(probe::read_file(older), "older file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.pdf"});
  }
}
