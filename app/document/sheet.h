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

// How the card places of a side are mirrored: not (fronts), columns (backs
// of a duplex sheet before any back transform, and of a fold sheet folded
// left to right) or rows (backs of a fold sheet folded top to bottom).
enum tq_mirror { TQ_MIRROR_NONE, TQ_MIRROR_COLUMNS, TQ_MIRROR_ROWS };

// Lower-left corner of the place of the `index`-th card of a sheet (counted
// left to right, top to bottom), mirrored as `mirror` says.
tq_point tq_card_place(const tq_sheet &sheet, int columns, int rows, int index, tq_mirror mirror);
