// Path construction and painting.
#include <cmath>

#include "arc_path.h"
#include "kit_error.h"
#include "pdf_document.h"
#include "pdflib.h"

namespace {

// Gives the current page once the numbers have passed. It asks for a page without the "no path"
// condition that PDF_save or PDF_setcolor have, because these calls must work while a path is
// open.
pdf_page_state &path_page(PDF *p, std::initializer_list<double> values) {
  pdf_page_state &page = pdf_require_page(p).page;
  for (double value : values)
    if (!std::isfinite(value)) pdf_fail(PDF_ERR_PARAMETER, "A coordinate is not a finite number.");
  return page;
}

// Each "c" starts at the current point, so the caller must already have written the "m" or "l" to
// the start of the arc. Control points are noted as well: a Bezier curve stays within the hull of
// its four points, so a box around them holds the curve, though it may be larger.
void append_curves(pdf_page_state &page, const pdf_arc_path &arc) {
  for (const pdf_bezier &b : arc.segments) {
    page.content.op({b.x1, b.y1, b.x2, b.y2, b.x3, b.y3}, "c");
    pdf_path_note_point(page, b.x1, b.y1);
    pdf_path_note_point(page, b.x2, b.y2);
    pdf_path_note_point(page, b.x3, b.y3);
  }
}

// A painting operator ends the path; with no path there is nothing to paint.
void paint(PDF *p, const char *op) {
  pdf_page_state &page = pdf_require_page(p).page;
  if (!page.path_open) return;
  page.content.op(op);
  page.path_open = false;
}

}  // namespace

void PDF_moveto(PDF *p, double x, double y) {
  pdf_run_api(p, "PDF_moveto", [&] {
    pdf_page_state &page = path_page(p, {x, y});
    // Called before the operator is written and before path_open changes, so that it sees the page
    // as it was ahead of this point. With a path already open, the "m" starts another subpath in
    // it.
    pdf_path_begin(page);
    page.content.op({x, y}, "m");
    pdf_path_note_point(page, x, y);
    page.path_open = true;
  });
}

void PDF_lineto(PDF *p, double x, double y) {
  pdf_run_api(p, "PDF_lineto", [&] {
    pdf_page_state &page = path_page(p, {x, y});
    if (!page.path_open) pdf_fail(PDF_ERR_SCOPE, "PDF_lineto needs a current point.");
    page.content.op({x, y}, "l");
    pdf_path_note_point(page, x, y);
  });
}

void PDF_curveto(PDF *p, double x1, double y1, double x2, double y2, double x3, double y3) {
  pdf_run_api(p, "PDF_curveto", [&] {
    pdf_page_state &page = path_page(p, {x1, y1, x2, y2, x3, y3});
    if (!page.path_open) pdf_fail(PDF_ERR_SCOPE, "PDF_curveto needs a current point.");
    page.content.op({x1, y1, x2, y2, x3, y3}, "c");
    pdf_path_note_point(page, x1, y1);
    pdf_path_note_point(page, x2, y2);
    pdf_path_note_point(page, x3, y3);
  });
}

void PDF_arc(PDF *p, double x, double y, double r, double alpha, double beta) {
  pdf_run_api(p, "PDF_arc", [&] {
    pdf_page_state &page = path_page(p, {x, y, r, alpha, beta});
    // Zero is allowed; only negative radii are refused.
    if (r < 0) pdf_fail(PDF_ERR_PARAMETER, "Arc radius must not be negative.");
    pdf_arc_path arc = pdf_make_arc(x, y, r, alpha, beta);
    // An arc continues the current path with a line to its start.
    pdf_path_begin(page);
    // Depends on path_open as it was before this call, so the flag may only be set afterwards.
    page.content.op({arc.start_x, arc.start_y}, page.path_open ? "l" : "m");
    pdf_path_note_point(page, arc.start_x, arc.start_y);
    page.path_open = true;
    append_curves(page, arc);
  });
}

void PDF_circle(PDF *p, double x, double y, double r) {
  pdf_run_api(p, "PDF_circle", [&] {
    pdf_page_state &page = path_page(p, {x, y, r});
    if (r < 0) pdf_fail(PDF_ERR_PARAMETER, "Circle radius must not be negative.");
    pdf_arc_path arc = pdf_make_arc(x, y, r, 0, 360);
    pdf_path_begin(page);
    // Uses "m" even when a path is open, unlike PDF_arc, so no line joins the circle to what came
    // before.
    page.content.op({arc.start_x, arc.start_y}, "m");
    pdf_path_note_point(page, arc.start_x, arc.start_y);
    append_curves(page, arc);
    // Closes the ring so that a stroke gets a join there and not two line ends.
    page.content.op("h");
    page.path_open = true;
  });
}

void PDF_rect(PDF *p, double x, double y, double width, double height) {
  pdf_run_api(p, "PDF_rect", [&] {
    pdf_page_state &page = path_page(p, {x, y, width, height});
    pdf_path_begin(page);
    page.content.op({x, y, width, height}, "re");
    pdf_path_note_point(page, x, y);
    // Two opposite corners are enough for the box. Negative sizes work too: x = 10 with width -4
    // notes 10 and 6.
    pdf_path_note_point(page, x + width, y + height);
    page.path_open = true;
  });
}

void PDF_closepath(PDF *p) {
  pdf_run_api(p, "PDF_closepath", [&] {
    pdf_page_state &page = pdf_require_page(p).page;
    // The path stays open after "h", so it can still be extended or painted. Without a path the
    // call does nothing.
    if (page.path_open) page.content.op("h");
  });
}

void PDF_stroke(PDF *p) {
  pdf_run_api(p, "PDF_stroke", [&] { paint(p, "S"); });
}

void PDF_fill(PDF *p) {
  pdf_run_api(p, "PDF_fill", [&] { paint(p, "f"); });
}

// "B" fills first and strokes on top, so the inner half of the line covers the fill.
void PDF_fill_stroke(PDF *p) {
  pdf_run_api(p, "PDF_fill_stroke", [&] { paint(p, "B"); });
}

// "W" only marks the path as a clip and takes effect with the next painting operator; "n" is that
// operator and leaves no ink. The clip then lasts until the enclosing "Q".
void PDF_clip(PDF *p) {
  pdf_run_api(p, "PDF_clip", [&] { paint(p, "W n"); });
}
