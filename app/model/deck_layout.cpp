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
void make_room_for_bleed(tq_deck_lengths *lengths, int line) {
  if (!(points(lengths->bleed) > 0)) return;
  tq_measure twice = {lengths->bleed.unit, 2 * lengths->bleed.value};
  bool space = raise_to(&lengths->space_width, twice);
  space = raise_to(&lengths->space_height, twice) || space;
  if (space) YLOG_SAY(kOpComputeColsRows, kMsgSpaceRaisedForBleed, line);
  bool margin = raise_to(&lengths->margin_width, lengths->bleed);
  margin = raise_to(&lengths->margin_height, lengths->bleed) || margin;
  if (margin) YLOG_SAY(kOpComputeColsRows, kMsgMarginsRaisedForBleed, line);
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
void lay_out_fold(tq_deck_layout *layout, bool across_height) {
  tq_sheet &half = layout->sheet;
  if (across_height) {
    half.height /= 2;
    layout->front.origin = {0, half.height};
    layout->back.mirror = TQ_MIRROR_ROWS;
    layout->fold_from = {0, half.height};
    layout->fold_to = {layout->page_width, half.height};
  } else {
    half.width /= 2;
    layout->back.origin = {half.width, 0};
    layout->fold_from = {half.width, 0};
    layout->fold_to = {half.width, layout->page_height};
  }
}

}  // namespace

void tq_lay_out_deck(const tq_main *main, tq_deck *deck) {
  tq_deck_layout &layout = deck->layout;
  layout = tq_deck_layout{};
  layout.per_card = deck->per_card;
  layout.lengths = given_lengths(deck);
  if (deck->per_card)
    lay_out_one_card(&layout.lengths);
  else
    make_room_for_bleed(&layout.lengths, deck->line);
  const tq_deck_lengths &l = layout.lengths;
  layout.page_width = points(l.paper_width);
  layout.page_height = points(l.paper_height);
  layout.sheet =
      tq_sheet{layout.page_width,    layout.page_height,    points(l.margin_width), points(l.margin_height),
               points(l.card_width), points(l.card_height), points(l.space_width),  points(l.space_height)};
  layout.bleed = points(l.bleed);
  layout.marks = {points(deck->marks.length), points(deck->marks.distance), points(deck->marks.width)};
  layout.front = tq_layout_side{false, TQ_MIRROR_NONE, {0, 0}, false, {0, 0}};
  layout.back = tq_layout_side{true, TQ_MIRROR_COLUMNS, {0, 0}, false, {0, 0}};
  layout.fold = main->back_side == TQ_BACK_FOLD && !deck->per_card;
  bool across_height = layout.page_height >= layout.page_width;
  if (layout.fold) {
    lay_out_fold(&layout, across_height);
  } else if (main->back_side != TQ_BACK_NONE) {
    layout.back_pages = true;
    layout.back.half_turn = main->back_side == TQ_BACK_WIDTH;
    layout.back.offset = {points(main->back_offset_x), points(main->back_offset_y)};
  }
  if (deck->per_card) {
    // The page is made from the card, so it holds exactly one, whatever the
    // rounding of a size taken to points and back would say of it.
    deck->columns = deck->rows = l.card_width.value > 0 && l.card_height.value > 0 ? 1 : 0;
    return;
  }
  count_cols_rows(main->default_unit, l, layout.fold, across_height, deck);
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
