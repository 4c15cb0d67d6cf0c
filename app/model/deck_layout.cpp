// Laying a deck out on its paper: the lengths made room for the bleed (or the
// page made one card), the columns and rows that fit, every length in
// points, the sides of a sheet and the places of its cards.
#include "deck_layout.h"

#include <algorithm>
#include <cmath>

#include "conf.h"
#include "model_messages.h"

#define YLOG_MODULE_NAME "conf"

namespace {

double points(tq_measure m) {
  return tq_measure_convert(m, TQ_POINT);
}

tq_deck_lengths given_lengths(const tq_deck *deck) {
  return tq_deck_lengths{deck->paper_width,   deck->paper_height, deck->margin_width,
                         deck->margin_height, deck->card_width,   deck->card_height,
                         deck->space_width,   deck->space_height, deck->bleed};
}

// `length` raised to at least `minimum`; true when it was raised.
bool raise_to(tq_measure *length, tq_measure minimum) {
  if (!(points(*length) < points(minimum))) return false;
  *length = minimum;
  return true;
}

// Room for the bleed: gaps of at least twice the bleed, so that no card's
// bleed reaches its neighbour's, and margins of at least the bleed, so that
// the outer cards' bleed lies on the paper.
void make_room_for_bleed(tq_deck_lengths *lengths, tq_location place) {
  if (!(points(lengths->bleed) > 0)) return;
  tq_measure twice = {lengths->bleed.unit, 2 * lengths->bleed.value};
  bool space = raise_to(&lengths->space_width, twice);
  space = raise_to(&lengths->space_height, twice) || space;
  if (space) YLOG_SAY(kOpComputeColsRows, kMsgSpaceRaisedForBleed, tq_location_text(place).c_str());
  bool margin = raise_to(&lengths->margin_width, lengths->bleed);
  margin = raise_to(&lengths->margin_height, lengths->bleed) || margin;
  if (margin) YLOG_SAY(kOpComputeColsRows, kMsgMarginsRaisedForBleed, tq_location_text(place).c_str());
}

constexpr double kPointsPerMm = 1 / 0.3528;

// Silhouette: a square mark at the top left and L-shaped marks at the other
// corners, 5 mm long, 1 mm thick, 10 mm inside the edges. Cricut Print Then
// Cut: a frame round an area of at most 6.75 by 9.25 inches.
constexpr tq_registration kSilhouette = {
    "Silhouette", 10 * kPointsPerMm, 5 * kPointsPerMm, 1 * kPointsPerMm, 0, 0, 2 * kPointsPerMm};
constexpr tq_registration kCricut = {"Cricut",  10 * kPointsPerMm, 5 * kPointsPerMm, 1 * kPointsPerMm,
                                     6.75 * 72, 9.25 * 72,         2 * kPointsPerMm};
// What stays clear between a registration mark and the nearest card.
constexpr double kClearance = 3 * kPointsPerMm;

// The strips along the edges of the page that only the registration marks
// may use: to the inner end of Silhouette's corner marks, or to the frame of
// Cricut's area, and a clearance beyond.
tq_point clear_strips(const tq_registration &registration, double page_width, double page_height) {
  tq_box area = tq_registration_area(registration, page_width, page_height);
  if (registration.area_width > 0) return tq_point{area.x + kClearance, area.y + kClearance};
  double strip = registration.inset + registration.length + kClearance;
  return tq_point{strip, strip};
}

// A cutting machine's registration marks: margins that keep the cards (and
// their bleed) out of the marks' clear strips, and gaps of at least what
// the machine needs between two cuts, each raise said with an INFO line.
void keep_clear_of_registration(const tq_registration &registration, tq_deck_lengths *lengths,
                                tq_location place, tq_deck_layout *layout) {
  tq_point strips = clear_strips(registration, points(lengths->paper_width), points(lengths->paper_height));
  layout->clear_width = strips.x;
  layout->clear_height = strips.y;
  double bleed = points(lengths->bleed);
  bool margin = raise_to(&lengths->margin_width, tq_measure{TQ_POINT, strips.x + bleed});
  margin = raise_to(&lengths->margin_height, tq_measure{TQ_POINT, strips.y + bleed}) || margin;
  if (margin)
    YLOG_SAY(kOpComputeColsRows, kMsgMarginsRaisedForMarks, registration.machine,
             tq_location_text(place).c_str());
  tq_measure gap = {TQ_POINT, registration.gap};
  bool space = raise_to(&lengths->space_width, gap);
  space = raise_to(&lengths->space_height, gap) || space;
  if (space)
    YLOG_SAY(kOpComputeColsRows, kMsgSpaceRaisedForMachine, registration.machine,
             tq_location_text(place).c_str());
}

// One card per page: the page is the card with its bleed all round.
void lay_out_one_card(tq_deck_lengths *lengths) {
  tq_measure bleed = {TQ_POINT, points(lengths->bleed)};
  lengths->paper_width = {TQ_POINT, points(lengths->card_width) + 2 * bleed.value};
  lengths->paper_height = {TQ_POINT, points(lengths->card_height) + 2 * bleed.value};
  lengths->margin_width = lengths->margin_height = bleed;
  lengths->space_width = lengths->space_height = tq_measure{TQ_POINT, 0};
}

// Cards per row or per column are capped so that columns times rows, the
// cards of one page, always fits an int32.
constexpr double kMaxCount = 46340;

// The largest count n, not above usable / card, for which n cards and the
// n - 1 gaps between them fit in `usable`. The closed form keeps the search
// short on absurd sizes; the loop then corrects rounding.
int32_t fitting_count(double usable, double card, double space) {
  if (card == 0) return 0;
  double count = std::trunc(usable / card);
  if (card + space > 0) count = std::min(count, std::floor((usable + space) / (card + space)) + 1);
  if (!(count > 0)) return 0;
  int32_t n = static_cast<int32_t>(std::min(count, kMaxCount));
  while (n > 0 && card * n + space * (n - 1) > usable) --n;
  return n;
}

// Columns and rows are counted in the deck's default unit, in which a deck
// usually writes its sizes, so that cards that fit exactly as written fit;
// a fold sheet counts on the half of the paper the fronts take.
void count_cols_rows(tq_unit unit, const tq_deck_lengths &lengths, bool fold, bool across_height,
                     tq_deck *deck) {
  double paper_width = tq_measure_convert(lengths.paper_width, unit);
  double paper_height = tq_measure_convert(lengths.paper_height, unit);
  if (fold && across_height) paper_height /= 2;
  if (fold && !across_height) paper_width /= 2;
  double width = paper_width - 2 * tq_measure_convert(lengths.margin_width, unit);
  double height = paper_height - 2 * tq_measure_convert(lengths.margin_height, unit);
  deck->columns = fitting_count(width, tq_measure_convert(lengths.card_width, unit),
                                tq_measure_convert(lengths.space_width, unit));
  deck->rows = fitting_count(height, tq_measure_convert(lengths.card_height, unit),
                             tq_measure_convert(lengths.space_height, unit));
}

// The fold halves and the line between them: the fronts on the half away
// from the origin, their backs on the other, the line across the longer side.
// Each back stands at the mirror of its front's place across the fold. Folded
// left to right, a back keeps its top beside its front's top; folded top to
// bottom the fold turns it over, so it is drawn turned half a turn, and its
// top lands behind its front's top as on a duplex sheet.
void lay_out_fold(tq_deck_layout *layout, bool across_height) {
  tq_sheet &half = layout->sheet;
  if (across_height) {
    half.height /= 2;
    layout->front.origin = {0, half.height};
    layout->back.mirror = TQ_MIRROR_ROWS;
    layout->back.turn_cards = true;
    layout->fold_from = {0, half.height};
    layout->fold_to = {layout->page_width, half.height};
  } else {
    half.width /= 2;
    layout->back.origin = {half.width, 0};
    layout->fold_from = {half.width, 0};
    layout->fold_to = {half.width, layout->page_height};
  }
}

// Centres the grid of cards on the sheet: what a whole card does not fill
// is shared between the two margins of each direction.
void centre_grid(const tq_deck *deck, tq_sheet *sheet) {
  double grid_width = deck->columns * sheet->card_width + (deck->columns - 1) * sheet->space_width;
  double grid_height = deck->rows * sheet->card_height + (deck->rows - 1) * sheet->space_height;
  sheet->margin_width = (sheet->width - grid_width) / 2;
  sheet->margin_height = (sheet->height - grid_height) / 2;
}

}  // namespace

