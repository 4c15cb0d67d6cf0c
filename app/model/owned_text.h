// Texts the model owns: a C string allocated with malloc (as the DOM's
// attribute and value readers return them), released with free when it goes
// out of scope, and the optional text the model's records keep.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

struct tq_free_deleter {
  void operator()(char *text) const { free(text); }
};

using tq_owned_text = std::unique_ptr<char, tq_free_deleter>;

// A text of a record where absent and empty differ: an attribute not written
// keeps a default or an earlier value, one written empty does not.
using tq_optional_text = std::optional<std::string>;

// The text as a C string for the PDF layer and the log; null when absent.
inline const char *tq_c_str(const tq_optional_text &text) {
  return text ? text->c_str() : nullptr;
}

// A copy of a C string that may be null (absent).
inline tq_optional_text tq_optional_text_of(const char *text) {
  return text ? tq_optional_text(text) : std::nullopt;
}
