// XML escaping of texts: the DOM keeps text and attribute values escaped and
// decodes them when they are read.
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
  // The number's low 8 bits give the character; a zero byte would end the
  // text early, so a reference that gives 0 produces nothing.
  char c = static_cast<char>(strtol(p + 2, nullptr, 10) & 0xFF);
  if (c) *(*out)++ = c;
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
