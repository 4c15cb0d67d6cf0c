// The band behind the cards and the cut marks of a page.
#pragma once

#include <vector>

#include "sheet.h"

// Band and cut marks of a page; `mode` is 0 on a front page and the run's
// `back_side` on a back page.
int tq_draw_marks(tq_main *main, tq_deck *deck, int mode);

struct tq_rgb {
  double red, green, blue;  // 0 to 1
};

// Reads a band colour written "#rrggbb". False for any other text.
bool tq_parse_band_color(const char *text, tq_rgb *color);
// Luminance of a colour: 0.299 R + 0.587 G + 0.114 B.
double tq_luminance(const tq_rgb &color);
// Inner cut marks are black on a band of luminance 0.1 or more, otherwise
// white (also without a band).
bool tq_inner_marks_are_black(double luminance);

// Positions of the vertical cut marks (x) and horizontal ones (y): one per
// shared edge without gaps, one per card edge with gaps. Vertical marks are
// mirrored on a back page.
std::vector<double> tq_column_mark_positions(const tq_sheet &sheet, int columns, bool back);
std::vector<double> tq_row_mark_positions(const tq_sheet &sheet, int rows);
