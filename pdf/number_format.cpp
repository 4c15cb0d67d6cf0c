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

// "00" to "99": two digits written at once.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char *write_pair(char *out, unsigned pair) {
  out[0] = kPairs[2 * pair];
  out[1] = kPairs[2 * pair + 1];
  return out + 2;
}

char *write_whole(char *out, unsigned long long number) {
  if (number < 10) {
    *out = static_cast<char>('0' + number);
    return out + 1;
  }
  if (number < 100) return write_pair(out, static_cast<unsigned>(number));
  char digits[20];
  char *start = digits + sizeof digits;
  for (; number >= 100; number /= 100) {
    start -= 2;
    write_pair(start, static_cast<unsigned>(number % 100));
  }
  if (number >= 10) {
    start -= 2;
    write_pair(start, static_cast<unsigned>(number));
  } else {
    *--start = static_cast<char>('0' + number);
  }
  const char *end = digits + sizeof digits;
  while (start != end) *out++ = *start++;
  return out;
}

}  // namespace

char *pdf_write_number(char *out, double value) {
  // The most frequent operands, such as the unit matrix of every text line.
  if (value == 0 || value == 1) {
    *out++ = value == 0 ? '0' : '1';
    return out;
  }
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
  const unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (scaled < 0) *out++ = '-';
  out = write_whole(out, magnitude / 10000);
  if (fraction != 0) {
    *out++ = '.';
    out = write_pair(write_pair(out, fraction / 100), fraction % 100);
    while (out[-1] == '0') --out;  // the fraction is not zero: a digit other than 0 stops this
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
