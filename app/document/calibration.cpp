// The calibration sheet. Each of the four scales reads one offset: the front
// carries a millimetre scale, the back a vernier of ten ticks 0.9 mm apart
// that lands on it. Held against light, the back's 0 tick falls on the front
// scale at the offset in whole millimetres and the back tick that lines up
// with a front tick gives the tenths. Scales run in the direction in which
// the reading is the back offset to enter: a positive offset moves back pages
// right or up.
#include "calibration.h"

#include <cmath>
#include <string>
#include <vector>

#include "document.h"
#include "document_messages.h"
#include "pdflib.h"

#define YLOG_MODULE_NAME "document"

namespace {

constexpr double kMm = 1 / 0.3528;   // points per millimetre
constexpr double kInset = 20 * kMm;  // from the paper edge to a scale's base line
constexpr double kTick = 3 * kMm, kLongTick = 5 * kMm;
constexpr double kFontSize = 7;

struct page {
  PDF *pdf;
  int font;
  double width, height;
};

// Where a point of the front lies on the back page once the sheet is turned
// over: left to right mirrors x, top to bottom mirrors y.
struct flip {
  bool turned;  // false: the front itself
  bool left_to_right;
  double width, height;
  double x(double front_x, double) const { return turned && left_to_right ? width - front_x : front_x; }
  double y(double, double front_y) const { return turned && !left_to_right ? height - front_y : front_y; }
};

void line(PDF *pdf, double x0, double y0, double x1, double y1) {
  PDF_moveto(pdf, x0, y0);
  PDF_lineto(pdf, x1, y1);
}

// A text centred on (x, y).
void label(const page &p, const std::string &text, double x, double y) {
  double width = PDF_stringwidth(p.pdf, text.c_str(), p.font, kFontSize);
  PDF_fit_textline(p.pdf, text.c_str(), 0, x - width / 2, y - kFontSize / 3, "");
}

// One scale: its base line through (x, y) along x (`along_x`) or along y;
// readings grow in `direction` (+1 or -1) along that axis; ticks stand on
// the side `outward` (+1 or -1) of the base line across it.
struct scale {
  double x, y;
  bool along_x;
  double direction, outward;
};

// A point `at` along the scale and `across` away from its base line, in
// front coordinates.
void scale_point(const scale &s, double at, double across, double *x, double *y) {
  *x = s.along_x ? s.x + at * s.direction : s.x + across * s.outward;
  *y = s.along_x ? s.y + across * s.outward : s.y + at * s.direction;
}

// Ticks at `step` mm from `first` to `last` along the scale, across from
// `from` to `from + length`, seen through `f`; numbered when `every` divides
// the count (the number shown is the count itself).
void draw_ticks(const page &p, const scale &s, const flip &f, double step, int first, int last, double side,
                int every) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = first; k <= last; ++k) {
      double length = side * (k % 5 == 0 ? kLongTick : kTick), x0, y0, x1, y1;
      scale_point(s, k * step * kMm, 0, &x0, &y0);
      scale_point(s, k * step * kMm, pass == 0 ? length : length * 1.5, &x1, &y1);
      if (pass == 0)
        line(p.pdf, f.x(x0, y0), f.y(x0, y0), f.x(x1, y1), f.y(x1, y1));
      else if (k % every == 0)
        label(p, std::to_string(k), f.x(x1, y1), f.y(x1, y1));
    }
    if (pass == 0) PDF_stroke(p.pdf);
  }
}

// The front's millimetre scale, -10 to 10 mm, numbered every 5 mm, its
// ticks on the outer side of the base line.
void draw_main_scale(const page &p, const scale &s) {
  draw_ticks(p, s, flip{false, false, p.width, p.height}, 1, -10, 10, 1, 5);
}

// The back's vernier: ticks 0.9 mm apart, numbered 0 to 10, on the inner
// side of the base line, placed where they land behind the front scale.
void draw_vernier(const page &p, const scale &s, const flip &f) {
  draw_ticks(p, s, f, 0.9, 0, 10, -1, 1);
}

// The four scales: top and bottom read x, left and right read y. A printer
// that moves the back page by e along an axis the turn over mirrors shows the
// back moved by -e through the paper, along the other axis by e; the offset
// that corrects it is -e. So each scale counts in the direction that makes
// its reading that offset.
std::vector<scale> scales(const page &p, const flip &f) {
  double x_direction = f.left_to_right ? 1 : -1, y_direction = f.left_to_right ? -1 : 1;
  return {{p.width / 2, p.height - kInset, true, x_direction, 1},
          {p.width / 2, kInset, true, x_direction, -1},
          {kInset, p.height / 2, false, y_direction, -1},
          {p.width - kInset, p.height / 2, false, y_direction, 1}};
}

