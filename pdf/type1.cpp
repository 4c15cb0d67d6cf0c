// Type 1 font files to the three parts of a FontFile stream.
//
// A Type 1 program is cleartext up to and including "eexec" and its line
// end, then the encrypted part, then a trailer of 512 zeros and
// "cleartomark". PDF wants the encrypted part in binary, so PFB segment
// headers are removed and the hexadecimal form of PFA files is decoded.
// The font is embedded as it stands, so its structure is checked first: a
// truncated or garbage file would reach the reader of the PDF as a broken
// font.
#include "type1.h"

#include "file_read.h"
#include "ystr.h"

namespace {

constexpr unsigned char pfb_marker = 0x80;
constexpr int pfb_ascii = 1;
constexpr int pfb_binary = 2;
constexpr int pfb_end = 3;
constexpr int trailer_zeros = 512;

bool fail(std::string &error, const char *message) {
  error = message;
  return false;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void assemble(pdf_type1_font &out, std::string_view clear, std::string_view binary,
              std::string_view trailer) {
  out.data.assign(clear);
  out.data.append(binary);
  out.data.append(trailer);
  out.length1 = clear.size();
  out.length2 = binary.size();
  out.length3 = trailer.size();
}

// The encryption of the eexec part and its constants.
constexpr unsigned eexec_key = 55665;
constexpr unsigned eexec_c1 = 52845;
constexpr unsigned eexec_c2 = 22719;

// The cleartext opens as every Type 1 font program does.
bool has_type1_header(std::string_view clear) {
  return clear.substr(0, 14) == "%!PS-AdobeFont" || clear.substr(0, 11) == "%!FontType1";
}

// A whole eexec part decrypts to the font's Private dictionary and ends by
// closing the encrypted file ("closefile").
bool eexec_part_is_whole(std::string_view binary) {
  std::string plain;
  plain.reserve(binary.size());
  unsigned key = eexec_key;
  for (char c : binary) {
    const auto cipher = static_cast<unsigned char>(c);
    plain += static_cast<char>(cipher ^ (key >> 8));
    key = ((cipher + key) * eexec_c1 + eexec_c2) & 0xFFFF;
  }
  const std::size_t private_dict = plain.find("/Private");
  const std::size_t close = plain.rfind("closefile");
  return private_dict != std::string::npos && close != std::string::npos && close > private_dict;
}

bool has_trailer(std::string_view trailer) {
  return trailer.find("cleartomark") != std::string_view::npos;
}

// The three parts of a font, checked, into `out`.
bool assemble_checked(pdf_type1_font &out, std::string_view clear, std::string_view binary,
                      std::string_view trailer, std::string &error) {
  if (!has_type1_header(clear))
    return fail(error, "not a Type 1 font (no %!PS-AdobeFont or %!FontType1 header)");
  if (binary.size() < 4) return fail(error, "eexec part too short");
  if (!has_trailer(trailer)) return fail(error, "no cleartomark trailer (truncated font)");
  if (!eexec_part_is_whole(binary)) return fail(error, "eexec part damaged or truncated");
  assemble(out, clear, binary, trailer);
  return true;
}

// End of the cleartext: just after "eexec" and the line end that follows
// it; npos when there is no "eexec".
std::size_t cleartext_end(std::string_view file) {
  std::size_t pos = file.find("eexec");
  if (pos == std::string_view::npos) return pos;
  pos += 5;
  while (pos < file.size() && (file[pos] == ' ' || file[pos] == '\t')) ++pos;
  if (pos < file.size() && file[pos] == '\r') ++pos;
  if (pos < file.size() && file[pos] == '\n') ++pos;
  return pos;
}

// Start of the trailer in file[from, end): the 512th zero counted back
// from the last "cleartomark" (line ends between zeros allowed), or the
// first of fewer zeros. npos when there is no "cleartomark" after `from`.
std::size_t trailer_start(std::string_view file, std::size_t from) {
  const std::size_t mark = file.rfind("cleartomark");
  if (mark == std::string_view::npos || mark < from) return std::string_view::npos;
  std::size_t start = mark;
  int zeros = 0;
  for (std::size_t pos = mark; pos > from && zeros < trailer_zeros;) {
    const char c = file[--pos];
    if (c == '0') {
      ++zeros;
      start = pos;
    } else if (!ystr_is_blank(c)) {
      break;
    }
  }
  return start;
}

bool looks_hexadecimal(std::string_view part) {
  std::size_t pos = 0;
  while (pos < part.size() && ystr_is_blank(part[pos])) ++pos;
  if (part.size() - pos < 4) return false;
  for (std::size_t k = pos; k < pos + 4; ++k)
    if (hex_value(part[k]) < 0) return false;
  return true;
}

bool decode_hex(std::string_view hex, std::string &binary, std::string &error) {
  binary.clear();
  binary.reserve(hex.size() / 2);
  int high = -1;
  for (char c : hex) {
    if (ystr_is_blank(c)) continue;
    const int value = hex_value(c);
    if (value < 0) return fail(error, "invalid character in the hexadecimal eexec part");
    if (high < 0) {
      high = value;
    } else {
      binary += static_cast<char>(high * 16 + value);
      high = -1;
    }
  }
  if (high >= 0) return fail(error, "odd number of digits in the hexadecimal eexec part");
  if (binary.size() < 4) return fail(error, "eexec part too short");
  return true;
}

// PFA and raw binary files: the same layout, with the encrypted part as
// hexadecimal text or as bytes.
bool split_plain(std::string_view file, pdf_type1_font &out, std::string &error) {
  if (!has_type1_header(file))
    return fail(error, "not a Type 1 font (no %!PS-AdobeFont or %!FontType1 header)");
  const std::size_t clear_end = cleartext_end(file);
  if (clear_end == std::string_view::npos) return fail(error, "not a Type 1 font (no eexec)");
  const std::size_t trailer_pos = trailer_start(file, clear_end);
  if (trailer_pos == std::string_view::npos) return fail(error, "no cleartomark trailer (truncated font)");
  const std::string_view encrypted = file.substr(clear_end, trailer_pos - clear_end);
  const std::string_view trailer = file.substr(trailer_pos);
  if (!looks_hexadecimal(encrypted))
    return assemble_checked(out, file.substr(0, clear_end), encrypted, trailer, error);
  std::string binary;
  if (!decode_hex(encrypted, binary, error)) return false;
  return assemble_checked(out, file.substr(0, clear_end), binary, trailer, error);
}

// PFB: segments of 0x80, a type and a 32-bit little-endian length, ending
// with a type 3 marker. ASCII segments before the first binary one are the
// cleartext, those after it the trailer.
bool split_pfb(std::string_view file, pdf_type1_font &out, std::string &error) {
  std::string parts[3];
  int part = 0;
  std::size_t pos = 0;
  while (true) {
    if (pos + 2 > file.size() || static_cast<unsigned char>(file[pos]) != pfb_marker)
      return fail(error, "bad PFB segment header");
    const int type = static_cast<unsigned char>(file[pos + 1]);
    if (type == pfb_end) break;
    if (pos + 6 > file.size()) return fail(error, "truncated PFB segment header");
    std::size_t length = 0;
    for (int k = 3; k >= 0; --k) length = length * 256 + static_cast<unsigned char>(file[pos + 2 + k]);
    pos += 6;
    if (length > file.size() - pos) return fail(error, "PFB segment runs past the end of the file");
    if (type == pfb_binary && part == 0) part = 1;
    if (type == pfb_ascii && part == 1) part = 2;
    if ((type != pfb_ascii && type != pfb_binary) || (type == pfb_binary && part == 2))
      return fail(error, "unexpected PFB segment");
    parts[part].append(file.substr(pos, length));
    pos += length;
  }
  if (parts[1].empty()) return fail(error, "PFB font without an eexec part");
  return assemble_checked(out, parts[0], parts[1], parts[2], error);
}

}  // namespace

bool pdf_split_type1(std::string_view file, pdf_type1_font &out, std::string &error) {
  if (!file.empty() && static_cast<unsigned char>(file[0]) == pfb_marker) return split_pfb(file, out, error);
  return split_plain(file, out, error);
}

bool pdf_load_type1(const std::string &path, pdf_type1_font &out, std::string &error) {
  std::string content;
  if (!pdf_read_file(path, content, error)) return false;
  if (!pdf_split_type1(content, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
