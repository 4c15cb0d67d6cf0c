// How many cards of each deck fit across and down one sheet, and where.
#pragma once

#include "conf.h"

// Lays out every deck (tq_lay_out_deck) and drops, with a warning, the decks
// without cards and those whose cards do not fit. True when at least one
// deck remains.
bool tq_compute_cols_rows(tq_main *main);
