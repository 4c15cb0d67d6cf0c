// Counting the pages and cards of a document for its listener.
#include "progress.h"

#include "imposition.h"

namespace {

void notify(const tq_progress_listener &listener) {
  if (listener.update) listener.update(listener.position, listener.context);
}

// The cards of the decks drawn before `deck`; decks that give no page (cards
// bigger than the paper) are not drawn and count for nothing.
int64_t cards_before(const tq_main *main, const tq_deck *deck) {
  int64_t cards = 0;
  for (const std::unique_ptr<tq_deck> &other : main->decks) {
    if (other.get() == deck) break;
    if (tq_deck_page_count(main, other.get()) > 0) cards += static_cast<int64_t>(other->cards.size());
  }
  return cards;
}

}  // namespace

void tq_progress_start(tq_main *main) {
  tq_progress_listener *listener = main->progress;
  if (!listener) return;
  tq_progress_position &position = listener->position;
  position = {};
  listener->deck = nullptr;
  listener->cards_before = 0;
  for (const std::unique_ptr<tq_deck> &deck : main->decks) {
    int64_t pages = tq_deck_page_count(main, deck.get());
    position.pages += pages;
    if (pages > 0) position.cards += static_cast<int64_t>(deck->cards.size());
  }
}

void tq_progress_page(tq_main *main) {
  if (!main->progress) return;
  ++main->progress->position.page;
  notify(*main->progress);
}

void tq_progress_card(tq_main *main, const tq_deck *deck, int64_t index) {
  tq_progress_listener *listener = main->progress;
  if (!listener) return;
  if (deck != listener->deck) {
    listener->deck = deck;
    listener->cards_before = cards_before(main, deck);
  }
  listener->position.card = listener->cards_before + index + 1;
  notify(*listener);
}

void tq_progress_face_drawn(tq_main *main, const tq_deck *deck, int64_t index, bool back) {
  tq_progress_listener *listener = main->progress;
  if (listener && listener->face_drawn) listener->face_drawn(main, deck, index, back, listener->face_context);
}
