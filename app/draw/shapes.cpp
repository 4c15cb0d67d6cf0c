// Lines, Bézier curves, polygons, circles, boxes, grids and hexagons. Each
// drawer checks its required attributes, evaluates its geometry in its fixed
// order (the first failure skips the element before any PDF call), then
// hands its path to the shared drawing sequence.
#include "shapes.h"

#include <cmath>

#include "drawers.h"
#include "drawing.h"
#include "pdflib.h"
#include "text_content.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "card"

namespace {

// The two colour attributes of closed shapes; one of them is required.
bool has_a_color(const ydom_node_t *element) {
  return tq_has_any_attribute(element, {"fill-color", "line-color"});
}

// Evaluates the positions `names` of a polygon child, in order, adding the
// card origin; the first failure is reported with the polygon's line.
bool eval_child_points(const tq_drawing &polygon, const ydom_node_t *child,
                       std::initializer_list<const char *> names, double origin_x, double origin_y,
                       double *points) {
  tq_drawing drawing = {polygon.main, child, polygon.drawer};
  bool is_x = true;
  for (const char *name : names) {
    if (!tq_eval_length(drawing, name, drawing.unit(), points)) {
      YLOG_IN(polygon.module, polygon.drawer, WARN, "Bad line parameter ('%s') [line %d].", name,
              polygon.line());
      return false;
    }
    *points++ += is_x ? origin_x : origin_y;
    is_x = !is_x;
  }
  return true;
}

// One `line` or `bezier` child of a polygon; a child with a bad coordinate
// adds nothing. A bezier's control points are checked even when its end
// point failed.
void add_polygon_child(const tq_drawing &polygon, const ydom_node_t *child, PDF *pdf, const tq_frame &frame,
                       double origin_x, double origin_y) {
  double end[2];
  bool end_ok = eval_child_points(polygon, child, {"x", "y"}, origin_x, origin_y, end);
  if (tq_is_element_named(child, "line")) {
    if (end_ok) PDF_lineto(pdf, frame.x(end[0]), frame.y(end[1]));
    return;
  }
  double cp[4];
  if (!eval_child_points(polygon, child, {"cp-x1", "cp-y1", "cp-x2", "cp-y2"}, origin_x, origin_y, cp) ||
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
    YLOG_IN(drawing.module, drawing.drawer, WARN, "Grid reduced to %ld lines [line %d].", lines.drawn,
            drawing.line());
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

// A card origin coordinate in points.
double points(tq_measure origin) {
  return tq_measure_convert(origin, TQ_POINT);
}

}  // namespace

std::optional<double> tq_eval_radius(const tq_drawing &drawing) {
  if (!tq_has_attributes(drawing.element, {"radius"})) return std::nullopt;
  double radius;
  if (tq_eval_length(drawing, "radius", drawing.unit(), &radius) && radius >= 0) return radius;
  tq_log_expression_error(drawing, "radius");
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

int tq_put_line(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x1", "y1", "x2", "y2", "color"})) {
    tq_log_empty_declaration(drawing, YLOG_ERR, "line");
    return 0;
  }
  double p[4];
  if (!tq_eval_geometry(drawing, {"x1", "y1", "x2", "y2"}, p)) return 0;
  double x1 = ox + p[0], y1 = oy + p[1], x2 = ox + p[2], y2 = oy + p[3];
  tq_draw_shape(drawing, x1, y1, {TQ_STYLE_COLOR, TQ_STYLE_WIDTH, TQ_STYLE_DASH}, TQ_PAINT_STROKE,
                [&](PDF *pdf, const tq_frame &) {
                  PDF_moveto(pdf, x1, y1);
                  PDF_lineto(pdf, x2, y2);
                });
  return 1;
}

int tq_put_bezier(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x1", "y1", "x2", "y2", "cp-x1", "cp-y1", "cp-x2", "cp-y2", "color"})) {
    tq_log_empty_declaration(drawing, YLOG_ERR, "line");
    return 0;
  }
  double p[8];
  if (!tq_eval_geometry(drawing, {"x1", "y1", "x2", "y2", "cp-x1", "cp-y1", "cp-x2", "cp-y2"}, p)) return 0;
  for (int i = 0; i < 8; i += 2) p[i] += ox, p[i + 1] += oy;
  tq_draw_shape(drawing, p[0], p[1], {TQ_STYLE_COLOR, TQ_STYLE_WIDTH, TQ_STYLE_DASH}, TQ_PAINT_STROKE,
                [&](PDF *pdf, const tq_frame &) {
                  PDF_moveto(pdf, p[0], p[1]);
                  PDF_curveto(pdf, p[4], p[5], p[6], p[7], p[2], p[3]);
                });
  return 1;
}

int tq_put_polygon(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x,
                   tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x", "y"}) || !has_a_color(element)) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "polygon");
    return 0;
  }
  double p[2];
  if (!tq_eval_geometry(drawing, {"x", "y"}, p)) return 0;
  double start_x = ox + p[0], start_y = oy + p[1];
  // The rotation comes last, so the colours and widths are set unturned; the
  // children are card positions that turn with the start point.
  tq_draw_shape(
      drawing, start_x, start_y,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH, TQ_STYLE_ROTATION},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        PDF_moveto(pdf, frame.x(start_x), frame.y(start_y));
        for (const ydom_node_t *child = element->first_child; child; child = child->next)
          if (tq_is_element_named(child, "line") || tq_is_element_named(child, "bezier"))
            add_polygon_child(drawing, child, pdf, frame, ox, oy);
        PDF_closepath(pdf);
      });
  return 1;
}

