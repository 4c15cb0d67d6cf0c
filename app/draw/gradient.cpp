// Reading gradient texts into their stops and writing them as the option
// list of the PDF layer's gradient fill.
#include "gradient.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "expr/expr.h"
#include "pdflib.h"

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The arguments between the outer parentheses, split at the commas that no
// inner parenthesis holds.
std::vector<std::string_view> arguments(std::string_view inner) {
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == '(') ++depth;
    if (inner[i] == ')') --depth;
    if (inner[i] == ',' && depth == 0) {
      parts.push_back(trimmed(inner.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(trimmed(inner.substr(start)));
  return parts;
}

// A whole text read as a number, with an optional `suffix` after it.
bool read_number(std::string_view text, const char *suffix, double *number) {
  std::string copy(text);
  std::size_t suffix_length = strlen(suffix);
  if (copy.size() > suffix_length && strcasecmp(copy.c_str() + copy.size() - suffix_length, suffix) == 0)
    copy.resize(copy.size() - suffix_length);
  char *end = nullptr;
  *number = strtod(copy.c_str(), &end);
  return end != copy.c_str() && *end == '\0' && std::isfinite(*number);
}

// "#abc" is "#aabbcc"; other colour texts go to the evaluator as written.
std::string colour_text(std::string_view text) {
  bool short_hex = text.size() == 4 && text[0] == '#';
  for (std::size_t i = 1; short_hex && i < 4; ++i) short_hex = isxdigit(static_cast<unsigned char>(text[i]));
  if (!short_hex) return std::string(text);
  return std::string{'#', text[1], text[1], text[2], text[2], text[3], text[3]};
}

bool read_colour(tq_main *main, std::string_view text, tq_expr_color *color) {
  tq_expr_value value;
  if (tq_eval_attribute(main, colour_text(text).c_str(), &value, main->default_unit) != TQ_OK) return false;
  bool ok = value.kind == TQ_EXPR_COLOR && std::isfinite(value.color.red) &&
            std::isfinite(value.color.green) && std::isfinite(value.color.blue);
  if (ok) *color = value.color;
  return ok;
}

// One stop: a colour, then perhaps its position in percent. A stop without
// one gets a negative position, filled in once all are read.
bool read_stop(tq_main *main, std::string_view text, tq_gradient_stop *stop) {
  stop->at = -1;
  std::size_t blank = text.find_last_of(" \t");
  double percent;
  if (blank != std::string_view::npos && text.back() == '%' &&
      read_number(text.substr(blank + 1), "%", &percent)) {
    stop->at = percent / 100;
    text = trimmed(text.substr(0, blank));
  }
  return read_colour(main, text, &stop->color);
}

// Stops without a position: the first at 0, the last at 1, the others
// evenly between their neighbours that have one.
void spread_positions(std::vector<tq_gradient_stop> &stops) {
  if (stops.front().at < 0) stops.front().at = 0;
  if (stops.back().at < 0) stops.back().at = 1;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (stops[i].at >= 0) continue;
    std::size_t next = i;
    while (stops[next].at < 0) ++next;
    double from = stops[i - 1].at, step = (stops[next].at - from) / static_cast<double>(next - i + 1);
    for (std::size_t j = i; j < next; ++j) stops[j].at = from + step * static_cast<double>(j - i + 1);
  }
}

}  // namespace

bool tq_is_gradient_text(const char *text) {
  if (!text) return false;
  std::string_view written = trimmed(text);
  return (strncasecmp(written.data(), "linear(", 7) == 0 || strncasecmp(written.data(), "radial(", 7) == 0) &&
         written.back() == ')';
}

bool tq_parse_gradient(tq_main *main, const char *text, tq_gradient *gradient) {
  if (!tq_is_gradient_text(text)) return false;
  std::string_view written = trimmed(text);
  gradient->radial = strncasecmp(written.data(), "radial(", 7) == 0;
  gradient->angle = 180;
  gradient->stops.clear();
  std::vector<std::string_view> parts = arguments(written.substr(7, written.size() - 8));
  double angle;
  if (!gradient->radial && parts.size() > 2 && read_number(parts.back(), "deg", &angle)) {
    gradient->angle = angle;
    parts.pop_back();
  }
  for (std::string_view part : parts) {
    tq_gradient_stop stop;
    if (!read_stop(main, part, &stop)) return false;
    gradient->stops.push_back(stop);
  }
  if (gradient->stops.size() < 2) return false;
  spread_positions(gradient->stops);
  return true;
}

std::string tq_gradient_options(const tq_gradient &gradient, bool stroke) {
  std::string stops = "{";
  for (const tq_gradient_stop &stop : gradient.stops) {
    for (double value : {stop.at, stop.color.red, stop.color.green, stop.color.blue}) {
      if (stops.size() > 1) stops += ' ';
      stops += std::to_string(value);
    }
  }
  stops += '}';
  pdf_optlist options;
  options.keyword("type", gradient.radial ? "radial" : "linear").number("angle", gradient.angle);
  std::string list = options.str() + " stops " + stops;
  if (stroke) list += " stroke true";
  return list;
}
