// The cut file of a cutting machine: every card's outline on each front page.
#pragma once

#include "model/model.h"

// True when `path` ends in .svg or .dxf (any case), the kinds of cut file
// the program writes.
bool tq_cut_file_kind_is_known(const char *path);

// Writes the outline of every drawn card on each front page of the laid-out
// decks to `path`, SVG or DXF by its ending: a rectangle with the deck's
// corner radius, in millimetres in the page's own frame, one group (SVG) or
// layer (DXF) per front page named after its page number. Gaps between cards
// too narrow for a clean cut are said with an INFO line per deck. False,
// after an ERR line, when the kind is unknown or the file cannot be written.
bool tq_write_cut_file(const tq_main *main, const char *path);
