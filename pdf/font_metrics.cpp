// Standard font lookup and text width.
#include "font_metrics.h"

#include <algorithm>

#include "std_font_table.h"

namespace {

// Looks fonts up in the built-in table by exact name. The name test and the metrics copy share
// this one search, so they agree on which names exist. The width sum does not use the table: it
// needs only filled metrics and text already in the font's own codes.
const pdf_std_font *find_std_font(std::string_view name) {
  for (const pdf_std_font &font : pdf_std_fonts)
    if (name == font.name) return &font;
  return nullptr;
}

}  // namespace

bool pdf_is_std_font_name(std::string_view name) {
  return find_std_font(name) != nullptr;
}

bool pdf_std_font_metrics(std::string_view name, pdf_font_metrics &out) {
  const pdf_std_font *font = find_std_font(name);
  if (!font) return false;
  out.name = font->name;
  out.encoding = font->encoding;
  std::copy(std::begin(font->widths), std::end(font->widths), out.widths.begin());
  std::copy(std::begin(font->bbox), std::end(font->bbox), out.bbox.begin());
  out.ascender = font->ascender;
  out.descender = font->descender;
  out.cap_height = font->cap_height;
  out.x_height = font->x_height;
  out.stem_v = font->stem_v;
  out.underline_position = font->underline_position;
  out.underline_thickness = font->underline_thickness;
  out.italic_angle = font->italic_angle;
  out.flags = font->flags;
  return true;
}

double pdf_text_width(const pdf_font_metrics &metrics, std::string_view encoded, double size,
                      double charspacing, double wordspacing, double horizscaling_percent) {
  double width = 0;
  for (char c : encoded) {
    // A plain char may be signed, so byte 0xE9 could become a negative index without the cast.
    const auto code = static_cast<unsigned char>(c);
    // Two glyphs of width 500 at size 12 with charspacing 1 give 2 * (6 + 1) = 14, and 50 percent
    // scaling makes that 7.
    width += metrics.widths[code] / 1000.0 * size + charspacing;
    if (code == ' ') width += wordspacing;
  }
  return width * horizscaling_percent / 100.0;
}
