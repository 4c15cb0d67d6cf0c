// Circular arcs as cubic Bézier segments.
#pragma once

#include <vector>

struct pdf_bezier {
  double x1, y1, x2, y2, x3, y3;  // two control points and the end point
};

struct pdf_arc_path {
  double start_x, start_y;  // where the arc begins
  std::vector<pdf_bezier> segments;
};

// The arc of radius r around (cx, cy) from `alpha` counter-clockwise to
// `beta` (degrees). `beta` below `alpha` is taken one turn later, so 270 to 0
// is a quarter turn; the sweep is at most one full turn. Each segment spans
// at most 90 degrees, which keeps the radius error below 0.03 %.
pdf_arc_path pdf_make_arc(double cx, double cy, double r, double alpha, double beta);
