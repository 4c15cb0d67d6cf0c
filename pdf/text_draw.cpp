// Text lines and their decoration in the content stream.
#include "text_draw.h"

#include <algorithm>
#include <cmath>

#include "number_format.h"

namespace {

constexpr double kUnitsPerEm = 1000.0;

// Thickness of a decoration line in points: the font's underline thickness,
// or a twentieth of the size when the metrics give none.
double line_thickness(const pdf_font_metrics &m, double size) {
  double thickness = m.underline_thickness > 0 ? m.underline_thickness * size / kUnitsPerEm : size / 20.0;
  return std::max(thickness, 0.0);
}

// A decoration line centred `offset` above the baseline.
void decoration(pdf_content_stream &content, double x, double y, double width, double offset,
                double thickness) {
  content.op({x, y + offset - thickness / 2, width, thickness}, "re");
  content.op("f");
}

void draw_decorations(pdf_content_stream &content, const pdf_text_state &text, const pdf_font_metrics &m,
                      double x, double y, double width) {
  if (width <= 0) return;
  double size = text.size;
  double thickness = line_thickness(m, size);
  if (text.underline) decoration(content, x, y, width, m.underline_position * size / kUnitsPerEm, thickness);
  if (text.overline) decoration(content, x, y, width, m.ascender * size / kUnitsPerEm, thickness);
  if (text.strikeout) {
    double middle = m.x_height > 0 ? m.x_height / 2 : m.ascender / 3;
    decoration(content, x, y, width, middle * size / kUnitsPerEm, thickness);
  }
}

void set_spacing(pdf_content_stream &content, double charspacing, double wordspacing, double scaling) {
  content.op({charspacing}, "Tc");
  content.op({wordspacing}, "Tw");
  content.op({scaling}, "Tz");
}

// Appends the glyph id as four hex digits.
void append_glyph(std::string &out, uint32_t gid) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(gid >> shift) & 0xF];
}

// The glyphs of a shaped segment as TJ arrays. PDF advances each glyph by
// its width in the font's /W array; the shaped advance and offsets (kerning,
// mark placement) are the difference, written as TJ adjustments, and
// vertical offsets as a text rise. Word spacing does not apply to two-byte
// codes, so it is written as an adjustment after each blank.
std::string glyph_operations(const pdf_shaped_segment &segment, const pdf_sfnt_font &font, double size,
                             double word_spacing) {
  std::string out;
  std::string array;
  bool in_string = false;
  double rise = 0;
  auto adjust = [&](double thousandths) {
    if (std::abs(thousandths) < 0.00005) return;
    if (in_string) array += '>';
    in_string = false;
    array += ' ';
    pdf_append_number(array, thousandths);
    array += ' ';
  };
  auto flush = [&] {
    if (in_string) array += '>';
    in_string = false;
    if (!array.empty()) out += "[" + array + "] TJ\n";
    array.clear();
  };
  const double space_adjust = size != 0 ? -word_spacing * kUnitsPerEm / size : 0;
  double pen_offset = 0;  // where PDF's pen is, relative to the shaped pen, in 1/1000 em
  for (std::size_t i = 0; i < segment.glyphs.size(); ++i) {
    const pdf_shaped_glyph &glyph = segment.glyphs[i];
    const double glyph_rise = glyph.y_offset * size / kUnitsPerEm;
    if (glyph_rise != rise) {
      flush();
      rise = glyph_rise;
      pdf_append_number(out, rise);
      out += " Ts\n";
    }
    adjust(pen_offset - glyph.x_offset);
    if (!in_string) array += '<';
    in_string = true;
    append_glyph(array, glyph.gid);
    const auto width = font.widths.find(glyph.gid);
    pen_offset = glyph.x_offset + (width != font.widths.end() ? width->second : 0) - glyph.advance;
    if (segment.blanks > 0 && space_adjust != 0) adjust(space_adjust);
  }
  adjust(pen_offset);
  flush();
  if (rise != 0) out += "0 Ts\n";
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool decorated(const pdf_text_state &text) {
  return text.underline || text.overline || text.strikeout;
}

// Opens a line's text object at (x, y) in the line's font and spacing;
// returns whether the spacing had to be set.
bool begin_line(pdf_content_stream &content, const pdf_text_state &text, std::string_view resource_name,
                double word_spacing, double x, double y) {
  const bool spaced = text.charspacing != 0 || word_spacing != 0 || text.horizscaling != 100;
  content.op("BT");
  content.font_op(resource_name, text.size);
  if (spaced) set_spacing(content, text.charspacing, word_spacing, text.horizscaling);
  content.text_position(x, y);
  return spaced;
}

void end_line(pdf_content_stream &content, const pdf_text_state &text, const pdf_font_metrics &m, bool spaced,
              double x, double y, double width) {
  content.op("ET");
  // Outside our text objects the spacing stays at its defaults, so no later
  // text inherits it whatever save/restore nesting it lies in.
  if (spaced) set_spacing(content, 0, 0, 100);
  draw_decorations(content, text, m, x, y, width);
}

}  // namespace

void pdf_draw_text_line(pdf_document &doc, const pdf_text_state &text, const pdf_prepared_text &prepared,
                        std::size_t begin, std::size_t end, double x, double y, double extra_word_spacing) {
  if (begin >= end) return;
  const pdf_loaded_font &font = pdf_font_at(doc, text.font);
  pdf_content_stream &content = doc.page.content;
  double scale = text.horizscaling / 100.0;
  // PDF scales Tc and Tw by the horizontal scaling; the extra spacing is
  // wanted on the page, so it is divided back.
  double word_spacing = text.wordspacing + extra_word_spacing / scale;
  const bool spaced = begin_line(content, text, font.resource_name, word_spacing, x, y);
  const bool measured = decorated(text);  // the width only serves the decoration lines
  std::string_view current = font.resource_name;
  double width = 0;
  pdf_for_each_run(doc, prepared, begin, end, [&](const pdf_text_run &run) {
    if (run.resource_name != current) content.font_op(run.resource_name, text.size);
    current = run.resource_name;
    if (run.shaped) {
      content.op(glyph_operations(*run.shaped, *run.font->sfnt, text.size, word_spacing));
    } else {
      pdf_std_note_codes(*run.font, run.codes);
      content.show_text(run.codes);
    }
    if (measured) width += pdf_run_width(run, text.size, text.charspacing, word_spacing, text.horizscaling);
  });
  end_line(content, text, font.metrics, spaced, x, y, width);
}

void pdf_draw_byte_line(pdf_document &doc, const pdf_text_state &text, std::string_view codes, double x,
                        double y) {
  if (codes.empty()) return;
  const pdf_loaded_font &font = pdf_font_at(doc, text.font);
  pdf_content_stream &content = doc.page.content;
  const bool spaced = begin_line(content, text, font.resource_name, text.wordspacing, x, y);
  pdf_std_note_codes(font, codes);
  content.show_text(codes);
  const double width = decorated(text) ? pdf_text_width(font.metrics, codes, text.size, text.charspacing,
                                                        text.wordspacing, text.horizscaling)
                                       : 0;
  end_line(content, text, font.metrics, spaced, x, y, width);
}
