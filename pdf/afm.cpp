// AFM reader: the global keys, the character metrics and the fallbacks for
// values that URW and other AFM files leave out or give as 0.
#include "afm.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "file_read.h"

namespace {

struct afm_glyph {
  double width = 0;
  std::array<double, 4> box{};
};

struct afm_file {
  std::map<std::string, std::string, std::less<>> keys;  // global key -> rest of its line
  std::map<std::string, afm_glyph, std::less<>> glyphs;  // by glyph name
  std::map<int, double> widths_by_code;                  // by C number, 0..255
};

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Splits at blanks and tabs, dropping empty pieces.
std::vector<std::string_view> words_of(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    std::size_t end = i;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\r') ++end;
    if (end > i) words.push_back(s.substr(i, end - i));
    i = end;
  }
  return words;
}

// A finite number of sane size; `out` is left alone otherwise.
bool parse_number(std::string_view word, double &out) {
  const char *end = word.data() + word.size();
  double value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || !(value > -1e6 && value < 1e6)) return false;
  out = value;
  return true;
}

// One "C 65 ; WX 667 ; N A ; B 14 0 654 729 ;" line. Lines without a
// usable width or name are skipped: one damaged glyph should not cost the
// whole font.
void parse_char_metrics(std::string_view line, afm_file &afm) {
  double code = -1;
  double width = -1;
  std::string_view name;
  afm_glyph glyph;
  std::size_t start = 0;
  while (start <= line.size()) {
    auto end = line.find(';', start);
    if (end == std::string_view::npos) end = line.size();
    const auto words = words_of(line.substr(start, end - start));
    if (words.size() == 2 && words[0] == "C") parse_number(words[1], code);
    if (words.size() == 2 && (words[0] == "WX" || words[0] == "W0X")) parse_number(words[1], width);
    if (words.size() == 2 && words[0] == "N") name = words[1];
    if (words.size() == 5 && words[0] == "B")
      for (int k = 0; k < 4; ++k) parse_number(words[k + 1], glyph.box[k]);
    start = end + 1;
  }
  if (width < 0 || name.empty()) return;
  glyph.width = width;
  afm.glyphs[std::string(name)] = glyph;
  if (code >= 0 && code < 256) afm.widths_by_code[static_cast<int>(code)] = width;
}

bool read_afm(std::string_view text, afm_file &afm, std::string &error) {
  if (text.substr(0, 16) != "StartFontMetrics") {
    error = "not an AFM file (no StartFontMetrics)";
    return false;
  }
  bool in_char_metrics = false;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    const auto key_end = line.find_first_of(" \t");
    const std::string_view key = line.substr(0, key_end);
    const std::string_view rest = key_end == std::string_view::npos ? "" : trim(line.substr(key_end));
    if (key == "StartCharMetrics")
      in_char_metrics = true;
    else if (key == "EndCharMetrics")
      in_char_metrics = false;
    else if (in_char_metrics && key == "C")
      parse_char_metrics(line, afm);
    else if (!in_char_metrics && !key.empty())
      afm.keys.emplace(std::string(key), std::string(rest));
  }
  // Files end with EndFontMetrics; a file without it was cut short, and
  // its widths or kerning cannot be trusted.
  if (in_char_metrics) {
    error = "truncated AFM file (no EndCharMetrics)";
    return false;
  }
  if (text.find("EndFontMetrics") == std::string_view::npos) {
    error = "truncated AFM file (no EndFontMetrics)";
    return false;
  }
  return true;
}

double key_number(const afm_file &afm, std::string_view key) {
  const auto it = afm.keys.find(key);
  double value = 0;
  if (it == afm.keys.end() || !parse_number(trim(it->second), value)) return 0;
  return value;
}

// A box coordinate of `glyph`, or `fallback` when the font lacks the glyph.
double glyph_box(const afm_file &afm, std::string_view glyph, int index, double fallback) {
  const auto it = afm.glyphs.find(glyph);
  return it == afm.glyphs.end() ? fallback : it->second.box[index];
}

// A key's value; absent or 0 taken from a glyph box instead.
double key_or_box(const afm_file &afm, std::string_view key, std::string_view glyph, int index,
                  double fallback) {
  const double value = key_number(afm, key);
  return value != 0 ? value : glyph_box(afm, glyph, index, fallback);
}

