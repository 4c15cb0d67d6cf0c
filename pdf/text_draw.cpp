// Text lines and their decoration in the content stream.
#include "text_draw.h"

#include <algorithm>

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

}  // namespace

double pdf_current_text_width(const pdf_document &doc, const pdf_text_state &text, std::string_view encoded) {
  const pdf_font_metrics &metrics = pdf_font_at(doc, text.font).metrics;
  return pdf_text_width(metrics, encoded, text.size, text.charspacing, text.wordspacing, text.horizscaling);
}

void pdf_draw_text_line(pdf_document &doc, const pdf_text_state &text, std::string_view encoded, double x,
                        double y, double extra_word_spacing) {
  if (encoded.empty()) return;
  const pdf_loaded_font &font = pdf_font_at(doc, text.font);
  pdf_content_stream &content = doc.page.content;
  double scale = text.horizscaling / 100.0;
  // PDF scales Tc and Tw by the horizontal scaling; the extra spacing is
  // wanted on the page, so it is divided back.
  double word_spacing = text.wordspacing + extra_word_spacing / scale;
  bool spaced = text.charspacing != 0 || word_spacing != 0 || text.horizscaling != 100;
  content.op("BT");
  content.font_op(font.resource_name, text.size);
  if (spaced) set_spacing(content, text.charspacing, word_spacing, text.horizscaling);
  content.op({1, 0, 0, 1, x, y}, "Tm");
  content.show_text(encoded);
  content.op("ET");
  // Outside our text objects the spacing stays at its defaults, so no later
  // text inherits it whatever save/restore nesting it lies in.
  if (spaced) set_spacing(content, 0, 0, 100);
  double width =
      pdf_text_width(font.metrics, encoded, text.size, text.charspacing, word_spacing, text.horizscaling);
  draw_decorations(content, text, font.metrics, x, y, width);
}