int tq_put_circle(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x", "y", "radius"}) || !has_a_color(element)) {
    tq_log_empty_declaration(drawing, YLOG_ERR, "circle");
    return 0;
  }
  double p[3];
  if (!tq_eval_geometry(drawing, {"x", "y", "radius"}, p)) return 0;
  // The PDF layer refuses a negative radius by ending the document.
  if (p[2] < 0) {
    tq_log_expression_error(drawing, "radius");
    return 0;
  }
  double cx = ox + p[0], cy = oy + p[1], r = p[2];
  tq_draw_shape(drawing, cx, cy,
                {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH},
                TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &) { PDF_circle(pdf, cx, cy, r); });
  return 1;
}

int tq_put_box(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x", "y", "width", "height"}) || !has_a_color(element)) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "box");
    return 0;
  }
  double p[4];
  if (!tq_eval_geometry(drawing, {"x", "y", "width", "height"}, p)) return 0;
  std::optional<double> radius = tq_eval_radius(drawing);
  double left = ox + p[0], bottom = oy + p[1];
  tq_draw_shape(
      drawing, left, bottom,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_ROTATION, TQ_STYLE_DASH},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        tq_box_path(pdf, frame.x(left), frame.y(bottom), p[2], p[3], radius);
      });
  return 1;
}

int tq_put_grid(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x", "y", "cell-width", "cell-height", "nbr-width", "nbr-height"}) ||
      !has_a_color(element)) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "grid");
    return 0;
  }
  double p[4], nw, nh;
  if (!tq_eval_geometry(drawing, {"x", "y", "cell-width", "cell-height"}, p)) return 0;
  if (!eval_count(drawing, "nbr-width", &nw) || !eval_count(drawing, "nbr-height", &nh)) return 0;
  double left = ox + p[0], bottom = oy + p[1], cw = p[2], ch = p[3];
  warn_reduced_grid(drawing, nw, cw);
  warn_reduced_grid(drawing, nh, ch);
  tq_draw_shape(
      drawing, left, bottom,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_ROTATION, TQ_STYLE_DASH},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        grid_path(pdf, frame.x(left), frame.y(bottom), cw, ch, nw, nh);
      });
  return 1;
}

int tq_put_hexagon(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x,
                   tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  double ox = points(x), oy = points(y);
  if (!tq_has_attributes(element, {"x", "y", "width"}) || !has_a_color(element)) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "hexagon");
    return 0;
  }
  double p[3];
  if (!tq_eval_geometry(drawing, {"x", "y", "width"}, p)) return 0;
  double left = ox + p[0], bottom = oy + p[1], w = p[2];
  tq_draw_shape(
      drawing, left, bottom,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_ROTATION, TQ_STYLE_DASH},
      TQ_PAINT_BY_COLORS,
      [&](PDF *pdf, const tq_frame &frame) { hexagon_path(pdf, frame.x(left), frame.y(bottom), w); });
  return 1;
}