void draw_cross(const page &p) {
  double cx = p.width / 2, cy = p.height / 2, arm = 10 * kMm;
  line(p.pdf, cx - arm, cy, cx + arm, cy);
  line(p.pdf, cx, cy - arm, cx, cy + arm);
  PDF_circle(p.pdf, cx, cy, arm / 2);
  PDF_stroke(p.pdf);
}

// 100 mm with a tick every millimetre: if a ruler laid on the printed sheet
// does not read 100 mm, the printer scaled the page.
void draw_ruler(const page &p) {
  double left = p.width / 2 - 50 * kMm, y = p.height / 2 - 40 * kMm;
  line(p.pdf, left, y, left + 100 * kMm, y);
  for (int k = 0; k <= 100; ++k) {
    double length = k % 10 == 0 ? kLongTick : k % 5 == 0 ? 3.5 * kMm : 2 * kMm;
    line(p.pdf, left + k * kMm, y, left + k * kMm, y + length);
  }
  PDF_stroke(p.pdf);
  for (int k = 0; k <= 100; k += 10) label(p, std::to_string(k), left + k * kMm, y + 1.5 * kLongTick);
  label(p, "100 mm at actual size", p.width / 2, y - 2 * kTick);
}

void begin_page(const page &p) {
  pdf_optlist boxes;
  for (const char *box : {"artbox", "bleedbox", "cropbox", "trimbox"})
    boxes.numbers(box, {0, 0, p.width, p.height});
  PDF_begin_page_ext(p.pdf, p.width, p.height, boxes.c_str());
  PDF_setcolor(p.pdf, "fillstroke", "gray", 0, 0, 0, 0);
  PDF_setlinewidth(p.pdf, 0.25);
}

// The sheet is laid out as a deck without cards on the paper, with the
// back pages printed as `back_side` says: its page size and the way its back
// is turned over are then those of every deck printed with the same options.
tq_deck_layout sheet_layout(tq_measure width, tq_measure height, int32_t back_side) {
  tq_main settings{};
  settings.back_side = back_side;
  tq_deck deck{};
  deck.paper_width = width;
  deck.paper_height = height;
  tq_lay_out_deck(&settings, &deck);
  return deck.layout;
}

void write_pages(const page &sheet, const flip &f) {
  std::vector<scale> all = scales(sheet, f);
  begin_page(sheet);
  PDF_setfont(sheet.pdf, sheet.font, kFontSize);
  draw_cross(sheet);
  for (const scale &s : all) draw_main_scale(sheet, s);
  draw_ruler(sheet);
  label(sheet, "Front: print double-sided at 100 %, hold against light, read each scale at the back's 0",
        sheet.width / 2, sheet.height / 2 + 30 * kMm);
  PDF_end_page_ext(sheet.pdf, "");
  begin_page(sheet);
  PDF_setfont(sheet.pdf, sheet.font, kFontSize);
  draw_cross(sheet);
  for (const scale &s : all) draw_vernier(sheet, s, f);
  label(sheet, "Back", sheet.width / 2, sheet.height / 2 + 30 * kMm);
  PDF_end_page_ext(sheet.pdf, "");
}

}  // namespace

bool tq_write_calibration(const char *path, tq_measure width, tq_measure height, int32_t back_side) {
  if (back_side != TQ_BACK_HEIGHT) back_side = TQ_BACK_WIDTH;
  tq_deck_layout layout = sheet_layout(width, height, back_side);
  double w = layout.page_width, h = layout.page_height;
  bool left_to_right = !layout.back.half_turn;  // sheets not turned top to bottom
  PDF *pdf = PDF_new();
  if (!pdf) {
    YLOG_SAY(kOpWriteCalibration, kMsgPdfAllocation);
    return false;
  }
  bool written = tq_catch_pdf_errors(pdf, kOpWriteCalibration, [&] {
    std::string options = "viewerpreferences {" + tq_viewer_preferences(back_side, w > h) + "}";
    if (PDF_begin_document(pdf, path, 0, options.c_str()) == -1) {
      YLOG_SAY(kOpWriteCalibration, kMsgCannotCreateFile, path);
      return false;
    }
    PDF_set_info(pdf, "Title", "Duplex calibration sheet");
    page sheet = {pdf, PDF_load_font(pdf, "Helvetica", 0, "host", ""), w, h};
    write_pages(sheet, flip{true, left_to_right, w, h});
    PDF_end_document(pdf, "");
    return true;
  });
  PDF_delete(pdf);
  return written;
}