const tq_registration *tq_registration_of(int32_t style) {
  if (style == TQ_MARKS_SILHOUETTE) return &kSilhouette;
  if (style == TQ_MARKS_CRICUT) return &kCricut;
  return nullptr;
}

tq_box tq_registration_area(const tq_registration &registration, double page_width, double page_height) {
  if (registration.area_width <= 0)
    return tq_box{registration.inset, registration.inset, page_width - 2 * registration.inset,
                  page_height - 2 * registration.inset};
  bool landscape = page_width > page_height;
  double width = landscape ? registration.area_height : registration.area_width;
  double height = landscape ? registration.area_width : registration.area_height;
  width = std::min(width, page_width - 2 * registration.inset);
  height = std::min(height, page_height - 2 * registration.inset);
  return tq_box{(page_width - width) / 2, (page_height - height) / 2, width, height};
}

void tq_lay_out_deck(const tq_main *main, tq_deck *deck) {
  tq_deck_layout &layout = deck->layout;
  layout = tq_deck_layout{};
  layout.per_card = deck->per_card;
  layout.lengths = given_lengths(deck);
  if (deck->per_card)
    lay_out_one_card(&layout.lengths);
  else
    make_room_for_bleed(&layout.lengths, deck->place);
  const tq_registration *registration = tq_registration_of(deck->marks.style);
  if (registration && !deck->per_card)
    keep_clear_of_registration(*registration, &layout.lengths, deck->place, &layout);
  const tq_deck_lengths &l = layout.lengths;
  layout.page_width = points(l.paper_width);
  layout.page_height = points(l.paper_height);
  layout.sheet =
      tq_sheet{layout.page_width,    layout.page_height,    points(l.margin_width), points(l.margin_height),
               points(l.card_width), points(l.card_height), points(l.space_width),  points(l.space_height)};
  layout.bleed = points(l.bleed);
  layout.marks = {points(deck->marks.length), points(deck->marks.distance), points(deck->marks.width)};
  layout.front = tq_layout_side{false, TQ_MIRROR_NONE, {0, 0}, false, {0, 0}, false};
  layout.back = tq_layout_side{true, TQ_MIRROR_COLUMNS, {0, 0}, false, {0, 0}, false};
  layout.fold = main->back_side == TQ_BACK_FOLD && !deck->per_card;
  bool across_height = layout.page_height >= layout.page_width;
  if (layout.fold) {
    lay_out_fold(&layout, across_height);
  } else if (main->back_side != TQ_BACK_NONE) {
    layout.back_pages = true;
    // A page of one card is printed the right way round by the service,
    // whichever way a sheet would turn over: its back is never turned.
    layout.back.half_turn = main->back_side == TQ_BACK_WIDTH && !deck->per_card;
    layout.back.offset = {points(main->back_offset_x), points(main->back_offset_y)};
  }
  if (deck->per_card) {
    // The page is made from the card, so it holds exactly one, whatever the
    // rounding of a size taken to points and back would say of it.
    deck->columns = deck->rows = l.card_width.value > 0 && l.card_height.value > 0 ? 1 : 0;
    return;
  }
  count_cols_rows(main->default_unit, l, layout.fold, across_height, deck);
  if (deck->centred && deck->columns > 0 && deck->rows > 0) centre_grid(deck, &layout.sheet);
}

