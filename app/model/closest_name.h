// The known name a mistyped one most likely meant, for the "did you mean"
// of messages about unknown elements, attributes, icon keys and variables.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Keeps the candidate closest to a name by edit distance, the first one on
// a tie, when it is at most two edits away; letters are compared folded to
// lower case when `any_case`.
class tq_closest_name_finder {
 public:
  tq_closest_name_finder(const char *name, bool any_case) : name_(name), any_case_(any_case) {}
  void consider(const char *candidate);
  const char *best() const { return best_; }

 private:
  static constexpr size_t kFarthestSuggestion = 2;
  const char *name_;
  bool any_case_;
  const char *best_ = nullptr;
  size_t best_distance_ = kFarthestSuggestion + 1;
};

// The candidate closest to `name` by edit distance (exact case) when it is
// at most two edits away, the first one on a tie; else null.
const char *tq_closest_name(const char *name, const std::vector<const char *> &candidates);
