// The band behind the cards and the cut marks of a page.
#pragma once

#include <vector>

#include "model/model.h"

// Band and cut marks of the cards of one side of a sheet, in the side's
// frame (a page, or half of one in the fold layout): the band of back pages
// for the backs, the deck's mark style, the column or row edges mirrored as
// the side's card places are.
void tq_draw_marks(tq_main *main, const tq_deck *deck, const tq_layout_side &side);

// The registration marks of a cutting machine on a front page, in page
// coordinates; nothing for a deck whose mark style has none.
void tq_draw_registration_marks(tq_main *main, const tq_deck *deck);
// The filled rectangles that make up those marks on a page of the given size.
std::vector<tq_box> tq_registration_mark_boxes(const tq_registration &registration, bool four_marks,
                                               double page_width, double page_height);

// The dashed line along which a fold sheet is folded.
void tq_draw_fold_line(tq_main *main, const tq_deck_layout &layout);

// Where margin marks run, in points from the paper edge: today's 0 to 2/3 of
// the margin unless the deck sets their length or distance from the card.
struct tq_mark_span {
  double start, end;
};
tq_mark_span tq_margin_mark_span(const tq_marks &marks, const tq_mark_lengths &lengths, double margin);

struct tq_rgb {
  double red, green, blue;  // 0 to 1
};

// Reads a band colour written "#rrggbb". False for any other text.
bool tq_parse_band_color(const char *text, tq_rgb *color);
// True when the band can be painted from `text`: a "#rrggbb" colour, or a
// gradient (`linear(...)`, `radial(...)`) whose stops all evaluate.
bool tq_band_is_paintable(tq_main *main, const char *text);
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