tq_point tq_card_place(const tq_deck *deck, const tq_layout_side &side, int index) {
  const tq_sheet &sheet = deck->layout.sheet;
  int col = index % deck->columns;
  int row_from_bottom = deck->rows - 1 - index / deck->columns;
  double y = sheet.margin_height + row_from_bottom * (sheet.card_height + sheet.space_height);
  if (side.mirror == TQ_MIRROR_ROWS) y = sheet.height - y - sheet.card_height;
  if (side.mirror == TQ_MIRROR_COLUMNS) {
    double x = sheet.width - sheet.margin_width - (col + 1) * sheet.card_width - col * sheet.space_width;
    return tq_point{x, y};
  }
  return tq_point{sheet.margin_width + col * (sheet.card_width + sheet.space_width), y};
}

tq_box tq_card_box_on_page(const tq_deck *deck, const tq_layout_side &side, int index) {
  const tq_deck_layout &layout = deck->layout;
  tq_point place = tq_card_place(deck, side, index);
  tq_box box = {side.origin.x + place.x, side.origin.y + place.y, layout.sheet.card_width,
                layout.sheet.card_height};
  if (side.half_turn) {
    box.x = layout.page_width - box.x - box.width;
    box.y = layout.page_height - box.y - box.height;
  }
  box.x += side.offset.x;
  box.y += side.offset.y;
  return box;
}
