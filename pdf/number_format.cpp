// Fixed-notation number writer for content streams.
#include "number_format.h"

#include <cmath>

namespace {

constexpr double kLargest = 1e14;

}  // namespace

void pdf_append_number(std::string &out, double value) {
  // Non-finite values were refused by the operations; the clamp keeps the
  // scaled value inside a 64-bit integer (readers limit reals far lower).
  if (!std::isfinite(value)) value = 0;
  value = std::fmax(-kLargest, std::fmin(kLargest, value));
  // Rounded to 1/10000 as an integer, then printed digit by digit: much
  // faster than a general double conversion, and the same text.
  long long scaled = std::llround(value * 10000.0);
  bool negative = scaled < 0;
  unsigned long long magnitude = negative ? -static_cast<unsigned long long>(scaled) : scaled;
  unsigned long long whole = magnitude / 10000, fraction = magnitude % 10000;
  char buffer[32];
  char *end = buffer + sizeof buffer, *start = end;
  if (fraction != 0) {
    int digits = 4;
    for (; fraction % 10 == 0; fraction /= 10) --digits;
    for (; digits > 0; --digits, fraction /= 10) *--start = static_cast<char>('0' + fraction % 10);
    *--start = '.';
  }
  do {
    *--start = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--start = '-';
  out.append(start, end - start);
}

std::string pdf_number_text(double value) {
  std::string text;
  pdf_append_number(text, value);
  return text;
}
