#include "measure.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "ystr.h"

namespace {

constexpr double kPointInMillimeters = 0.3528;
constexpr double kPointInCentimeters = 0.03528;
constexpr double kPointsPerInch = 72.0;

// True when the first `len` characters of text end with `suffix`, compared
// without regard to case.
bool ends_with_nocase(const char *text, size_t len, const char *suffix) {
  size_t n = strlen(suffix);
  return len >= n && strncasecmp(text + len - n, suffix, n) == 0;
}

struct unit_suffixes {
  tq_unit unit;
  const char *short_name;
  const char *long_name;
};

// Tested in this order: a text ending in "in" is in inches whatever precedes it.
constexpr unit_suffixes kSuffixes[] = {
    {TQ_MILLIMETER, "mm", "millimeter"},
    {TQ_CENTIMETER, "cm", "centimeter"},
    {TQ_INCH, "in", "inch"},
    {TQ_POINT, "pt", "point"},
};

double to_points(tq_measure m) {
  switch (m.unit) {
    case TQ_MILLIMETER:
      return m.value / kPointInMillimeters;
    case TQ_CENTIMETER:
      return m.value / kPointInCentimeters;
    case TQ_INCH:
      return m.value * kPointsPerInch;
    default:
      return m.value;
  }
}

double from_points(double points, tq_unit unit) {
  switch (unit) {
    case TQ_MILLIMETER:
      return points * kPointInMillimeters;
    case TQ_CENTIMETER:
      return points * kPointInCentimeters;
    case TQ_INCH:
      return points / kPointsPerInch;
    default:
      return points;
  }
}

}  // namespace

tq_measure tq_measure_parse(const char *text, tq_unit default_unit) {
  tq_measure m = {TQ_POINT, 0.0};
  if (!text) return m;
  size_t len = strlen(text);
  while (len > 0 && ystr_is_blank(text[len - 1])) len--;
  m.unit = default_unit;
  for (const unit_suffixes &s : kSuffixes) {
    if (ends_with_nocase(text, len, s.short_name) || ends_with_nocase(text, len, s.long_name)) {
      m.unit = s.unit;
      break;
    }
  }
  m.value = strtod(text, nullptr);
  return m;
}

double tq_measure_convert(tq_measure m, tq_unit unit) {
  if (m.unit == unit) return m.value;
  if (m.unit == TQ_MILLIMETER && unit == TQ_CENTIMETER) return m.value / 10.0;
  if (m.unit == TQ_CENTIMETER && unit == TQ_MILLIMETER) return m.value * 10.0;
  return from_points(to_points(m), unit);
}
