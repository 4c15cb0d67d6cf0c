// Drawing one card: the templates it names, then its own elements, each
// handed to the drawer of its element kind.
#pragma once

#include "elements.h"
#include "model/model.h"

// Front side at the card origin (x, y), in points. Templates named by the
// card's `template` list are drawn first, each under its own templates, then
// the card's elements. A template that is already being walked for this card
// is not entered again (a warning names it).
void tq_process_card(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y);

// Back side: the direct elements of the templates whose id equals the card's
// `back` attribute.
void tq_process_card_back(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x, tq_measure y);

// Chooses the drawer of a card element by its name (tq_card_drawer when
// cards are drawn into the document); null passes the element over.
using tq_drawer_lookup = tq_drawer_fn (*)(const char *name);

// The same two walks with the drawers that `drawers` chooses.
void tq_walk_card(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, ydom_node_t *card, tq_measure x,
                  tq_measure y);
void tq_walk_card_back(tq_drawer_lookup drawers, tq_main *main, tq_deck *deck, ydom_node_t *card,
                       tq_measure x, tq_measure y);
