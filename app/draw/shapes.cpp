// Lines, Bézier curves, polygons, circles, ellipses, boxes, grids and
// hexagons. Each drawer checks the attributes its row requires, evaluates
// its geometry in the row's order (the first failure skips the element
// before any PDF call), then hands its path to the shared drawing sequence.
#include "shapes.h"

#include <cmath>

#include "draw_messages.h"
#include "drawers.h"
#include "drawing.h"
#include "pdflib.h"

namespace {

// The start every shape drawer shares: the card origin in points, and the
// geometry (the lengths its row requires) once the required attributes are
// there and every length evaluates; else the empty declaration `empty` or
// the first length's expression error is logged and the element skipped.
struct shape_start {
  double ox, oy;
  double p[kTqMostGeometry];
};

bool start_shape(const tq_drawing &drawing, const ylog_message &empty, const char *what, tq_measure x,
                 tq_measure y, shape_start *start) {
  start->ox = tq_measure_convert(x, TQ_POINT);
  start->oy = tq_measure_convert(y, TQ_POINT);
  if (!tq_has_required(drawing)) {
    tq_log_empty_declaration(drawing, empty, what);
    return false;
  }
  return tq_eval_geometry(drawing, start->p);
}

// The styles of closed shapes that turn about their anchor, in their order.
constexpr std::initializer_list<tq_style> kClosedShapeStyles = {
    TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_ROTATION, TQ_STYLE_DASH};

// Evaluates the positions `names` of a polygon child, in order, adding the
// card origin; the first failure is reported with the polygon's line.
bool eval_child_points(const tq_drawing &polygon, const ydom_node_t *child,
                       std::initializer_list<const char *> names, double origin_x, double origin_y,
                       double *points) {
  tq_drawing drawing = {polygon.main, child, polygon.kind, polygon.deck};
  bool is_x = true;
  for (const char *name : names) {
    if (!tq_eval_length(drawing, name, drawing.unit(), points)) {
      // The value is the child's; the message is the polygon's.
      tq_log_attribute_message(polygon, kMsgBadLineParameter, kMsgBadLineParameterInCell, name,
                               tq_attribute_cell(drawing, name));
      return false;
    }
    *points++ += is_x ? origin_x : origin_y;
    is_x = !is_x;
  }
  return true;
}

// One side of a polygon, a `line` or `bezier` child; a child with a bad coordinate
// adds nothing. A bezier's control points are checked even when its end
// point failed.
void add_polygon_side(const tq_drawing &polygon, const tq_element_kind &side, const ydom_node_t *child,
                      PDF *pdf, const tq_frame &frame, double origin_x, double origin_y) {
  double end[2];
  bool end_ok = eval_child_points(polygon, child, {tq_attr::x, tq_attr::y}, origin_x, origin_y, end);
  if (side.id == TQ_KIND_SIDE_LINE) {
    if (end_ok) PDF_lineto(pdf, frame.x(end[0]), frame.y(end[1]));
    return;
  }
  double cp[4];
  if (!eval_child_points(polygon, child, {tq_attr::cp_x1, tq_attr::cp_y1, tq_attr::cp_x2, tq_attr::cp_y2},
                         origin_x, origin_y, cp) ||
      !end_ok)
    return;
  PDF_curveto(pdf, frame.x(cp[0]), frame.y(cp[1]), frame.x(cp[2]), frame.y(cp[3]), frame.x(end[0]),
              frame.y(end[1]));
}

// A grid count: an empty text is 0; anything else must be a number.
bool eval_count(const tq_drawing &drawing, const char *name, double *count) {
  tq_owned_text text(tq_node_attribute(drawing.element, name));
  if (text && text.get()[0] == '\0') {
    *count = 0;
    return true;
  }
  if (tq_eval_number(drawing, name, count)) return true;
  tq_log_expression_error(drawing, name);
  return false;
}

// The outline of nw by nh cells of cw by ch, then its inner lines: the
// counts need not be whole, and a fill covers the outline as one piece.
void grid_path(PDF *pdf, double x, double y, double cw, double ch, double nw, double nh) {
  PDF_rect(pdf, x, y, cw * nw, ch * nh);
  tq_grid_lines columns = tq_inner_grid_lines(nw, cw), rows = tq_inner_grid_lines(nh, ch);
  for (long i = 1; i <= columns.drawn; ++i) {
    double k = static_cast<double>(i * columns.step);
    PDF_moveto(pdf, x + cw * k, y);
    PDF_lineto(pdf, x + cw * k, y + ch * nh);
  }
  for (long i = 1; i <= rows.drawn; ++i) {
    double k = static_cast<double>(i * rows.step);
    PDF_moveto(pdf, x, y + ch * k);
    PDF_lineto(pdf, x + cw * nw, y + ch * k);
  }
}

// Says so when a grid's lines are reduced, once per direction.
void warn_reduced_grid(const tq_drawing &drawing, double count, double cell) {
  tq_grid_lines lines = tq_inner_grid_lines(count, cell);
  if (lines.step > 1)
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgGridReduced, lines.drawn, drawing.place().c_str());
}