// The dominant vertical stem: StdVW when given, else the width of a glyph
// that is one stem (the bar, else the l), else a medium weight.
double stem_width(const afm_file &afm) {
  if (double value = key_number(afm, "StdVW"); value > 0) return value;
  for (std::string_view glyph : {"bar", "l"}) {
    const auto it = afm.glyphs.find(glyph);
    if (it != afm.glyphs.end() && it->second.box[2] > it->second.box[0])
      return it->second.box[2] - it->second.box[0];
  }
  return 80;
}

bool read_bbox(const afm_file &afm, std::array<double, 4> &bbox, std::string &error) {
  const auto it = afm.keys.find("FontBBox");
  const auto words = it == afm.keys.end() ? std::vector<std::string_view>{} : words_of(it->second);
  bool ok = words.size() == 4;
  for (std::size_t k = 0; ok && k < 4; ++k) ok = parse_number(words[k], bbox[k]);
  if (!ok) error = "missing or malformed FontBBox";
  return ok;
}

void fill_widths(const afm_file &afm, pdf_font_metrics &out) {
  out.widths.fill(0);
  for (int code = 0; code < 256; ++code) {
    double width = 0;
    if (out.encoding == pdf_encoding::builtin) {
      const auto it = afm.widths_by_code.find(code);
      if (it != afm.widths_by_code.end()) width = it->second;
    } else if (const char *name = pdf_encoding_glyph_name(out.encoding, static_cast<unsigned char>(code))) {
      const auto it = afm.glyphs.find(std::string_view(name));
      if (it != afm.glyphs.end()) width = it->second.width;
    }
    out.widths[code] = static_cast<uint16_t>(std::clamp(width, 0.0, 65535.0) + 0.5);
  }
}

uint32_t flags_of(const afm_file &afm, const pdf_font_metrics &out) {
  uint32_t flags = out.encoding == pdf_encoding::builtin ? PDF_FONT_SYMBOLIC : PDF_FONT_NONSYMBOLIC;
  const auto fixed = afm.keys.find("IsFixedPitch");
  if (fixed != afm.keys.end() && trim(fixed->second) == "true") flags |= PDF_FONT_FIXED_PITCH;
  if (out.italic_angle != 0) flags |= PDF_FONT_ITALIC;
  return flags;
}

}  // namespace

bool pdf_parse_afm(std::string_view text, pdf_font_metrics &out, std::string &error) {
  afm_file afm;
  if (!read_afm(text, afm, error)) return false;
  const auto name = afm.keys.find("FontName");
  if (name == afm.keys.end() || words_of(name->second).size() != 1) {
    error = "missing or malformed FontName";
    return false;
  }
  if (!read_bbox(afm, out.bbox, error)) return false;
  if (afm.glyphs.empty()) {
    error = "no character metrics";
    return false;
  }
  out.name = name->second;
  const auto scheme = afm.keys.find("EncodingScheme");
  const bool font_specific = scheme != afm.keys.end() && trim(scheme->second) == "FontSpecific";
  out.encoding = font_specific ? pdf_encoding::builtin : pdf_encoding::iso8859_15;
  fill_widths(afm, out);
  out.ascender = key_or_box(afm, "Ascender", "d", 3, out.bbox[3]);
  out.descender = key_or_box(afm, "Descender", "p", 1, out.bbox[1]);
  out.cap_height = key_or_box(afm, "CapHeight", "H", 3, out.bbox[3]);
  out.x_height = key_or_box(afm, "XHeight", "x", 3, out.bbox[3] / 2);
  out.stem_v = stem_width(afm);
  // Without underline metrics, a line a tenth of the size below the
  // baseline and a twentieth thick, the usual proportions.
  out.underline_position = key_number(afm, "UnderlinePosition");
  if (out.underline_position == 0) out.underline_position = -100;
  out.underline_thickness = key_number(afm, "UnderlineThickness");
  if (out.underline_thickness <= 0) out.underline_thickness = 50;
  out.italic_angle = key_number(afm, "ItalicAngle");
  out.flags = flags_of(afm, out);
  return true;
}

bool pdf_load_afm(const std::string &path, pdf_font_metrics &out, std::string &error) {
  std::string content;
  if (!pdf_read_file(path, content, error)) return false;
  if (!pdf_parse_afm(content, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
