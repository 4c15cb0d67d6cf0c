// Plain-string copies through the program's one allocation entry.
#include "yxml_text.h"

#include <climits>
#include <cstring>

#include "ymalloc.h"

char *yxml_copy_n(const char *s, size_t n) {
  // Keeps n + 1 within the int that malloc0 takes.
  if (n >= static_cast<size_t>(INT_MAX)) return nullptr;
  char *copy = static_cast<char *>(malloc0(static_cast<int>(n + 1)));
  // The terminator is the zeroed extra byte; n of 0 gives an empty string.
  if (copy && n) memcpy(copy, s, n);
  return copy;
}

char *yxml_copy(const char *s) {
  return s ? yxml_copy_n(s, strlen(s)) : nullptr;
}
