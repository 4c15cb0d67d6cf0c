// The separator of a CSV file found from its first lines, and the one to
// suggest when most rows do not match the header.
#pragma once

#include <string_view>

// Of `,` `;` tab and `|`, the one that splits the header into the most
// columns (at least two) while most of the next rows have as many cells;
// `,` when none does.
char tq_data_detect_separator(std::string_view bytes);

// When most rows of `bytes` split at `used` have another number of cells
// than the header, the separator of tq_data_detect_separator's choice that
// does better; 0 when the rows match or nothing does better.
char tq_data_suggest_separator(std::string_view bytes, char used);
