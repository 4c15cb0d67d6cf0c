// Encoding tables lookups, /Differences text and the UTF-8 rule for text
// bytes.
#include "text_encoding.h"

#include <algorithm>
#include <array>

#include "encoding_tables.h"

namespace {

// Length of the UTF-8 sequence that `lead` starts, 0 for a byte that cannot
// start one.
int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

const pdf_encoding_entry *table_of(pdf_encoding encoding) {
  switch (encoding) {
    case pdf_encoding::winansi:
      return pdf_winansi_table;
    case pdf_encoding::iso8859_15:
      return pdf_iso8859_15_table;
    case pdf_encoding::builtin:
      break;
  }
  return nullptr;
}

// The code of `c` in `table`, or '?' when the table lacks it. Control
// characters (tab, line feed, ...) keep their code: the layout needs them.
char code_of(const pdf_encoding_entry *table, char32_t c) {
  if (c < 0x20) return static_cast<char>(c);
  for (int code = 0; code < 256; ++code)
    if (table[code].unicode == c) return static_cast<char>(code);
  return '?';
}

}  // namespace

std::optional<std::u32string> pdf_decode_utf8(std::string_view text) {
  std::u32string chars;
  chars.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = utf8_sequence_length(lead);
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    chars.push_back(c);
    i += length;
  }
  return chars;
}

const char *pdf_encoding_glyph_name(pdf_encoding encoding, unsigned char code) {
  const pdf_encoding_entry *table = table_of(encoding);
  return table ? table[code].glyph_name : nullptr;
}

char32_t pdf_encoding_unicode(pdf_encoding encoding, unsigned char code) {
  const pdf_encoding_entry *table = table_of(encoding);
  return table ? table[code].unicode : 0;
}

std::string pdf_encoding_differences(pdf_encoding target, pdf_encoding base) {
  std::string out = "[";
  int next_code = -1;  // the code a name written now would get without a number
  for (int code = 0; code < 256; ++code) {
    const char *wanted = pdf_encoding_glyph_name(target, static_cast<unsigned char>(code));
    const char *present = pdf_encoding_glyph_name(base, static_cast<unsigned char>(code));
    if (!wanted && !present) continue;
    if (wanted && present && std::string_view(wanted) == present) continue;
    if (code != next_code) {
      if (out.size() > 1) out += ' ';
      out += std::to_string(code);
    }
    out += " /";
    out += wanted ? wanted : ".notdef";
    next_code = code + 1;
  }
  return out + "]";
}

std::string pdf_encode_text(std::string_view text, pdf_encoding encoding) {
  const pdf_encoding_entry *table = table_of(encoding);
  if (!table) return std::string(text);
  // Every encoding used here maps ASCII to itself, and most card text is ASCII.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  const auto chars = pdf_decode_utf8(text);
  if (!chars) return std::string(text);
  std::string out;
  out.reserve(chars->size());
  for (char32_t c : *chars) out += code_of(table, c);
  return out;
}
