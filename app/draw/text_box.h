// What a text and a text area share around their words: the box drawn
// behind them and the inner border that keeps the words off its sides.
#pragma once

#include <optional>
#include <string_view>

#include "drawing.h"

// The box behind a text or a text area, drawn only when the element has
// `fill-color` or `line-color`: in its own saved state, with transparency,
// colours, line width, dash and rotation, a rectangle or, with a radius, a
// rounded box at (x, y), `width` by `height` in points, painted by the
// presence of the two colours.
void tq_draw_text_box(const tq_drawing &drawing, double x, double y, double width, double height,
                      std::optional<double> radius);

// The element's `border` in points: 0 when absent, and 0 after its
// expression-error message when it is not a usable length.
double tq_eval_border(const tq_drawing &drawing);

// Where a text's words are laid out, for the print-shop check: a box
// `width` by `height` points at `border` inside the element's box, whose
// lower-left corner `anchor` it turns about by `angle` degrees.
struct tq_words_box {
  double anchor_x, anchor_y;
  double angle;
  double border;
  double width, height;
};

// On a face the print-shop check covers, notes a text whose words' box
// comes closer to the card's trim than the deck's safe distance, by the
// start of `text`. (card_x, card_y) is the card's lower-left corner.
void tq_check_text_margin(tq_main *main, tq_measure card_x, tq_measure card_y, const tq_words_box &words,
                          std::string_view text);
