// Parsing lengths with their unit ("15mm", "0.5in", "12") and converting
// them between points, millimetres, centimetres and inches.
#include "measure.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

// Every suffix ends with a letter: a text ending otherwise has none, and
// most lengths of a deck are bare numbers.
bool may_end_with_suffix(const char *text, size_t len) {
  return len > 0 && std::isalpha(static_cast<unsigned char>(text[len - 1]));
}

size_t trimmed_length(const char *text) {
  size_t len = strlen(text);
  while (len > 0 && ystr_is_blank(text[len - 1])) len--;
  return len;
}

// The length of the unit suffix that ends the first `len` characters of
// `text`, its unit in `*unit`; 0, `*unit` unchanged, when there is none.
size_t unit_suffix(const char *text, size_t len, tq_unit *unit) {
  if (!may_end_with_suffix(text, len)) return 0;
  for (const unit_suffixes &s : kSuffixes) {
    for (const char *name : {s.short_name, s.long_name}) {
      if (!ends_with_nocase(text, len, name)) continue;
      *unit = s.unit;
      return strlen(name);
    }
  }
  return 0;
}

// Reads an optional sign, digits and at most one point, and nothing that
// strtod would read on: no exponent, no hexadecimal "0x". A mantissa of at
// most 2^53 and a power of ten up to 10^22 are both exact doubles, so their
// quotient is the correctly rounded value, which is what strtod returns.
// False for any other text, which the caller leaves to strtod.
bool read_plain_decimal(const char *text, double *value) {
  constexpr uint64_t kLargestExactMantissa = uint64_t{1} << 53;
  constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargestExactPower = 22;
  const char *p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  uint64_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (;; ++p) {
    if (*p >= '0' && *p <= '9') {
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
      if (mantissa > kLargestExactMantissa) return false;
      ++digits;
      if (point) ++decimals;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || decimals > kLargestExactPower) return false;
  if (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X') return false;
  double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

double tq_parse_number(const char *text) {
  double value;
  return read_plain_decimal(text, &value) ? value : strtod(text, nullptr);
}

tq_measure tq_measure_parse(const char *text, tq_unit default_unit) {
  tq_measure m = {TQ_POINT, 0.0};
  if (!text) return m;
  m.unit = default_unit;
  unit_suffix(text, trimmed_length(text), &m.unit);
  m.value = tq_parse_number(text);
  return m;
}

bool tq_measure_is_plain(const char *text) {
  if (!text) return false;
  tq_unit unit;
  size_t number_end = trimmed_length(text);
  number_end -= unit_suffix(text, number_end, &unit);
  char *end = nullptr;
  strtod(text, &end);
  if (end == text) return false;
  while (static_cast<size_t>(end - text) < number_end && ystr_is_blank(*end)) ++end;
  return static_cast<size_t>(end - text) == number_end;
}

double tq_measure_convert(tq_measure m, tq_unit unit) {
  if (m.unit == unit) return m.value;
  if (m.unit == TQ_MILLIMETER && unit == TQ_CENTIMETER) return m.value / 10.0;
  if (m.unit == TQ_CENTIMETER && unit == TQ_MILLIMETER) return m.value * 10.0;
  return from_points(to_points(m), unit);
}
