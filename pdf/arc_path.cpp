// Bézier approximation of circular arcs.
#include "arc_path.h"

#include <cmath>
#include <numbers>

namespace {

double sweep_of(double alpha, double beta) {
  double sweep = beta - alpha;
  if (sweep < 0) sweep += 360.0 * std::ceil(-sweep / 360.0);
  return std::fmin(sweep, 360.0);
}

double radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// One segment from angle a to angle b (radians, |b - a| <= pi/2): the control
// points lie on the tangents at distance k = 4/3 tan((b - a) / 4) * r.
pdf_bezier segment(double cx, double cy, double r, double a, double b) {
  double k = 4.0 / 3.0 * std::tan((b - a) / 4.0) * r;
  double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  return {cx + r * ca - k * sa, cy + r * sa + k * ca, cx + r * cb + k * sb,
          cy + r * sb - k * cb, cx + r * cb,          cy + r * sb};
}

}  // namespace

pdf_arc_path pdf_make_arc(double cx, double cy, double r, double alpha, double beta) {
  double sweep = sweep_of(alpha, beta);
  double start = radians(alpha);
  pdf_arc_path path{cx + r * std::cos(start), cy + r * std::sin(start), {}};
  int count = static_cast<int>(std::ceil(sweep / 90.0 - 1e-9));
  double step = radians(sweep) / (count > 0 ? count : 1);
  for (int i = 0; i < count; ++i)
    path.segments.push_back(segment(cx, cy, r, start + i * step, start + (i + 1) * step));
  return path;
}
