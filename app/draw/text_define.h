// Text definitions and text areas: a `text-define` element records running
// text under an id as blocks of styled pieces; `text-area` elements lay that
// text into rectangles word by word, consuming it, so that the next area
// with the same id continues where the previous one stopped. The drawers
// tq_put_text_define and tq_put_text_area are declared in drawers.h.
#pragma once

#include "model/model.h"

// Lays the definition's text out in the rectangle (x, y, width, height), in
// points in the current coordinate system, from the top down, removing what
// it writes.
void tq_write_words_in_area(tq_main *main, tq_text_def *def, tq_measure x, tq_measure y, tq_measure width,
                            tq_measure height);
