// The geometry of a deck's sheet in points: its lengths and the place of each
// card on a front or back page.
#pragma once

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
