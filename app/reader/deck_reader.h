// Reading one `deck` element: paper, margins, band colours, card size, gaps
// and the card nodes.
#pragma once

#include "model/model.h"

// A new deck record read from `element`, or null when out of memory.
tq_deck *tq_read_deck(tq_main *main, ydom_node_t *element);

// Replaces every `cards` node in the decks' card lists by the cards of its
// data rows (see data/data.h). Decks without one are left as they are.
void tq_expand_data_cards(tq_main *main);
