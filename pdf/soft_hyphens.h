// Soft hyphens (U+00AD) in a boxed text: break points inside words that
// print nothing where the line does not break there.
#pragma once

#include <vector>

#include "text_runs.h"

// Takes the soft hyphens out of `prepared` and marks in `breaks` (one entry
// per remaining character, plus one) the characters they stood before.
// False, with nothing changed, when the text has none.
bool pdf_take_soft_hyphens(pdf_prepared_text &prepared, std::vector<bool> &breaks);
