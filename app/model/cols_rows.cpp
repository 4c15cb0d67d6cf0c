#include "cols_rows.h"

#include <algorithm>
#include <cmath>

#include "ylog.h"

#define YLOG_MODULE_NAME "conf"

namespace {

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

double points(tq_measure m) {
  return tq_measure_convert(m, TQ_POINT);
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
void make_room_for_bleed(tq_deck *deck) {
  if (!(points(deck->bleed) > 0)) return;
  tq_measure twice = {deck->bleed.unit, 2 * deck->bleed.value};
  bool space = raise_to(&deck->space_width, twice);
  space = raise_to(&deck->space_height, twice) || space;
  if (space) YLOG_AS("tq_compute_cols_rows", INFO, "Space raised to twice the bleed [line %d].", deck->line);
  bool margin = raise_to(&deck->margin_width, deck->bleed);
  margin = raise_to(&deck->margin_height, deck->bleed) || margin;
  if (margin)
    YLOG_AS("tq_compute_cols_rows", INFO, "Margins raised to hold the bleed [line %d].", deck->line);
}

// One card per page: the page is the card with its bleed all round.
void lay_out_one_card(tq_deck *deck) {
  tq_measure bleed = {TQ_POINT, points(deck->bleed)};
  deck->paper_width = {TQ_POINT, points(deck->card_width) + 2 * bleed.value};
  deck->paper_height = {TQ_POINT, points(deck->card_height) + 2 * bleed.value};
  deck->margin_width = deck->margin_height = bleed;
  deck->space_width = deck->space_height = tq_measure{TQ_POINT, 0};
}

void count_cols_rows(const tq_main *main, tq_deck *deck) {
  tq_unit unit = main->default_unit;
  if (deck->per_card)
    lay_out_one_card(deck);
  else
    make_room_for_bleed(deck);
  double paper_width = tq_measure_convert(deck->paper_width, unit);
  double paper_height = tq_measure_convert(deck->paper_height, unit);
  // A fold sheet holds the cards of one side on the half beyond the fold,
  // which runs across the paper's longer side.
  if (main->back_side == TQ_BACK_FOLD && !deck->per_card) {
    if (paper_height >= paper_width)
      paper_height /= 2;
    else
      paper_width /= 2;
  }
  double width = paper_width - 2 * tq_measure_convert(deck->margin_width, unit);
  double height = paper_height - 2 * tq_measure_convert(deck->margin_height, unit);
  deck->columns = fitting_count(width, tq_measure_convert(deck->card_width, unit),
                                tq_measure_convert(deck->space_width, unit));
  deck->rows = fitting_count(height, tq_measure_convert(deck->card_height, unit),
                             tq_measure_convert(deck->space_height, unit));
}

// The largest page side PDF allows at user unit 1: 200 inches, in points.
constexpr double kLargestPageSide = 14400;

// True when the paper, the margins, the gaps and the card size are finite
// numbers within the largest page side: anything else cannot be a PDF page,
// and its arithmetic could end the whole document.
bool has_usable_geometry(const tq_deck *deck) {
  const tq_measure lengths[] = {deck->paper_width,   deck->paper_height, deck->margin_width,
                                deck->margin_height, deck->card_width,   deck->card_height,
                                deck->space_width,   deck->space_height};
  for (const tq_measure &length : lengths) {
    double points = tq_measure_convert(length, TQ_POINT);
    if (!std::isfinite(points) || std::fabs(points) > kLargestPageSide) return false;
  }
  return true;
}

// True when the deck can be printed; otherwise says why.
bool is_usable(const tq_deck *deck) {
  if (yvect_count(deck->cards) == 0) {
    YLOG_AS("tq_compute_cols_rows", WARN, "No card in deck [line %d]. Deck skipped.", deck->line);
    return false;
  }
  if (!has_usable_geometry(deck)) {
    YLOG_AS("tq_compute_cols_rows", WARN,
            "Paper, margins, gaps or cards not finite or beyond 200 inches [line %d]. Deck skipped.",
            deck->line);
    return false;
  }
  if (deck->columns <= 0 || deck->rows <= 0) {
    YLOG_AS("tq_compute_cols_rows", WARN, "Cards bigger than paper size [line %d]. Deck skipped.",
            deck->line);
    return false;
  }
  return true;
}

}  // namespace

int tq_compute_cols_rows(tq_main *main) {
  uint32_t i = 0;
  while (i < yvect_count(main->decks)) {
    tq_deck *deck = static_cast<tq_deck *>(main->decks[i]);
    count_cols_rows(main, deck);
    if (is_usable(deck)) {
      ++i;
      continue;
    }
    yvect_remove_at(main->decks, i);
    tq_free_deck(deck);
  }
  if (yvect_count(main->decks) == 0) {
    YLOG(ERR, "No usable deck. Abort.");
    return -2;
  }
  return 1;
}
