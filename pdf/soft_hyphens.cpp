// Soft hyphens taken out of a prepared text, leaving their break points.
#include "soft_hyphens.h"

#include <algorithm>

namespace {

// Compacts the parallel arrays chars, font and codes in place, with one read and one write index,
// so that the entries of a character stay together.
constexpr char32_t kSoftHyphen = 0xAD;

}  // namespace

bool pdf_take_soft_hyphens(pdf_prepared_text &prepared, std::vector<bool> &breaks) {
  if (std::find(prepared.chars.begin(), prepared.chars.end(), kSoftHyphen) == prepared.chars.end())
    return false;
  breaks.assign(prepared.chars.size() + 1, false);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < prepared.chars.size(); ++i) {
    if (prepared.chars[i] == kSoftHyphen) {
      // For a, U+00AD, b the mark falls on index 1, where b lands; hyphens in a row share one
      // mark.
      breaks[kept] = true;
      continue;
    }
    prepared.chars[kept] = prepared.chars[i];
    prepared.font[kept] = prepared.font[i];
    if (i < prepared.codes.size()) prepared.codes[kept] = prepared.codes[i];
    ++kept;
  }
  prepared.chars.resize(kept);
  prepared.font.resize(kept);
  if (prepared.codes.size() > kept) prepared.codes.resize(kept);
  breaks.resize(kept + 1);
  return true;
}
