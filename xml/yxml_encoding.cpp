// Conversion of single-byte text to UTF-8.
#include "yxml_encoding.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "ymalloc.h"

namespace {

// windows-1252 at 0x80-0x9F; the five unused codes keep their value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The eight codes where ISO-8859-15 differs from ISO-8859-1.
char16_t latin9(unsigned char byte) {
  switch (byte) {
    case 0xA4:
      return 0x20AC;
    case 0xA6:
      return 0x0160;
    case 0xA8:
      return 0x0161;
    case 0xB4:
      return 0x017D;
    case 0xB8:
      return 0x017E;
    case 0xBC:
      return 0x0152;
    case 0xBD:
      return 0x0153;
    case 0xBE:
      return 0x0178;
    default:
      return byte;
  }
}

// Writes one to three bytes at out and returns the position after them, so calls can be chained;
// no terminator is added. A char16_t never needs a fourth byte. For example, 0x20AC takes the last
// branch and becomes E2 82 AC.
char *append_utf8(char *out, char16_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

char16_t yxml_character_of(unsigned char byte, yxml_encoding encoding) {
  if (encoding == YXML_LATIN9) return latin9(byte);
  // The range test also keeps the table index within 0 to 31; bytes outside it have the same code
  // as in ISO-8859-1 and fall through.
  if (encoding == YXML_WINDOWS_1252 && byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

yxml_encoding yxml_encoding_of(const char *name) {
  if (!name) return YXML_UTF8;
  static constexpr struct {
    const char *name;
    yxml_encoding encoding;
  } kNames[] = {
      {"ISO-8859-1", YXML_LATIN1},
      {"ISO8859-1", YXML_LATIN1},
      {"ISO_8859-1", YXML_LATIN1},
      {"latin1", YXML_LATIN1},
      {"latin-1", YXML_LATIN1},
      {"ISO-8859-15", YXML_LATIN9},
      {"ISO8859-15", YXML_LATIN9},
      {"ISO_8859-15", YXML_LATIN9},
      {"latin9", YXML_LATIN9},
      {"latin-9", YXML_LATIN9},
      {"windows-1252", YXML_WINDOWS_1252},
      {"cp1252", YXML_WINDOWS_1252},
  };
  // The whole name must match apart from case; a name with surrounding blanks falls through to
  // YXML_UTF8.
  for (const auto &entry : kNames)
    if (strcasecmp(name, entry.name) == 0) return entry.encoding;
  return YXML_UTF8;
}

bool yxml_is_utf8(const char *text, size_t size) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(text);
  for (size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    // C0 and C1 could only start overlong two-byte forms, so they get length 0 here and the
    // overlong test below needs no case for length 2.
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    // Comparing with the bytes left keeps the loop below from reading past the end when a sequence
    // is cut short.
    if (length == 0 || length > size - i) return false;
    // The shift leaves the payload bits of the lead byte: mask 0x1F for length 2, 0x0F for 3, 0x07
    // for 4.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    // E0 80 80 has valid continuation bytes but decodes to 0, which is below 0x800, so it is
    // refused here.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

char *yxml_undeclared_to_utf8(char *text) {
  if (!text || yxml_is_utf8(text, strlen(text))) return text;
  return yxml_to_utf8(text, YXML_WINDOWS_1252);
}

char *yxml_to_utf8(char *text, yxml_encoding encoding) {
  if (!text || encoding == YXML_UTF8) return text;
  size_t length = strlen(text);
  bool ascii = true;
  // ASCII bytes mean the same in each of these encodings, so such a text goes back as the same
  // pointer, without a copy.
  for (size_t i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
  if (ascii) return text;
  // A byte becomes at most three bytes.
  char *converted =
      length < (1u << 29) ? static_cast<char *>(malloc0(static_cast<int>(3 * length + 1))) : nullptr;
  // The length limit keeps 3 * length + 1 within an int. The loop writes no terminator; the
  // string's end relies on malloc0 returning zeroed memory.
  if (converted) {
    char *out = converted;
    for (size_t i = 0; i < length; ++i)
      out = append_utf8(out, yxml_character_of(static_cast<unsigned char>(text[i]), encoding));
  }
  // The input is released even when the allocation failed, so the caller must go on with the
  // returned pointer alone.
  free(text);
  return converted;
}
