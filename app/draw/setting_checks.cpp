// The same rules as the PDF layer's option and parameter readers.
#include "setting_checks.h"

#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool tq_is_opacity(const char *text) {
  const char *end = text + std::strlen(text);
  while (text < end && is_blank(*text)) ++text;
  while (end > text && is_blank(end[-1])) --end;
  // std::from_chars takes no leading plus sign, so one is stepped over here: "+0.5" is read as
  // 0.5.
  if (text < end && *text == '+') ++text;
  double value = 0;
  auto [next, error] = std::from_chars(text, end, value);
  // The number must reach the trimmed end, so "0.5x" is refused; an empty or all-blank text fails
  // in from_chars.
  return error == std::errc() && next == end && std::isfinite(value) && value >= 0 && value <= 1;
}

bool tq_is_blend_mode(const char *text) {
  for (const char *mode : kTqBlendModes)
    if (strcasecmp(mode, text) == 0) return true;
  return false;
}

// Case counts here, unlike for blend modes: "Left" is refused, and tq_put_text then warns and uses
// "left".
bool tq_is_align(const char *text) {
  for (const char *mode : kTqAlignments)
    if (std::strcmp(mode, text) == 0) return true;
  return false;
}
