// How many cards of each deck fit across and down one sheet.
#pragma once

#include "conf.h"

// Sets `columns` and `rows` of every deck and drops, with a warning, the
// decks without cards and those whose cards do not fit. Returns 1 when at
// least one deck remains, -2 otherwise.
int tq_compute_cols_rows(tq_main *main);
