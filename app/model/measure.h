// Lengths with their unit, parsed from texts such as "15mm" and converted
// between points, millimetres, centimetres and inches.
#pragma once

#include <cstdint>

typedef int32_t tq_unit;
enum : tq_unit { TQ_POINT = 0, TQ_MILLIMETER = 1, TQ_CENTIMETER = 2, TQ_INCH = 3 };

struct tq_measure {
  tq_unit unit;
  double value;
};

// Reads a number with an optional unit suffix; a text without suffix takes
// `default_unit`. A null text gives 0 point.
tq_measure tq_measure_parse(const char *text, tq_unit default_unit);
// True when tq_measure_parse reads all of `text`: a number as strtod reads it,
// then nothing but blanks and at most one unit suffix ("63", "2.5mm",
// "1e2 in", "inf"). Any other text reads as something else than it says.
bool tq_measure_is_plain(const char *text);
// The number at the start of `text` as strtod reads it, bit for bit. Plain
// decimals ("12", "-0.35"), which are nearly all the numbers of a deck, are
// read directly; anything else (exponents, many digits, hexadecimal,
// infinities) is left to strtod.
double tq_parse_number(const char *text);
double tq_measure_convert(tq_measure m, tq_unit unit);
