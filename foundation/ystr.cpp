// Growable string: capacity and length sit in the two words before the text,
// so the text reads as a plain null-terminated string.
#include "ystr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ymalloc.h"

namespace {

// Most strings of a run are short words and values; longer ones double.
constexpr uint32_t initial_capacity = 32;

struct ystr_header {
  uint32_t capacity;
  uint32_t length;
};

ystr_header *header_of(ystr_t s) {
  return reinterpret_cast<ystr_header *>(s) - 1;
}

uint32_t capacity_of(ystr_t s) {
  return header_of(s)->capacity;
}

void set_length(ystr_t s, uint32_t length) {
  header_of(s)->length = length;
  s[length] = '\0';
}

ystr_t ystr_alloc(uint32_t capacity) {
  auto *header = static_cast<ystr_header *>(ymalloc_slots(capacity, 1));
  if (!header) return nullptr;
  header->capacity = capacity;
  return reinterpret_cast<ystr_t>(header + 1);
}

// Makes room for a text of `needed` characters, moving the string to a
// larger block when it does not fit. The string is untouched on failure.
bool ystr_reserve(ystr_t *s, uint64_t needed) {
  if (needed + 1 <= capacity_of(*s)) return true;
  ystr_t grown = ystr_alloc(ymalloc_capacity(capacity_of(*s), needed));
  if (!grown) return false;
  memcpy(grown, *s, ystr_len(*s) + 1);
  header_of(grown)->length = ystr_len(*s);
  free(header_of(*s));
  *s = grown;
  return true;
}

// Inserts n characters of t at the front or the back of the variable's text.
bool ystr_insert(ystr_t *s, const char *t, size_t n, bool at_front) {
  if (!s) return false;
  if (!t || n == 0) return true;
  if (!*s) {
    *s = ystr_new(nullptr);
    if (!*s) return false;
  }
  uint32_t length = ystr_len(*s);
  // The inserted text may be part of the string itself (appending a string
  // to itself); growth frees the old block, so it is then read from the new.
  uintptr_t offset = reinterpret_cast<uintptr_t>(t) - reinterpret_cast<uintptr_t>(*s);
  bool from_itself = offset <= length;
  if (!ystr_reserve(s, static_cast<uint64_t>(length) + n)) return false;
  if (from_itself) t = *s + offset;
  if (at_front) {
    memmove(*s + n, *s, length + 1);
    memmove(*s, from_itself ? t + n : t, n);
  } else {
    memcpy(*s + length, t, n);
  }
  set_length(*s, static_cast<uint32_t>(length + n));
  return true;
}

// Removes the first n characters by moving the rest, terminator included.
void ystr_drop_front(ystr_t s, uint32_t n) {
  uint32_t length = ystr_len(s);
  memmove(s, s + n, length - n + 1);
  header_of(s)->length = length - n;
}

ystr_t ystr_from(const char *t, size_t n) {
  ystr_t s = ystr_new(nullptr);
  if (s && !ystr_append_n(&s, t, static_cast<uint32_t>(n))) ystr_free(&s);
  return s;
}

// Formats into a bounded buffer first, so an argument that points into the
// string itself is still read intact, then moves the text into a block of at
// least the current capacity: the text is cut at YSTR_FORMAT_LIMIT
// characters whatever the string's capacity.
bool ystr_format(ystr_t *s, const char *format, va_list args, bool clear_on_failure) {
  if (!s || !*s) return false;
  char text[YSTR_FORMAT_LIMIT + 1];
  int written = format ? vsnprintf(text, sizeof text, format, args) : -1;
  uint32_t stored = written < 0                   ? 0
                    : written > YSTR_FORMAT_LIMIT ? YSTR_FORMAT_LIMIT
                                                  : static_cast<uint32_t>(written);
  ystr_t formatted = written < 0 ? nullptr : ystr_alloc(ymalloc_capacity(capacity_of(*s), stored));
  if (!formatted) {
    if (clear_on_failure) ystr_clear(*s);
    return false;
  }
  memcpy(formatted, text, stored);
  set_length(formatted, stored);
  free(header_of(*s));
  *s = formatted;
  return true;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with(const char *text, const char *pattern, size_t n, bool ignore_case) {
  if (!ignore_case) return strncmp(text, pattern, n) == 0;
  for (size_t i = 0; i < n; i++) {
    if (text[i] == '\0' || ascii_lower(text[i]) != ascii_lower(pattern[i])) return false;
  }
  return true;
}

ystr_t replace_all(const char *src, const char *pattern, const char *replacement, bool ignore_case) {
  if (!src) return nullptr;
  ystr_t result = ystr_new(nullptr);
  size_t pattern_length = pattern ? strlen(pattern) : 0;
  int ok = result != nullptr;
  for (const char *p = src; ok && *p;) {
    if (pattern_length && starts_with(p, pattern, pattern_length, ignore_case)) {
      ok = ystr_append(&result, replacement);
      p += pattern_length;
    } else {
      ok = ystr_append_char(&result, *p++);
    }
  }
  if (!ok) ystr_free(&result);
  return result;
}

}  // namespace

ystr_t ystr_new(const char *s) {
  size_t length = s ? strlen(s) : 0;
  ystr_t str = ystr_alloc(ymalloc_capacity(initial_capacity, length));
  if (!str) return nullptr;
  memcpy(str, s ? s : "", length + 1);
  header_of(str)->length = static_cast<uint32_t>(length);
  return str;
}

void ystr_free(ystr_t *s) {
  if (!s || !*s) return;
  free(header_of(*s));
  *s = nullptr;
}

void ystr_clear(ystr_t s) {
  if (s) set_length(s, 0);
}

uint32_t ystr_len(const ystr_t s) {
  return s ? header_of(s)->length : 0;
}

char *ystr_to_cstr(const ystr_t s) {
  if (!s) return nullptr;
  auto *copy = static_cast<char *>(malloc0(static_cast<int>(ystr_len(s)) + 1));
  if (copy) memcpy(copy, s, ystr_len(s));
  return copy;
}

bool ystr_append(ystr_t *s, const char *t) {
  return ystr_insert(s, t, t ? strlen(t) : 0, false);
}

bool ystr_append_n(ystr_t *s, const char *t, uint32_t n) {
  // n is limited to the text's length so a too-large count never reads past it.
  return ystr_insert(s, t, t ? strnlen(t, n) : 0, false);
}

bool ystr_append_char(ystr_t *s, char c) {
  return ystr_insert(s, &c, c ? 1 : 0, false);
}

bool ystr_prepend(ystr_t *s, const char *t) {
  return ystr_insert(s, t, t ? strlen(t) : 0, true);
}

bool ystr_prepend_n(ystr_t *s, const char *t, uint32_t n) {
  return ystr_insert(s, t, t ? strnlen(t, n) : 0, true);
}

bool ystr_prepend_char(ystr_t *s, char c) {
  return ystr_insert(s, &c, c ? 1 : 0, true);
}

void ystr_ltrim(ystr_t s) {
  uint32_t n = 0;
  while (s && ystr_is_blank(s[n])) n++;
  if (n) ystr_drop_front(s, n);
}

void ystr_rtrim(ystr_t s) {
  uint32_t length = ystr_len(s);
  while (length > 0 && ystr_is_blank(s[length - 1])) length--;
  if (s) set_length(s, length);
}

void ystr_trim(ystr_t s) {
  ystr_ltrim(s);
  ystr_rtrim(s);
}

ystr_t ystr_cut_first_word(ystr_t s) {
  if (!s) return nullptr;
  ystr_ltrim(s);
  uint32_t end = 0;
  while (s[end] && !ystr_is_blank(s[end])) end++;
  ystr_t word = ystr_from(s, end);
  if (!word) return nullptr;
  while (ystr_is_blank(s[end])) end++;
  ystr_drop_front(s, end);
  return word;
}

ystr_t ystr_cut_last_word(ystr_t s) {
  if (!s) return nullptr;
  ystr_rtrim(s);
  uint32_t start = ystr_len(s);
  while (start > 0 && !ystr_is_blank(s[start - 1])) start--;
  ystr_t word = ystr_new(s + start);
  if (word) set_length(s, start);
  return word;
}

char ystr_shift_char(ystr_t s) {
  if (ystr_len(s) == 0) return 0;
  char first = s[0];
  ystr_drop_front(s, 1);
  ystr_ltrim(s);
  return first;
}

char ystr_pop_char(ystr_t s) {
  uint32_t length = ystr_len(s);
  if (length == 0) return 0;
  char last = s[length - 1];
  set_length(s, length - 1);
  return last;
}

bool ystr_printf(ystr_t *s, const char *format, ...) {
  va_list args;
  va_start(args, format);
  bool result = ystr_format(s, format, args, false);
  va_end(args);
  return result;
}

bool ystr_vprintf(ystr_t *s, const char *format, va_list args) {
  return ystr_format(s, format, args, true);
}

ystr_t ystr_replace(const char *src, const char *pattern, const char *replacement) {
  return replace_all(src, pattern, replacement, false);
}

ystr_t ystr_replace_nocase(const char *src, const char *pattern, const char *replacement) {
  return replace_all(src, pattern, replacement, true);
}

ystr_t ystr_dup(const ystr_t s) {
  if (!s) return ystr_new(nullptr);
  ystr_t copy = ystr_alloc(capacity_of(s));
  if (!copy) return nullptr;
  memcpy(copy, s, ystr_len(s) + 1);
  header_of(copy)->length = ystr_len(s);
  return copy;
}

ystr_t ystr_concat_new(const char *a, const char *b) {
  ystr_t s = ystr_new(a);
  if (s && !ystr_append(&s, b)) ystr_free(&s);
  return s;
}

void ystr_upper(char *s) {
  for (; s && *s; s++) {
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
  }
}

void ystr_lower(char *s) {
  for (; s && *s; s++) *s = ascii_lower(*s);
}
