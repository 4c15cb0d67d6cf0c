// Gradient fill colours: `linear(#ffffff, #1d4e89)`,
// `linear(#fff 0%, #ccc 40%, #1d4e89 100%, 90)`, `radial(#fff, #000)`. They
// stand wherever a fill colour does and are drawn as PDF shadings.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

struct tq_gradient_stop {
  double at;  // from 0 to 1 along the gradient
  tq_expr_color color;
};

struct tq_gradient {
  bool radial;
  double angle;  // linear: degrees clockwise from upwards; 180 runs top to bottom
  std::vector<tq_gradient_stop> stops;
};

// True when `text` is written as a gradient, "linear(...)" or "radial(...)".
bool tq_is_gradient_text(const char *text);
// Reads a gradient: its stops are colour expressions, each with an optional
// position in percent (stops without one are spread evenly), and a linear
// one may end with an angle in degrees. False when it is no gradient, a stop
// is no colour, or there are fewer than two stops.
bool tq_parse_gradient(tq_main *main, const char *text, tq_gradient *gradient);
// The option list of PDF_fill_gradient for `gradient`; `stroke` also strokes
// the path.
std::string tq_gradient_options(const tq_gradient &gradient, bool stroke);
