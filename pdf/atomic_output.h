// Output written to a temporary file beside the target and renamed over it
// only when complete, so a failed run leaves no partial file and an older
// file at that path untouched.
#pragma once

#include <cstdio>
#include <string>

struct pdf_atomic_output {
  std::string target;
  std::string temp_path;
  std::FILE *file = nullptr;
};

// Creates the temporary file; false when it cannot be created.
bool pdf_atomic_open(pdf_atomic_output &out, const std::string &target);

// Flushes and closes the temporary file and renames it over the target;
// false (temporary file removed) on any failure.
bool pdf_atomic_commit(pdf_atomic_output &out);

// Closes and removes the temporary file, if any.
void pdf_atomic_discard(pdf_atomic_output &out);
