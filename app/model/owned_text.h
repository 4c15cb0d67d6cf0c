// A C string allocated with malloc (as the DOM's attribute and value readers
// return them), released with free when it goes out of scope.
#pragma once

#include <cstdlib>
#include <memory>

struct tq_free_deleter {
  void operator()(char *text) const { free(text); }
};

using tq_owned_text = std::unique_ptr<char, tq_free_deleter>;
