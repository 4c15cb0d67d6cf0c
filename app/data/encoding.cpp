// Text encodings of data files: single-byte Latin encodings and UTF-16 to
// UTF-8, and the guess between UTF-8 and windows-1252 that lets a CSV file
// saved by an older spreadsheet be read without an attribute.
#include "encoding.h"

#include <string.h>
#include <strings.h>

#include <cstdint>

#include "data_text.h"
#include "yxml_encoding.h"

namespace {

// Brings the bytes of a data file to UTF-8 in two separate steps: the encoding is looked up by
// name or guessed from the bytes, then the conversion decodes them to code points and writes each
// one out through append_utf8. Nothing is kept between calls, so the caller carries the chosen
// encoding from one step to the other. The guess only looks at a byte order mark; the conversion
// drops a UTF-16 one and leaves a UTF-8 one in place.
struct encoding_name {
  const char *name;
  tq_data_encoding encoding;
};

// kAuto has no entry, so a lookup by name never yields it.
constexpr encoding_name kEncodings[] = {{"utf-8", tq_data_encoding::kUtf8},
                                        {"utf8", tq_data_encoding::kUtf8},
                                        {"windows-1252", tq_data_encoding::kWindows1252},
                                        {"cp1252", tq_data_encoding::kWindows1252},
                                        {"iso-8859-1", tq_data_encoding::kIso8859_1},
                                        {"latin1", tq_data_encoding::kIso8859_1},
                                        {"iso-8859-15", tq_data_encoding::kIso8859_15},
                                        {"latin9", tq_data_encoding::kIso8859_15},
                                        {"utf-16", tq_data_encoding::kUtf16}};

// Windows-1252 and ISO-8859-15 are read as the XML reader reads a deck
// declared in them; a byte windows-1252 leaves undefined stands for the C1
// control of the same number, as web browsers read it.
char32_t windows1252(unsigned char byte) {
  return yxml_character_of(byte, YXML_WINDOWS_1252);
}

char32_t iso8859_15(unsigned char byte) {
  return yxml_character_of(byte, YXML_LATIN9);
}

// The range test is needed because ASCII also maps to itself. Inside the range, 0x80 becomes
// U+20AC and counts as defined, while 0x81 comes back as 0x81 and does not.
bool is_undefined_in_windows1252(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F && windows1252(byte) == byte;
}

// U+20AC, for example, takes the three-byte branch and gives E2 82 AC. Surrogates are not checked
// here, so callers must replace them first.
void append_utf8(std::string *out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string single_byte_to_utf8(std::string_view bytes, char32_t (*decode)(unsigned char)) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) append_utf8(&out, decode(static_cast<unsigned char>(byte)));
  return out;
}

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string utf16_to_utf8(std::string_view bytes) {
  bool big_endian = false;
  if (bytes.substr(0, 2) == "\xFE\xFF" || bytes.substr(0, 2) == "\xFF\xFE") {
    big_endian = bytes[0] == '\xFE';
    bytes.remove_prefix(2);
  }
  auto unit_at = [&](size_t i) -> char32_t {
    auto first = static_cast<unsigned char>(bytes[i]), second = static_cast<unsigned char>(bytes[i + 1]);
    return big_endian ? (first << 8) | second : (second << 8) | first;
  };
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  // Stops before a last odd byte, since unit_at reads two bytes.
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t unit = unit_at(i);
    if (is_high_surrogate(unit) && i + 3 < bytes.size() && is_low_surrogate(unit_at(i + 2))) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      append_utf8(&out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(i + 2) - 0xDC00));
      i += 2;
    } else {
      // Only the unpaired unit is replaced; the one after it is decoded on its own in the next
      // round.
      append_utf8(&out, is_high_surrogate(unit) || is_low_surrogate(unit) ? kReplacement : unit);
    }
  }
  if (i < bytes.size()) append_utf8(&out, kReplacement);
  return out;
}

bool has_utf16_bom(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

bool has_multibyte_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 && tq_data_utf8_sequence(bytes, i) > 1) return true;
  return false;
}

bool all_windows1252(std::string_view bytes) {
  for (char byte : bytes) {
    auto c = static_cast<unsigned char>(byte);
    if (is_undefined_in_windows1252(c)) return false;
  }
  return true;
}

}  // namespace

bool tq_data_encoding_named(std::string_view name, tq_data_encoding *encoding) {
  for (const encoding_name &known : kEncodings) {
    // Equal lengths are required first, or "utf" would match as a prefix of "utf-8".
    if (name.size() == strlen(known.name) && strncasecmp(name.data(), known.name, name.size()) == 0) {
      *encoding = known.encoding;
      return true;
    }
  }
  return false;
}

tq_data_encoding tq_data_guess_encoding(std::string_view bytes) {
  // Tested first because FF and FE are both windows-1252 characters, so UTF-16 text could
  // otherwise pass for that encoding.
  if (has_utf16_bom(bytes)) return tq_data_encoding::kUtf16;
  // Empty and pure ASCII input ends here as UTF-8. "caf" followed by a lone E9 fails all three
  // tests and is taken as windows-1252.
  if (tq_data_is_utf8(bytes) || has_multibyte_utf8(bytes) || !all_windows1252(bytes))
    return tq_data_encoding::kUtf8;
  return tq_data_encoding::kWindows1252;
}

std::string tq_data_to_utf8(std::string_view bytes, tq_data_encoding encoding) {
  switch (encoding) {
    case tq_data_encoding::kWindows1252:
      return single_byte_to_utf8(bytes, windows1252);
    case tq_data_encoding::kIso8859_1:
      // An ISO-8859-1 byte is its own code point, so no table is needed.
      return single_byte_to_utf8(bytes, [](unsigned char b) -> char32_t { return b; });
    case tq_data_encoding::kIso8859_15:
      return single_byte_to_utf8(bytes, iso8859_15);
    case tq_data_encoding::kUtf16:
      return utf16_to_utf8(bytes);
    default:
      // kAuto also lands here and is copied unchanged, without a guess; the caller has to settle
      // the encoding beforehand.
      return std::string(bytes);
  }
}
