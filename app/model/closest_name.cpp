// Edit distances between names, for suggestions.
#include "closest_name.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Levenshtein distance between `a` and `b`, with letters folded to lower
// case when `any_case`.
size_t edit_distance(std::string_view a, std::string_view b, bool any_case) {
  auto same = [any_case](char x, char y) {
    return any_case
               ? std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y))
               : x == y;
  };
  // After round i, row[j] holds the distance from the first i characters of `a` to the first j of
  // `b`.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous round's row[j - 1], which the inner loop overwrites before it is needed.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      // Two swapped neighbours cost 2, as in "ab" and "ba".
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

void tq_closest_name_finder::consider(const char *candidate) {
  size_t distance = edit_distance(name_, candidate, any_case_);
  // The best distance starts at 3, so farther names and later ties fail here.
  if (distance < best_distance_) {
    // Only the pointer is kept, so the candidate's text must outlive its use.
    best_ = candidate;
    best_distance_ = distance;
  }
}

const char *tq_closest_name(const char *name, const std::vector<const char *> &candidates) {
  // The finder would build a string_view from the null name, which is undefined.
  if (!name) return nullptr;
  tq_closest_name_finder closest(name, false);
  for (const char *candidate : candidates) closest.consider(candidate);
  return closest.best();
}
