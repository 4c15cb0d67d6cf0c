// The path elements (line, bezier, polygon) and the closed shapes (circle,
// box and round-box, grid, hexagon) of a card. The drawers themselves are
// declared in drawers.h; this header offers what other drawers reuse.
#pragma once

#include <optional>

#include "drawing.h"
#include "model/model.h"

// Maps the anchor (x, y), in any unit, into the coordinate system turned
// counter-clockwise by `angle` degrees, storing both back in points. Called
// just before PDF_rotate, so that the anchor keeps its place on the page.
// Returns 1.
int tq_rotate_point(tq_measure *x, tq_measure *y, double angle);

// Adds the outline of a box with its lower-left corner at (x, y), in points:
// a rectangle, or with a radius four counter-clockwise quarter arcs joined
// by straight sides and closed.
void tq_box_path(PDF *pdf, double x, double y, double width, double height, std::optional<double> radius);

// The element's optional `radius` for tq_box_path: none when absent; a
// radius that fails, is not a measure or is negative (the PDF layer refuses
// a negative arc radius) is reported and gives square corners too.
std::optional<double> tq_eval_radius(const tq_drawing &drawing);

// Inner dividing lines emitted per direction at most. A grid of a billion
// cells would otherwise take hours and gigabytes for lines that no printer
// can separate; the outline is always drawn at its full size.
constexpr long tq_max_grid_lines = 10000;
