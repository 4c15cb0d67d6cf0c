// The path elements (line, bezier, polygon) and the closed shapes (circle,
// ellipse, box and round-box, grid, hexagon) of a card. The drawers themselves are
// declared in drawers.h; this header offers what other drawers reuse.
#pragma once

#include <optional>

#include "drawing.h"
#include "model/model.h"

// Adds the outline of a box with its lower-left corner at (x, y), in points:
// a rectangle, or with a radius four counter-clockwise quarter arcs joined
// by straight sides and closed.
void tq_box_path(PDF *pdf, double x, double y, double width, double height, std::optional<double> radius);

// The element's optional `radius` for tq_box_path: none when absent; a
// radius that fails, is not a measure or is negative (the PDF layer refuses
// a negative arc radius) is reported and gives square corners too.
std::optional<double> tq_eval_radius(const tq_drawing &drawing);

// The inner lines of one direction of a grid of `count` cells `cell` points
// wide: at k·cell for k = 1, 2, ... while k < count. A count that no printer
// can show is reduced: lines closer together than 0.01 pt, or more than a
// million of them. A reduced grid keeps every step-th line, so the lines it
// draws still lie on cell edges and still spread over the whole outline.
struct tq_grid_lines {
  long wanted;  // the lines the count asks for
  long step;    // every step-th of them is drawn
  long drawn;   // wanted / step
};
tq_grid_lines tq_inner_grid_lines(double count, double cell);