// A regular hexagon `w` wide across its vertical sides, pointing up and
// down, from the lower-left corner (x, y) of its bounding box.
void hexagon_path(PDF *pdf, double x, double y, double w) {
  double h = w / 2, d = h * std::tan(0.5235987755982988), t = 4 * d;
  PDF_moveto(pdf, x + h, y);
  PDF_lineto(pdf, x, y + d);
  PDF_lineto(pdf, x, y + t - d);
  PDF_lineto(pdf, x + h, y + t);
  PDF_lineto(pdf, x + w, y + t - d);
  PDF_lineto(pdf, x + w, y + d);
  PDF_closepath(pdf);
}

// An ellipse of radii rx and ry about (cx, cy): four quarter curves, each
// a cubic Bézier whose control points lie kappa times the radius along the
// tangents, closed.
void ellipse_path(PDF *pdf, double cx, double cy, double rx, double ry) {
  constexpr double kKappa = 0.5522847498307936;  // 4 (√2 − 1) / 3
  double kx = kKappa * rx, ky = kKappa * ry;
  PDF_moveto(pdf, cx + rx, cy);
  PDF_curveto(pdf, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  PDF_curveto(pdf, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  PDF_curveto(pdf, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  PDF_curveto(pdf, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  PDF_closepath(pdf);
}

}  // namespace

std::optional<double> tq_eval_radius(const tq_drawing &drawing) {
  if (!tq_has_attributes(drawing.element, {tq_attr::radius})) return std::nullopt;
  double radius;
  if (tq_eval_length(drawing, tq_attr::radius, drawing.unit(), &radius) && radius >= 0) return radius;
  tq_log_expression_error(drawing, tq_attr::radius);
  return std::nullopt;
}

void tq_box_path(PDF *pdf, double x, double y, double width, double height, std::optional<double> radius) {
  if (!radius) {
    PDF_rect(pdf, x, y, width, height);
    return;
  }
  double r = *radius;
  PDF_arc(pdf, x + r, y + r, r, 180, 270);
  PDF_arc(pdf, x + width - r, y + r, r, 270, 0);
  PDF_arc(pdf, x + width - r, y + height - r, r, 0, 90);
  PDF_arc(pdf, x + r, y + height - r, r, 90, 180);
  PDF_closepath(pdf);
}

tq_grid_lines tq_inner_grid_lines(double count, double cell) {
  constexpr double kClosest = 0.01;  // points between two lines at least
  constexpr long kMost = 1000000;    // lines at most
  tq_grid_lines lines = {0, 1, 0};
  if (!(count > 1)) return lines;
  lines.wanted = static_cast<long>(std::ceil(count) - 1);  // the integers k with 1 <= k < count
  double spread = std::ceil(kClosest / std::fabs(cell));   // infinite for cells of 0
  if (spread > 1) lines.step = spread < lines.wanted ? static_cast<long>(spread) : lines.wanted;
  if (lines.wanted / lines.step > kMost) lines.step = (lines.wanted + kMost - 1) / kMost;
  lines.drawn = lines.wanted / lines.step;
  return lines;
}

bool tq_put_line(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                 tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_LINE), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclarationError, "line", x, y, &s)) return false;
  double x1 = s.ox + s.p[0], y1 = s.oy + s.p[1], x2 = s.ox + s.p[2], y2 = s.oy + s.p[3];
  tq_draw_shape(drawing, x1, y1, {TQ_STYLE_COLOR, TQ_STYLE_WIDTH, TQ_STYLE_DASH}, TQ_PAINT_STROKE,
                [&](PDF *pdf, const tq_frame &) {
                  PDF_moveto(pdf, x1, y1);
                  PDF_lineto(pdf, x2, y2);
                });
  return true;
}

