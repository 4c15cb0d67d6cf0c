// Laying out every deck of a run and dropping those that cannot be printed.
#include "cols_rows.h"

#include <cmath>
#include <memory>
#include <vector>

#include "model_messages.h"

#define YLOG_MODULE_NAME "conf"

namespace {

// The largest page side PDF allows at user unit 1: 200 inches, in points.
constexpr double kLargestPageSide = 14400;

// True when the paper, the margins, the gaps and the card size are finite
// numbers within the largest page side: anything else cannot be a PDF page,
// and its arithmetic could end the whole document.
bool has_usable_geometry(const tq_deck_layout &layout) {
  const tq_sheet &s = layout.sheet;
  const double lengths[] = {layout.page_width, layout.page_height, s.margin_width, s.margin_height,
                            s.card_width,      s.card_height,      s.space_width,  s.space_height};
  for (double points : lengths)
    if (!std::isfinite(points) || std::fabs(points) > kLargestPageSide) return false;
  return true;
}

// True when the deck can be printed; otherwise says why.
bool is_usable(const tq_deck *deck) {
  if (deck->cards.empty()) {
    YLOG_SAY(kOpComputeColsRows, kMsgNoCardInDeck, tq_location_text(deck->place).c_str());
    return false;
  }
  if (!has_usable_geometry(deck->layout)) {
    YLOG_SAY(kOpComputeColsRows, kMsgGeometryNotFinite, tq_location_text(deck->place).c_str());
    return false;
  }
  if (deck->columns <= 0 || deck->rows <= 0) {
    const tq_registration *registration = tq_registration_of(deck->marks.style);
    if (registration && !deck->per_card)
      YLOG_SAY(kOpComputeColsRows, kMsgCardsOutsideMachineArea, registration->machine,
               tq_location_text(deck->place).c_str());
    else
      YLOG_SAY(kOpComputeColsRows, kMsgCardsBiggerThanPaper, tq_location_text(deck->place).c_str());
    return false;
  }
  return true;
}

}  // namespace

bool tq_compute_cols_rows(tq_main *main) {
  std::vector<std::unique_ptr<tq_deck>> &decks = main->decks;
  for (auto deck = decks.begin(); deck != decks.end();) {
    tq_lay_out_deck(main, deck->get());
    if (is_usable(deck->get()))
      ++deck;
    else
      deck = decks.erase(deck);
  }
  if (!decks.empty()) return true;
  YLOG_SAY(kOpComputeColsRows, kMsgNoUsableDeck);
  return false;
}
