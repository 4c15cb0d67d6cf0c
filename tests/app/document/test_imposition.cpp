// The pure parts of imposition and document set-up: band colour, the inner
// marks' colour rule, mark positions, card places and the document options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/imposition.h"
#include "pdf_probe.h"
#include "pdflib.h"
#include "ymalloc.h"

namespace {

double mm(double millimetres) {
  return millimetres / 0.3528;
}

// A deck of 63 x 88 mm cards on a4 with 15 mm margins and gaps of `space`
// mm, laid out for the back side `back_side`.
std::unique_ptr<tq_deck> a4_deck(double space, int32_t back_side) {
  tq_main model = {};
  model.default_unit = TQ_MILLIMETER;
  model.back_side = back_side;
  auto deck = std::make_unique<tq_deck>();
  deck->paper_width = {TQ_MILLIMETER, 210};
  deck->paper_height = {TQ_MILLIMETER, 297};
  deck->margin_width = deck->margin_height = {TQ_MILLIMETER, 15};
  deck->card_width = {TQ_MILLIMETER, 63};
  deck->card_height = {TQ_MILLIMETER, 88};
  deck->space_width = deck->space_height = {TQ_MILLIMETER, space};
  tq_lay_out_deck(&model, deck.get());
  return deck;
}

void expect_mm(const std::vector<double> &points, const std::vector<double> &millimetres) {
  ASSERT_EQ(points.size(), millimetres.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i], mm(millimetres[i]), 1e-9) << i;
}

}  // namespace

