// Imposition: the pages of one deck, with page boxes, band and cut marks, and
// the place of every card on the front and back pages.
#pragma once

#include <vector>

#include "model/model.h"

// The lengths of a deck's sheet, in points.
struct tq_sheet {
  double width, height;                // W, H
  double margin_width, margin_height;  // MW, MH
  double card_width, card_height;      // CW, CH
  double space_width, space_height;    // SW, SH
};

tq_sheet tq_deck_sheet(const tq_deck *deck);

struct tq_point {
  double x, y;
};

// Lower-left corner of the place of the `index`-th card of a sheet (counted
// left to right, top to bottom) on the front page, or on the back page
// before any back transform.
tq_point tq_card_place(const tq_sheet &sheet, int columns, int rows, int index, bool back);

// Draws the deck's sheets: for each, front and back page in the order that
// `back_reverse` asks. 1, or -7 when the deck has no columns or rows.
int tq_process_deck(tq_main *main, tq_deck *deck);
// The front page of sheet `sheet` (from 0) holding up to `per_page` cards.
int tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// The back page of that sheet; nothing when back pages are off.
int tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// Begins a page of the deck's paper size whose four boxes are the whole page.
int tq_begin_page(tq_main *main, tq_deck *deck);
// Turns the page half a turn about its centre: (x, y) is drawn at (W-x, H-y).
// Applying it twice restores the frame.
int tq_back_transform(tq_main *main, tq_deck *deck);

// Band and cut marks of a page; `mode` is 0 on a front page and the run's
// `back_side` on a back page.
int tq_draw_marks(tq_main *main, tq_deck *deck, int mode);

struct tq_rgb {
  double red, green, blue;  // 0 to 1
};

// Reads a band colour written "#rrggbb", ignoring anything after the sixth
// digit. False when the three components cannot all be read.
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
