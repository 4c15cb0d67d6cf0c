// Fixed-notation number writer for content streams.
#include "number_format.h"

#include <cmath>

namespace {

constexpr double kLargest = 1e14;

// `value` rounded to the nearest integer, halves away from zero, as llround
// does, without the library call. Exact for |value| <= 1e18: a double and
// its truncation differ by an exactly representable amount.
long long round_half_away(double value) {
  long long whole = static_cast<long long>(value);
  const double rest = value - static_cast<double>(whole);
  if (rest >= 0.5)
    ++whole;
  else if (rest <= -0.5)
    --whole;
  return whole;
}

// Writes the `digits` last decimal digits of `number` at `out`.
char *write_digits(char *out, unsigned long long number, int digits) {
  char *end = out + digits;
  for (char *p = end; p != out; number /= 10) *--p = static_cast<char>('0' + number % 10);
  return end;
}

int digit_count(unsigned long long number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

}  // namespace

char *pdf_write_number(char *out, double value) {
  // Non-finite values were refused by the operations; the clamp keeps the
  // scaled value inside a 64-bit integer (readers limit reals far lower).
  if (!std::isfinite(value)) value = 0;
  if (value > kLargest)
    value = kLargest;
  else if (value < -kLargest)
    value = -kLargest;
  // Rounded to 1/10000 as an integer, then printed digit by digit: much
  // faster than a general double conversion, and the same text.
  const long long scaled = round_half_away(value * 10000.0);
  const unsigned long long magnitude =
      scaled < 0 ? -static_cast<unsigned long long>(scaled) : static_cast<unsigned long long>(scaled);
  const unsigned long long whole = magnitude / 10000;
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (scaled < 0) *out++ = '-';
  out = write_digits(out, whole, digit_count(whole));
  if (fraction != 0) {
    int decimals = 4;
    for (; fraction % 10 == 0; fraction /= 10) --decimals;
    *out++ = '.';
    out = write_digits(out, fraction, decimals);
  }
  return out;
}

void pdf_append_number(std::string &out, double value) {
  char text[pdf_number_max_length];
  out.append(text, pdf_write_number(text, value));
}

std::string pdf_number_text(double value) {
  std::string text;
  pdf_append_number(text, value);
  return text;
}
