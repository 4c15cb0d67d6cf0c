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

// Shrinks the font size until `text` fits `box`: sets the font at `size` with
// a leading of size × `space`, then, while the size is above 2 points,
// measures a blind layout and, when characters are left over, takes 2 points
// off and sets font and leading again. The size reached may be 2 or less
// without being measured. Returns that size.
double tq_shrink_to_fit(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                        const char *align, double size, double space);
