// Numbers as written into content streams and dictionaries: fixed notation,
// at most four decimals, trailing zeros dropped, never locale-dependent.
#pragma once

#include <string>

// Appends `value` to `out`; a value that rounds to zero is written "0".
void pdf_append_number(std::string &out, double value);

// The same as a new string.
std::string pdf_number_text(double value);
