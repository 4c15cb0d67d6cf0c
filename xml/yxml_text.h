// Plain-string copies shared by the XML modules: every string they hand out
// is a malloc0 block the receiver releases with free().
#pragma once

#include <cstddef>

// A new null-terminated copy of the first n bytes of s; null when memory runs
// out or the length cannot be allocated.
char *yxml_copy_n(const char *s, size_t n);
// A new copy of s; null for a null s or when memory runs out.
char *yxml_copy(const char *s);
