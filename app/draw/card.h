// Drawing one card: the templates it names, then its own elements, each
// handed to the drawer of its element name.
#pragma once

#include "drawers.h"
#include "model/model.h"

// Front side at the card origin (x, y), in points. Templates named by the
// card's `template` list are drawn first, each under its own templates, then
// the card's elements. A template that is already being walked for this card
// is not entered again (a warning names it). Returns 1.
int tq_process_card(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y);

// Back side: the direct elements of the templates whose id equals the card's
// `back` attribute. Returns 1.
int tq_process_card_back(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y);

// The same two walks with the drawers of `table`.
int tq_walk_card(const tq_drawer_table *table, tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x,
                 tq_measure y);
int tq_walk_card_back(const tq_drawer_table *table, tq_main *main, tq_deck *deck, ydom_node_t *card,
                      tq_measure x, tq_measure y);
