// Reading one `deck` element: paper, margins, band colours, card size, gaps
// and the card nodes.
#pragma once

#include <memory>

#include "model/model.h"

// True for a `card` element of a deck at the top of its file: the elements
// whose content can stay in the file until their sheet is drawn. Nothing
// reads what a card holds before that.
bool tq_is_deck_card(const ydom_node_t *element);

// A new deck record read from `element`.
std::unique_ptr<tq_deck> tq_read_deck(tq_main *main, ydom_node_t *element);

// Replaces every `cards` node in the decks' card lists by the cards of its
// data rows (see data/data.h). Decks without one are left as they are.
void tq_expand_data_cards(tq_main *main);
