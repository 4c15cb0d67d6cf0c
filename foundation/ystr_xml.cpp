// XML escaping of texts: the DOM keeps text and attribute values escaped and
// decodes them when they are read.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "ymalloc.h"
#include "ystr.h"

namespace {

const char *entity_of(char c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    case '&':
      return "&amp;";
    default:
      return nullptr;
  }
}

struct named_entity {
  const char *text;
  char character;
};

constexpr named_entity named_entities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
};

// The code point of a character reference's number, decimal or "x" and
// hexadecimal: 0 for a number that is none, U+FFFD for a surrogate or a
// number past U+10FFFF.
unsigned long reference_code_point(const char *number) {
  const bool hex = *number == 'x' || *number == 'X';
  const char *digits = hex ? number + 1 : number;
  if (!isxdigit(static_cast<unsigned char>(*digits))) return 0;
  errno = 0;
  const unsigned long value = strtoul(digits, nullptr, hex ? 16 : 10);
  if (errno == ERANGE || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
  return value;
}

// Writes `c` as UTF-8. A zero would end the text early, so it produces
// nothing. The reference it comes from is never shorter than its encoding,
// so decoding never lengthens the text.
void append_utf8(char **out, unsigned long c) {
  char *o = *out;
  if (c == 0) return;
  if (c < 0x80) {
    *o++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *o++ = static_cast<char>(0xC0 | (c >> 6));
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *o++ = static_cast<char>(0xE0 | (c >> 12));
    *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *o++ = static_cast<char>(0xF0 | (c >> 18));
    *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *o++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  *out = o;
}

// Decodes the reference at `p` (which starts with "&") into `out`. Returns the
// number of characters consumed, or 0 when the "&" is an ordinary character.
size_t decode_reference(const char *p, char **out) {
  for (const named_entity &entity : named_entities) {
    size_t n = strlen(entity.text);
    if (strncmp(p, entity.text, n) == 0) {
      *(*out)++ = entity.character;
      return n;
    }
  }
  if (p[1] != '#') return 0;
  const char *end = strchr(p + 2, ';');
  if (!end) return 0;
  append_utf8(out, reference_code_point(p + 2));
  return static_cast<size_t>(end - p) + 1;
}

// A zeroed buffer for a text of `length` characters; lengths beyond what
// malloc0 can take are refused rather than truncated to an int.
char *alloc_text(size_t length) {
  return static_cast<char *>(malloc0(length < INT_MAX ? static_cast<int>(length + 1) : -1));
}

}  // namespace

char *ystr_xml_escape(const char *s) {
  if (!s) return nullptr;
  size_t length = 0;
  for (const char *p = s; *p; p++) length += entity_of(*p) ? strlen(entity_of(*p)) : 1;
  char *escaped = alloc_text(length);
  if (!escaped) return nullptr;
  char *out = escaped;
  for (const char *p = s; *p; p++) {
    const char *entity = entity_of(*p);
    size_t n = entity ? strlen(entity) : 1;
    memcpy(out, entity ? entity : p, n);
    out += n;
  }
  return escaped;
}

char *ystr_xml_unescape(const char *s) {
  if (!s) return nullptr;
  // Decoding never lengthens the text.
  char *decoded = alloc_text(strlen(s));
  if (!decoded) return nullptr;
  char *out = decoded;
  for (const char *p = s; *p;) {
    size_t consumed = *p == '&' ? decode_reference(p, &out) : 0;
    if (consumed) {
      p += consumed;
    } else {
      *out++ = *p++;
    }
  }
  return decoded;
}
