// The band behind the cards and the cut marks of a page. Outer marks run from
// the paper edge into the outer half of the margin, in black; inner marks
// continue them over the band, in black or white by the band's luminance so
// that they stay visible on it.
#include <cctype>
#include <cstring>

#include "imposition.h"
#include "pdflib.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One colour component from two hexadecimal digits, from 0 to 1; -1 when the
// digits are not hexadecimal.
double component(const char *digits) {
  int high = hex_digit(digits[0]), low = hex_digit(digits[1]);
  if (high < 0 || low < 0) return -1;
  return (high * 16 + low) / 255.0;
}

// Vertical segments at each x in `xs` from y0 to y1 and from H - y0 to
// H - y1; horizontal ones at each y in `ys` likewise from the side edges.
void add_mark_segments(PDF *pdf, const tq_sheet &sheet, const std::vector<double> &xs,
                       const std::vector<double> &ys, double v0, double v1, double h0, double h1) {
  for (double x : xs) {
    PDF_moveto(pdf, x, v0);
    PDF_lineto(pdf, x, v1);
    PDF_moveto(pdf, x, sheet.height - v0);
    PDF_lineto(pdf, x, sheet.height - v1);
  }
  for (double y : ys) {
    PDF_moveto(pdf, h0, y);
    PDF_lineto(pdf, h1, y);
    PDF_moveto(pdf, sheet.width - h0, y);
    PDF_lineto(pdf, sheet.width - h1, y);
  }
}

// Fills the band when the page has a valid colour for it; returns the
// luminance that chooses the inner marks' colour (0 without a band).
double draw_band(PDF *pdf, const tq_sheet &sheet, const char *band_text) {
  tq_rgb color;
  if (!band_text || !tq_parse_band_color(band_text, &color)) return 0;
  PDF_setcolor(pdf, "fill", "rgb", color.red, color.green, color.blue, 0);
  PDF_rect(pdf, sheet.margin_width / 2, sheet.margin_height / 2, sheet.width - sheet.margin_width,
           sheet.height - sheet.margin_height);
  PDF_fill(pdf);
  return tq_luminance(color);
}

}  // namespace

bool tq_parse_band_color(const char *text, tq_rgb *color) {
  // "#" and three components of two hexadecimal digits each; whatever
  // follows the sixth digit is ignored ("#ff000080", "#ff0000 ").
  if (!text || text[0] != '#' || strnlen(text, 7) < 7) return false;
  double red = component(text + 1), green = component(text + 3), blue = component(text + 5);
  if (red < 0 || green < 0 || blue < 0) return false;
  *color = tq_rgb{red, green, blue};
  return true;
}

double tq_luminance(const tq_rgb &color) {
  return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
}

bool tq_inner_marks_are_black(double luminance) {
  return luminance >= 0.1;
}

std::vector<double> tq_column_mark_positions(const tq_sheet &sheet, int columns, bool back) {
  std::vector<double> xs;
  bool gaps = sheet.space_width != 0;
  double direction = back ? -1 : 1;
  double start = back ? sheet.width - sheet.margin_width : sheet.margin_width;
  for (int i = 0; i <= columns; ++i) {
    if (i == columns && gaps) break;
    double x = start + direction * i * (sheet.card_width + sheet.space_width);
    xs.push_back(x);
    if (i < columns && gaps) xs.push_back(x + direction * sheet.card_width);
  }
  return xs;
}

std::vector<double> tq_row_mark_positions(const tq_sheet &sheet, int rows) {
  std::vector<double> ys;
  bool gaps = sheet.space_height != 0;
  for (int j = 0; j <= rows; ++j) {
    if (j == rows && gaps) break;
    double y = sheet.margin_height + j * (sheet.card_height + sheet.space_height);
    ys.push_back(y);
    if (j < rows && gaps) ys.push_back(y + sheet.card_height);
  }
  return ys;
}

int tq_draw_marks(tq_main *main, tq_deck *deck, int mode) {
  PDF *pdf = main->pdf;
  tq_sheet sheet = tq_deck_sheet(deck);
  std::vector<double> xs = tq_column_mark_positions(sheet, deck->columns, mode != 0);
  std::vector<double> ys = tq_row_mark_positions(sheet, deck->rows);
  double half_mw = sheet.margin_width / 2, half_mh = sheet.margin_height / 2;

  PDF_save(pdf);
  double luminance = draw_band(pdf, sheet, mode == 0 ? deck->hidden_odd : deck->hidden_even);
  PDF_restore(pdf);

  PDF_save(pdf);
  PDF_setcolor(pdf, "fillstroke", "rgb", 0, 0, 0, 0);
  add_mark_segments(pdf, sheet, xs, ys, 0, half_mh, 0, half_mw);
  PDF_stroke(pdf);
  PDF_restore(pdf);

  PDF_save(pdf);
  double shade = tq_inner_marks_are_black(luminance) ? 0 : 1;
  PDF_setcolor(pdf, "fillstroke", "rgb", shade, shade, shade, 0);
  add_mark_segments(pdf, sheet, xs, ys, half_mh, 2 * sheet.margin_height / 3, half_mw,
                    2 * sheet.margin_width / 3);
  PDF_stroke(pdf);
  PDF_restore(pdf);
  return 1;
}