bool tq_put_bezier(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                   tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_BEZIER), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclarationError, "line", x, y, &s)) return false;
  double *p = s.p;  // x1 y1 x2 y2, then the control points
  for (int i = 0; i < 8; i += 2) p[i] += s.ox, p[i + 1] += s.oy;
  tq_draw_shape(drawing, p[0], p[1], {TQ_STYLE_COLOR, TQ_STYLE_WIDTH, TQ_STYLE_DASH}, TQ_PAINT_STROKE,
                [&](PDF *pdf, const tq_frame &) {
                  PDF_moveto(pdf, p[0], p[1]);
                  PDF_curveto(pdf, p[4], p[5], p[6], p[7], p[2], p[3]);
                });
  return true;
}

bool tq_put_polygon(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                    tq_measure y) {
  const tq_element_kind &polygon = tq_kind(TQ_KIND_POLYGON);
  tq_drawing drawing = {main, element, &polygon, deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclaration, "polygon", x, y, &s)) return false;
  double start_x = s.ox + s.p[0], start_y = s.oy + s.p[1];
  // The rotation comes last, so the colours and widths are set unturned; the
  // sides are card positions that turn with the start point.
  tq_draw_shape(
      drawing, start_x, start_y,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH, TQ_STYLE_ROTATION},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        PDF_moveto(pdf, frame.x(start_x), frame.y(start_y));
        for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child))
          if (const tq_element_kind *side = tq_child_kind(polygon, child))
            add_polygon_side(drawing, *side, child, pdf, frame, s.ox, s.oy);
        PDF_closepath(pdf);
      });
  return true;
}

bool tq_put_circle(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                   tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_CIRCLE), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclarationError, "circle", x, y, &s)) return false;
  // The PDF layer refuses a negative radius by ending the document.
  if (s.p[2] < 0) {
    tq_log_expression_error(drawing, tq_attr::radius);
    return false;
  }
  double cx = s.ox + s.p[0], cy = s.oy + s.p[1], r = s.p[2];
  tq_draw_shape(drawing, cx, cy,
                {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH},
                TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &) { PDF_circle(pdf, cx, cy, r); });
  return true;
}

bool tq_put_ellipse(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                    tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_ELLIPSE), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclarationError, "ellipse", x, y, &s)) return false;
  // Negative radii are refused as the circle's is.
  for (int i : {2, 3}) {
    if (s.p[i] < 0) {
      tq_log_expression_error(drawing, i == 2 ? tq_attr::rx : tq_attr::ry);
      return false;
    }
  }
  double cx = s.ox + s.p[0], cy = s.oy + s.p[1], rx = s.p[2], ry = s.p[3];
  tq_draw_shape(
      drawing, cx, cy, kClosedShapeStyles, TQ_PAINT_BY_COLORS,
      [&](PDF *pdf, const tq_frame &frame) { ellipse_path(pdf, frame.x(cx), frame.y(cy), rx, ry); });
  return true;
}

bool tq_put_box(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_BOX), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclaration, "box", x, y, &s)) return false;
  std::optional<double> radius = tq_eval_radius(drawing);
  double left = s.ox + s.p[0], bottom = s.oy + s.p[1], width = s.p[2], height = s.p[3];
  tq_draw_shape(drawing, left, bottom, kClosedShapeStyles, TQ_PAINT_BY_COLORS,
                [&](PDF *pdf, const tq_frame &frame) {
                  tq_box_path(pdf, frame.x(left), frame.y(bottom), width, height, radius);
                });
  return true;
}

bool tq_put_grid(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                 tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_GRID), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclaration, "grid", x, y, &s)) return false;
  double nw, nh;
  if (!eval_count(drawing, tq_attr::nbr_width, &nw) || !eval_count(drawing, tq_attr::nbr_height, &nh))
    return false;
  double left = s.ox + s.p[0], bottom = s.oy + s.p[1], cw = s.p[2], ch = s.p[3];
  warn_reduced_grid(drawing, nw, cw);
  warn_reduced_grid(drawing, nh, ch);
  tq_draw_shape(drawing, left, bottom, kClosedShapeStyles, TQ_PAINT_BY_COLORS,
                [&](PDF *pdf, const tq_frame &frame) {
                  grid_path(pdf, frame.x(left), frame.y(bottom), cw, ch, nw, nh);
                });
  return true;
}

bool tq_put_hexagon(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                    tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_HEXAGON), deck};
  shape_start s;
  if (!start_shape(drawing, kMsgEmptyDeclaration, "hexagon", x, y, &s)) return false;
  double left = s.ox + s.p[0], bottom = s.oy + s.p[1], w = s.p[2];
  tq_draw_shape(
      drawing, left, bottom, kClosedShapeStyles, TQ_PAINT_BY_COLORS,
      [&](PDF *pdf, const tq_frame &frame) { hexagon_path(pdf, frame.x(left), frame.y(bottom), w); });
  return true;
}
