// Following a document as it is drawn: the page and the card being drawn out
// of the totals, handed to a listener the caller chooses. The document only
// counts; how the position is shown (or not) is the listener's business.
#pragma once

#include <cstdint>

#include "model/model.h"

struct tq_progress {
  // Called whenever a page begins or a card is about to be drawn; null for
  // none. Called often: a listener that shows something limits itself.
  void (*update)(const tq_progress &progress, void *context);
  void *context;
  int64_t page;   // the page being drawn, from 1; 0 before the first
  int64_t pages;  // the pages of the whole document
  int64_t card;   // the card being drawn, from 1, counted over every deck drawn
  int64_t cards;  // the cards of every deck drawn
  // Set by the counting: the deck of the last card and the cards before it.
  const tq_deck *deck;
  int64_t cards_before;
};

// Counts the pages and cards the document will have, from the decks' layout
// and the card selection, and starts at page 0. Nothing without a listener
// on `main->progress`.
void tq_progress_start(tq_main *main);
// A page begins.
void tq_progress_page(tq_main *main);
// Card `index` (from 0) of `deck` is about to be drawn.
void tq_progress_card(tq_main *main, const tq_deck *deck, int64_t index);
