// The `text` element: a piece of text written into a rectangle of a card.
// Its drawer, tq_put_text, is declared with the other drawers in drawers.h.
#pragma once

#include <string>

#include "model/model.h"

// A rectangle in points, lower-left corner first.
struct tq_text_box {
  double x;
  double y;
  double width;
  double height;
};

// Shrinks the font size until `text` fits `box`, with a leading of size ×
// `space`: the result is the size that stepping down 2 points at a time from
// `size` reaches, measuring a blind layout at each size above 2 points and
// stopping at the first that fits or at the first of 2 points or less
// (which is not measured). Sizes taller than the box are skipped and a long
// descent is bisected, so a huge size costs a few dozen layouts, not one per
// step. Leaves the font set at the size returned.
double tq_shrink_to_fit(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                        const char *align, double size, double space);
