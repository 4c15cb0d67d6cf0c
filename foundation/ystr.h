// Growable string: a null-terminated text whose capacity and length live in
// front of its first character, so it reads as a plain string.
#pragma once

#include <cstdarg>
#include <cstdint>

typedef char *ystr_t;

// Formatted texts (ystr_printf, ystr_vprintf and the logger's lines) are cut
// at this many characters, whatever the capacity of the string.
#define YSTR_FORMAT_LIMIT 4095

// The white space that the library trims and splits words at: space, tab,
// line feed and carriage return (an int, so a reader's end-of-input mark
// is not blank).
inline bool ystr_is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

ystr_t ystr_new(const char *s);
void ystr_free(ystr_t *s);
void ystr_clear(ystr_t s);
uint32_t ystr_len(const ystr_t s);
char *ystr_to_cstr(const ystr_t s);
bool ystr_append(ystr_t *s, const char *t);
bool ystr_append_n(ystr_t *s, const char *t, uint32_t n);
bool ystr_append_char(ystr_t *s, char c);
bool ystr_prepend(ystr_t *s, const char *t);
bool ystr_prepend_char(ystr_t *s, char c);
void ystr_ltrim(ystr_t s);
void ystr_rtrim(ystr_t s);
void ystr_trim(ystr_t s);
ystr_t ystr_cut_first_word(ystr_t s);
bool ystr_printf(ystr_t *s, const char *format, ...) __attribute__((format(printf, 2, 3)));
bool ystr_vprintf(ystr_t *s, const char *format, va_list args);
ystr_t ystr_replace(const char *src, const char *pattern, const char *replacement);
char *ystr_xml_escape(const char *s);
char *ystr_xml_unescape(const char *s);

// Further operations of the module.
ystr_t ystr_dup(const ystr_t s);
ystr_t ystr_concat_new(const char *a, const char *b);
bool ystr_prepend_n(ystr_t *s, const char *t, uint32_t n);
ystr_t ystr_cut_last_word(ystr_t s);
char ystr_shift_char(ystr_t s);
char ystr_pop_char(ystr_t s);
void ystr_upper(char *s);
void ystr_lower(char *s);
ystr_t ystr_replace_nocase(const char *src, const char *pattern, const char *replacement);
