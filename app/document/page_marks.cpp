// The band behind the cards and the cut marks of a page. Outer marks run from
// the paper edge into the outer half of the margin, in black; inner marks
// continue them over the band, in black or white by the band's luminance so
// that they stay visible on it.
#include "page_marks.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "draw/draw.h"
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

// The mean colour of a gradient's stops, which stands for the whole band
// when the inner marks choose between black and white.
tq_rgb mean_color(const tq_gradient &gradient) {
  tq_rgb mean{0, 0, 0};
  for (const tq_gradient_stop &stop : gradient.stops) {
    mean.red += stop.color.red;
    mean.green += stop.color.green;
    mean.blue += stop.color.blue;
  }
  double count = static_cast<double>(gradient.stops.size());
  return tq_rgb{mean.red / count, mean.green / count, mean.blue / count};
}

// Fills the band when the page has a valid colour or gradient for it (a
// deck's band that cannot be painted was warned about and dropped before
// its pages); returns the luminance that chooses the inner marks' colour (0
// without a band). The band stays out of the strips kept clear for
// registration marks.
double draw_band(tq_main *main, const tq_deck_layout &layout, const tq_optional_text &band_text) {
  if (!band_text) return 0;
  PDF *pdf = main->pdf;
  const tq_sheet &sheet = layout.sheet;
  double x = std::max(sheet.margin_width / 2, layout.clear_width);
  double y = std::max(sheet.margin_height / 2, layout.clear_height);
  tq_gradient gradient;
  if (tq_parse_gradient(main, band_text->c_str(), &gradient)) {
    PDF_rect(pdf, x, y, sheet.width - 2 * x, sheet.height - 2 * y);
    PDF_fill_gradient(pdf, tq_gradient_options(gradient, false).c_str());
    return tq_luminance(mean_color(gradient));
  }
  tq_rgb color;
  if (!tq_parse_band_color(band_text->c_str(), &color)) return 0;
  PDF_setcolor(pdf, "fill", "rgb", color.red, color.green, color.blue, 0);
  PDF_rect(pdf, x, y, sheet.width - 2 * x, sheet.height - 2 * y);
  PDF_fill(pdf);
  return tq_luminance(color);
}

// Dashes of the fold line: 3 mm on, 3 mm off.
constexpr double kFoldDash = 3 / 0.3528;

// The marks of a deck: how they are set and their lengths in points.
struct mark_setting {
  const tq_marks &marks;
  const tq_mark_lengths &lengths;
};

void set_mark_pen(PDF *pdf, const mark_setting &m, double red, double green, double blue) {
  PDF_setcolor(pdf, "fillstroke", "rgb", red, green, blue, 0);
  if (m.marks.has_width) PDF_setlinewidth(pdf, m.lengths.width);
}

// Marks from the paper edge towards the trim lines: the part in the outer
// half of the margin in the marks' colour, the part over the band in black or
// white by the band's luminance.
void draw_margin_marks(PDF *pdf, const tq_sheet &sheet, const mark_setting &m, const std::vector<double> &xs,
                       const std::vector<double> &ys, double luminance) {
  tq_mark_span v = tq_margin_mark_span(m.marks, m.lengths, sheet.margin_height);
  tq_mark_span h = tq_margin_mark_span(m.marks, m.lengths, sheet.margin_width);
  double half_mw = sheet.margin_width / 2, half_mh = sheet.margin_height / 2;

  PDF_save(pdf);
  set_mark_pen(pdf, m, m.marks.red, m.marks.green, m.marks.blue);
  double v_outer = std::max(v.start, std::min(v.end, half_mh)),
         h_outer = std::max(h.start, std::min(h.end, half_mw));
  add_mark_segments(pdf, sheet, xs, ys, v.start, v_outer, h.start, h_outer);
  PDF_stroke(pdf);
  PDF_restore(pdf);

  PDF_save(pdf);
  double shade = tq_inner_marks_are_black(luminance) ? 0 : 1;
  set_mark_pen(pdf, m, shade, shade, shade);
  add_mark_segments(pdf, sheet, xs, ys, std::min(v.end, std::max(v.start, half_mh)), v.end,
                    std::min(h.end, std::max(h.start, half_mw)), h.end);
  PDF_stroke(pdf);
  PDF_restore(pdf);
}