TEST(BandColour, AHashAndSixHexDigitsAreAColourWhateverFollows) {
  struct {
    const char *text;
    bool valid;
    double red, green, blue;
  } cases[] = {
      {"#000000", true, 0, 0, 0},        {"#ffFFff", true, 1, 1, 1},   {"#336699", true, 0.2, 0.4, 0.6},
      {"#3366990", true, 0.2, 0.4, 0.6}, {"#ff000080", true, 1, 0, 0}, {"#ff0000 ", true, 1, 0, 0},
      {"336699", false, 0, 0, 0},        {"#33669", false, 0, 0, 0},   {"#33669g", false, 0, 0, 0},
      {"# 36699", false, 0, 0, 0},       {"", false, 0, 0, 0},         {"#", false, 0, 0, 0},
      {"#0x3366", false, 0, 0, 0},       {"#ff00", false, 0, 0, 0},
  };
  for (const auto &c : cases) {
    tq_rgb colour = {-1, -1, -1};
    ASSERT_EQ(tq_parse_band_color(c.text, &colour), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_NEAR(colour.red, c.red, 1e-9) << c.text;
    EXPECT_NEAR(colour.green, c.green, 1e-9) << c.text;
    EXPECT_NEAR(colour.blue, c.blue, 1e-9) << c.text;
  }
  EXPECT_FALSE(tq_parse_band_color(nullptr, nullptr));
}

TEST(BandColour, InnerMarksTurnBlackFromLuminanceOneTenth) {
  struct {
    const char *text;
    bool black;
  } cases[] = {{"#000000", false}, {"#191919", false}, {"#1a1a1a", true},  {"#303030", true},
               {"#ff0000", true},  {"#0000ff", true},  {"#00003a", false}, {"#ffffff", true}};
  for (const auto &c : cases) {
    tq_rgb colour;
    ASSERT_TRUE(tq_parse_band_color(c.text, &colour));
    EXPECT_EQ(tq_inner_marks_are_black(tq_luminance(colour)), c.black) << c.text;
  }
  EXPECT_NEAR(tq_luminance(tq_rgb{1, 0, 0}), 0.299, 1e-12);
  EXPECT_NEAR(tq_luminance(tq_rgb{0, 1, 0}), 0.587, 1e-12);
  EXPECT_NEAR(tq_luminance(tq_rgb{0, 0, 1}), 0.114, 1e-12);
}

struct place_mm {
  int index;
  double x, y;  // lower-left corner of the card's place
};

// One sheet of 63 x 88 mm cards on a4 with 15 mm margins, laid out: its
// columns and rows, the cut marks and the places of some of its cards, for
// fronts, mirrored backs and the backs of a fold sheet, with and without
// gaps.
struct sheet_case {
  const char *name;
  double space_mm;
  int32_t back_side;
  bool back;  // the back side's places, else the front's
  int columns, rows;
  std::vector<double> column_marks_mm;  // x of the vertical marks
  std::vector<double> row_marks_mm;     // y of the horizontal marks, before any mirroring
  std::vector<place_mm> places;
};

TEST(SheetGeometry, CutMarksAndCardPlacesFollowTheGapsAndTheMirror) {
  // clang-format off
  const sheet_case cases[] = {
      // Without gaps neighbours share an edge and its mark; fronts fill rows
      // from the top left.
      {"front", 0, TQ_BACK_NONE, false, 2, 3, {15, 78, 141}, {15, 103, 191, 279},
       {{0, 15, 191}, {1, 78, 191}, {2, 15, 103}, {5, 78, 15}}},
      // Backs mirror the columns about the centre of the page.
      {"back", 0, TQ_BACK_HEIGHT, true, 2, 3, {195, 132, 69}, {15, 103, 191, 279},
       {{0, 132, 191}, {1, 69, 191}, {5, 69, 15}}},
      // A sheet folded top to bottom holds one row a side on a half 148.5 mm
      // high; its backs mirror the rows within their half.
      {"folded back", 0, TQ_BACK_FOLD, true, 2, 1, {15, 78, 141}, {15, 103},
       {{0, 15, 45.5}, {1, 78, 45.5}}},
      // With gaps every card edge has its own mark, and the second column and
      // the upper row move by one gap.
      {"front with gaps", 5, TQ_BACK_NONE, false, 2, 2, {15, 78, 83, 146}, {15, 103, 108, 196},
       {{0, 15, 108}, {1, 83, 108}, {2, 15, 15}, {3, 83, 15}}},
      {"back with gaps", 5, TQ_BACK_WIDTH, true, 2, 2, {195, 132, 127, 64}, {15, 103, 108, 196},
       {{0, 132, 108}, {1, 64, 108}, {3, 64, 15}}},
  };
  // clang-format on
  for (const sheet_case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<tq_deck> owned = a4_deck(c.space_mm, c.back_side);
    const tq_deck &deck = *owned;
    ASSERT_EQ(deck.columns, c.columns);
    ASSERT_EQ(deck.rows, c.rows);
    const tq_layout_side &side = c.back ? deck.layout.back : deck.layout.front;
    expect_mm(tq_column_mark_positions(deck.layout.sheet, deck.columns, side.mirror == TQ_MIRROR_COLUMNS),
              c.column_marks_mm);
    expect_mm(tq_row_mark_positions(deck.layout.sheet, deck.rows), c.row_marks_mm);
    for (const place_mm &p : c.places) {
      tq_point place = tq_card_place(&deck, side, p.index);
      EXPECT_NEAR(place.x, mm(p.x), 1e-9) << "card " << p.index;
      EXPECT_NEAR(place.y, mm(p.y), 1e-9) << "card " << p.index;
    }
  }
}

// Every document asks viewers to print at actual size.
#define kPrintAtSize " viewerpreferences {printscaling None}"

TEST(DocumentOptions, PasswordsOnlyInPairsAndEachOneOptionValue) {
  tq_main *model = new tq_main();
  struct {
    int32_t compatibility;
    char *master;
    char *user;
    const char *expected;
  } cases[] = {
      {TQ_PDF_13, nullptr, nullptr, "compatibility 1.3" kPrintAtSize},
      {TQ_PDF_14, nullptr, nullptr, "compatibility 1.4" kPrintAtSize},
      {TQ_PDF_15, const_cast<char *>("m"), nullptr, "compatibility 1.5" kPrintAtSize},
      {TQ_PDF_15, nullptr, const_cast<char *>("u"), "compatibility 1.5" kPrintAtSize},
      {TQ_PDF_15, const_cast<char *>("m"), const_cast<char *>("u"),
       "compatibility 1.5 masterpassword {m} userpassword {u}" kPrintAtSize},
      // A blank or brace in a password cannot end its value or add an option.
      {TQ_PDF_14, const_cast<char *>("a} userpassword {x"), const_cast<char *>("b\\"),
       "compatibility 1.4 masterpassword {a\\} userpassword \\{x} userpassword {b\\\\}" kPrintAtSize},
  };
  for (const auto &c : cases) {
    model->compatibility = c.compatibility;
    model->master_password = tq_optional_text_of(c.master);
    model->user_password = tq_optional_text_of(c.user);
    EXPECT_EQ(tq_document_options(model), c.expected);
  }
  tq_free_main(model);
}

// Page boxes are written with the PDF layer's own numbers, so a page of any
// finite size opens, however long its numbers are when written out.
TEST(PageBoxes, APaperOfTenToTheThirtySevenMillimetresOpensItsPage) {
  probe::temp_dir dir;
  ASSERT_FALSE(dir.path().empty());
  tq_main model = {};
  tq_deck deck = {};
  deck.paper_width = tq_measure{TQ_MILLIMETER, 1e37};
  deck.paper_height = tq_measure{TQ_MILLIMETER, 297};
  tq_lay_out_deck(&model, &deck);
  model.pdf = PDF_new();
  ASSERT_NE(model.pdf, nullptr);
  std::string file = dir.file("wide.pdf");
  ASSERT_EQ(PDF_begin_document(model.pdf, file.c_str(), 0, ""), 1);
  EXPECT_NO_THROW({
    tq_begin_page(&model, &deck);
    PDF_end_page_ext(model.pdf, "");
    PDF_end_document(model.pdf, "");
  }) << PDF_get_errmsg(model.pdf);
  PDF_delete(model.pdf);
  std::string boxes = probe::run("pdfinfo -box " + probe::shell_quote(file)).output;
  EXPECT_NE(boxes.find("TrimBox:"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("841.84"), std::string::npos) << boxes;
}
