// The table of named paper sizes (portrait), shared by the deck reader, the
// command line and the expression constants.
#pragma once

#include "measure.h"

enum { TQ_PAPER_COUNT = 94 };

// Paper code (0 to 93) of a name compared without regard to case; unknown or
// empty names give 0 (a4) after a warning.
int tq_get_paper(const char *name);
tq_measure tq_paper_width(int code);
tq_measure tq_paper_height(int code);
// Name of a paper code as written in the table, or null outside 0 to 93.
const char *tq_paper_name(int code);
