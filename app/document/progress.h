// Following a document as it is drawn: the page and the card being drawn out
// of the totals, handed to the listener of the model (tq_progress_listener).
// The document only counts; how the position is shown (or not) is the
// listener's business.
#pragma once

#include <cstdint>

#include "model/model.h"

// Counts the pages and cards the document will have, from the decks' layout
// and the card selection, and starts at page 0. Nothing without a listener
// on `main->progress`.
void tq_progress_start(tq_main *main);
// A page begins.
void tq_progress_page(tq_main *main);
// Card `index` (from 0) of `deck` is about to be drawn.
void tq_progress_card(tq_main *main, const tq_deck *deck, int64_t index);
// Face `back` of card `index` (from 0) of `deck` has been drawn.
void tq_progress_face_drawn(tq_main *main, const tq_deck *deck, int64_t index, bool back);
