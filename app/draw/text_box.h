// What a text and a text area share around their words: the box drawn
// behind them and the inner border that keeps the words off its sides.
#pragma once

#include <optional>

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