// The room beside a card edge at `edge`, going in `direction`, before the
// middle of the gap to the next card or the paper edge.
double room_beside(double edge, double direction, const std::vector<double> &edges, double paper) {
  double limit = direction < 0 ? 0 : paper;
  for (double other : edges) {
    double away = (other - edge) * direction;
    if (away > 0)
      limit = direction < 0 ? std::max(limit, (edge + other) / 2) : std::min(limit, (edge + other) / 2);
  }
  return (limit - edge) * direction;
}

// One segment from `distance` to `distance + length` away from a corner, along
// one card edge, cut short at `room`.
void corner_segment(PDF *pdf, double x, double y, double dx, double dy, double distance, double length,
                    double room) {
  double end = std::min(distance + length, room);
  if (end <= distance) return;
  PDF_moveto(pdf, x + dx * distance, y + dy * distance);
  PDF_lineto(pdf, x + dx * end, y + dy * end);
}

// Short marks at every card corner, pointing away from the card along both
// of its edges, in the gaps and margins only.
void draw_corner_marks(PDF *pdf, const tq_sheet &sheet, const mark_setting &m, const std::vector<double> &xs,
                       const std::vector<double> &ys) {
  // Without gaps an edge is shared: it serves as either side of a card.
  auto sides = [](const std::vector<double> &edges, double space) {
    std::vector<std::pair<double, double>> cards;
    if (space != 0)
      for (std::size_t i = 0; i + 1 < edges.size(); i += 2) cards.push_back({edges[i], edges[i + 1]});
    else
      for (std::size_t i = 0; i + 1 < edges.size(); ++i) cards.push_back({edges[i], edges[i + 1]});
    return cards;
  };
  const tq_marks &marks = m.marks;
  double h_distance = marks.has_distance ? m.lengths.distance : sheet.margin_width / 3;
  double h_length = marks.has_length ? m.lengths.length : 2 * sheet.margin_width / 3;
  double v_distance = marks.has_distance ? m.lengths.distance : sheet.margin_height / 3;
  double v_length = marks.has_length ? m.lengths.length : 2 * sheet.margin_height / 3;
  PDF_save(pdf);
  set_mark_pen(pdf, m, marks.red, marks.green, marks.blue);
  for (auto [left, right] : sides(xs, sheet.space_width)) {
    if (left > right) std::swap(left, right);
    for (auto [bottom, top] : sides(ys, sheet.space_height)) {
      if (bottom > top) std::swap(bottom, top);
      for (double x : {left, right}) {
        double dx = x == left ? -1 : 1;
        for (double y : {bottom, top}) {
          double dy = y == bottom ? -1 : 1;
          corner_segment(pdf, x, y, dx, 0, h_distance, h_length, room_beside(x, dx, xs, sheet.width));
          corner_segment(pdf, x, y, 0, dy, v_distance, v_length, room_beside(y, dy, ys, sheet.height));
        }
      }
    }
  }
  PDF_stroke(pdf);
  PDF_restore(pdf);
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

bool tq_band_is_paintable(tq_main *main, const char *text) {
  tq_rgb unused_color;
  tq_gradient unused_gradient;
  if (tq_is_gradient_text(text)) return tq_parse_gradient(main, text, &unused_gradient);
  return tq_parse_band_color(text, &unused_color);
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

tq_mark_span tq_margin_mark_span(const tq_marks &marks, const tq_mark_lengths &lengths, double margin) {
  if (!marks.has_length && !marks.has_distance) return tq_mark_span{0, 2 * margin / 3};
  double distance = marks.has_distance ? lengths.distance : margin / 3;
  double length = marks.has_length ? lengths.length : 2 * margin / 3;
  double end = margin - distance;
  return tq_mark_span{std::max(0.0, end - length), end};
}

void tq_draw_marks(tq_main *main, const tq_deck *deck, const tq_layout_side &side) {
  PDF *pdf = main->pdf;
  const tq_sheet &sheet = deck->layout.sheet;
  PDF_save(pdf);
  double luminance = draw_band(main, deck->layout, side.back ? deck->hidden_even : deck->hidden_odd);
  PDF_restore(pdf);
  const mark_setting m = {deck->marks, deck->layout.marks};
  if (m.marks.style == TQ_MARKS_NONE || tq_registration_of(m.marks.style) ||
      (side.back && m.marks.skip_backs))
    return;
  std::vector<double> xs = tq_column_mark_positions(sheet, deck->columns, side.mirror == TQ_MIRROR_COLUMNS);
  std::vector<double> ys = tq_row_mark_positions(sheet, deck->rows);
  if (side.mirror == TQ_MIRROR_ROWS)
    for (double &y : ys) y = sheet.height - y;
  if (m.marks.style == TQ_MARKS_CORNERS)
    draw_corner_marks(pdf, sheet, m, xs, ys);
  else
    draw_margin_marks(pdf, sheet, m, xs, ys, luminance);
}

void tq_draw_registration_marks(tq_main *main, const tq_deck *deck) {
  const tq_registration *registration = tq_registration_of(deck->marks.style);
  if (!registration) return;
  PDF *pdf = main->pdf;
  const tq_deck_layout &layout = deck->layout;
  PDF_save(pdf);
  PDF_setcolor(pdf, "fill", "gray", 0, 0, 0, 0);
  for (const tq_box &mark : tq_registration_mark_boxes(*registration, deck->marks.four_marks,
                                                       layout.page_width, layout.page_height))
    PDF_rect(pdf, mark.x, mark.y, mark.width, mark.height);
  PDF_fill(pdf);
  PDF_restore(pdf);
}

std::vector<tq_box> tq_registration_mark_boxes(const tq_registration &registration, bool four_marks,
                                               double page_width, double page_height) {
  double inset = registration.inset, length = registration.length, thick = registration.thickness;
  std::vector<tq_box> boxes;
  if (registration.area_width > 0) {
    // The frame round the area, outside it, and a square beyond its top-left
    // corner that tells the machine which way up the sheet lies.
    tq_box a = tq_registration_area(registration, page_width, page_height);
    boxes.push_back({a.x - thick, a.y - thick, a.width + 2 * thick, thick});
    boxes.push_back({a.x - thick, a.y + a.height, a.width + 2 * thick, thick});
    boxes.push_back({a.x - thick, a.y, thick, a.height});
    boxes.push_back({a.x + a.width, a.y, thick, a.height});
    boxes.push_back({a.x - thick - length, a.y + a.height + thick, length, length});
    return boxes;
  }
  // A square at the top left; an L at each other corner, its two arms along
  // the paper's edges, its corner `inset` from both.
  boxes.push_back({inset, page_height - inset - length, length, length});
  auto corner = [&](double x, double y, double dx, double dy) {
    boxes.push_back({dx > 0 ? x : x - length, dy > 0 ? y : y - thick, length, thick});
    boxes.push_back({dx > 0 ? x : x - thick, dy > 0 ? y : y - length, thick, length});
  };
  corner(page_width - inset, page_height - inset, -1, -1);
  corner(inset, inset, 1, 1);
  if (four_marks) corner(page_width - inset, inset, -1, 1);
  return boxes;
}

void tq_draw_fold_line(tq_main *main, const tq_deck_layout &layout) {
  PDF *pdf = main->pdf;
  PDF_save(pdf);
  PDF_setcolor(pdf, "stroke", "gray", 0.5, 0, 0, 0);
  PDF_setlinewidth(pdf, 0.5);
  PDF_setdash(pdf, kFoldDash, kFoldDash);
  PDF_moveto(pdf, layout.fold_from.x, layout.fold_from.y);
  PDF_lineto(pdf, layout.fold_to.x, layout.fold_to.y);
  PDF_stroke(pdf);
  PDF_restore(pdf);
}
