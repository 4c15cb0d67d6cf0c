// Numbers as written into content streams and dictionaries: fixed notation,
// at most four decimals, trailing zeros dropped, never locale-dependent.
#pragma once

#include <string>

// The longest number written: a sign, 15 digits, a point and 4 decimals.
constexpr int pdf_number_max_length = 21;

// Writes `value` at `out`, which has room for pdf_number_max_length
// characters, and returns the end of what it wrote; a value that rounds to
// zero is written "0".
char *pdf_write_number(char *out, double value);

// Appends `value` to `out`.
void pdf_append_number(std::string &out, double value);

// The same as a new string.
std::string pdf_number_text(double value);
