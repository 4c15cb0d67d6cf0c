// The drawing sequence shared by the element drawers. Attribute texts are
// read from the node when needed and released at once; evaluated values are
// released by a guard, so that an error thrown by the PDF layer leaks
// nothing.
#include "drawing.h"

#include <cmath>
#include <string>

#include "data/data.h"
#include "draw_messages.h"
#include "expr/expr.h"
#include "gradient.h"
#include "pdflib.h"
#include "setting_checks.h"

// Messages are reported under the module and the operation of the row of
// the element being drawn (YLOG_SAY_IN).

namespace {

// Lengths and counts beyond this size (in points or cells) are refused: no
// card needs them, and sums and products of such numbers could overflow into
// infinities that the PDF layer rejects, ending the whole document.
constexpr double kLargestUsable = 1e12;

bool is_usable(double number) {
  return std::isfinite(number) && std::fabs(number) <= kLargestUsable;
}

PDF *pdf_of(const tq_drawing &drawing) {
  return drawing.main->pdf;
}

bool has_gradient_fill(const tq_drawing &drawing) {
  tq_attribute_text text(drawing.element, tq_attr::fill_color);
  return tq_is_gradient_text(text.get());
}

void set_color(const tq_drawing &drawing, const char *name, const char *target) {
  if (!tq_has_attributes(drawing.element, {name})) return;
  // A gradient fill is painted with the path, not set as a colour.
  if (name == tq_attr::fill_color && has_gradient_fill(drawing)) return;
  tq_expr_color color;
  if (!tq_eval_color(drawing, name, &color)) {
    tq_log_expression_error(drawing, name);
    return;
  }
  PDF_setcolor(pdf_of(drawing), target, "rgb", color.red, color.green, color.blue, 0);
}

// A negative width is refused here: the PDF layer would end the document.
void set_line_width(const tq_drawing &drawing, const char *name) {
  if (!tq_has_attributes(drawing.element, {name})) return;
  double width;
  if (!tq_eval_length(drawing, name, drawing.unit(), &width) || width < 0) {
    tq_log_expression_error(drawing, name);
    return;
  }
  PDF_setlinewidth(pdf_of(drawing), width);
}

// A dash needs both lengths; a negative one is refused like a failed one.
void set_dash(const tq_drawing &drawing) {
  if (!tq_has_attributes(drawing.element, {tq_attr::dash1, tq_attr::dash2})) return;
  const char *names[2] = {tq_attr::dash1, tq_attr::dash2};
  double lengths[2];
  for (int i = 0; i < 2; ++i) {
    if (!tq_eval_length(drawing, names[i], drawing.unit(), &lengths[i]) || lengths[i] < 0) {
      tq_log_expression_error(drawing, names[i]);
      return;
    }
  }
  PDF_setdash(pdf_of(drawing), lengths[0], lengths[1]);
}

// Creates a graphics state whose `keys` all take the attribute's text,
// quoted as one option value so that it cannot add or change options, and
// applies it at once. A text the PDF layer would refuse is left out with the
// attribute's expression error.
void apply_gstate(const tq_drawing &drawing, const char *name, bool (*is_valid)(const char *),
                  std::initializer_list<const char *> keys) {
  tq_attribute_text text(drawing.element, name);
  if (!text.get()) return;
  if (!is_valid(text.get())) {
    tq_log_expression_error(drawing, name);
    return;
  }
  pdf_optlist options;
  for (const char *key : keys) options.text(key, text.get());
  PDF_set_gstate(pdf_of(drawing), PDF_create_gstate(pdf_of(drawing), options.c_str()));
}

void apply_style(const tq_drawing &drawing, tq_style style, double anchor_x, double anchor_y,
                 tq_frame *frame) {
  switch (style) {
    case TQ_STYLE_FILL_COLOR:
      return set_color(drawing, tq_attr::fill_color, "fill");
    case TQ_STYLE_LINE_COLOR:
      return set_color(drawing, tq_attr::line_color, "stroke");
    case TQ_STYLE_COLOR:
      return set_color(drawing, tq_attr::color, "stroke");
    case TQ_STYLE_LINE_WIDTH:
      return set_line_width(drawing, tq_attr::line_width);
    case TQ_STYLE_WIDTH:
      return set_line_width(drawing, tq_attr::width);
    case TQ_STYLE_DASH:
      return set_dash(drawing);
    case TQ_STYLE_ROTATION:
      *frame = tq_apply_rotation(drawing, anchor_x, anchor_y);
      return;
  }
}

// Fills the path with the gradient of `fill-color` (and strokes it too when
// `stroke`). False, after its expression error, when the gradient cannot be
// read: the path is then painted in the current colour.
bool paint_gradient(const tq_drawing &drawing, bool stroke) {
  tq_attribute_text text(drawing.element, tq_attr::fill_color);
  tq_gradient gradient;
  if (!tq_parse_gradient(drawing.main, text.get(), &gradient)) {
    tq_log_expression_error(drawing, tq_attr::fill_color);
    return false;
  }
  PDF_fill_gradient(pdf_of(drawing), tq_gradient_options(gradient, stroke).c_str());
  return true;
}

// Closed shapes are painted by the presence of their colour attributes, not
// by the success of their evaluation.
void paint_path(const tq_drawing &drawing, tq_paint_rule paint) {
  if (paint == TQ_PAINT_STROKE) {
    PDF_stroke(pdf_of(drawing));
    return;
  }
  bool fill = tq_has_attributes(drawing.element, {tq_attr::fill_color});
  bool stroke = tq_has_attributes(drawing.element, {tq_attr::line_color});
  if (fill && has_gradient_fill(drawing) && paint_gradient(drawing, stroke)) return;
  if (stroke && !fill)
    PDF_stroke(pdf_of(drawing));
  else if (fill && stroke)
    PDF_fill_stroke(pdf_of(drawing));
  else if (fill)
    PDF_fill(pdf_of(drawing));
}

}  // namespace

bool tq_has_attributes(const ydom_node_t *element, std::initializer_list<const char *> names) {
  for (const char *name : names)
    if (!tq_node_has_attribute(element, name)) return false;
  return true;
}

bool tq_has_any_attribute(const ydom_node_t *element, std::initializer_list<const char *> names) {
  for (const char *name : names)
    if (tq_node_has_attribute(element, name)) return true;
  return false;
}

bool tq_has_required(const tq_drawing &drawing) {
  for (const tq_attribute_row &attribute : drawing.kind->attributes)
    if (attribute.required && !tq_node_has_attribute(drawing.element, attribute.name)) return false;
  return !drawing.kind->needs_a_color ||
         tq_has_any_attribute(drawing.element, {tq_attr::fill_color, tq_attr::line_color});
}

std::string tq_attribute_cell(const tq_drawing &drawing, const char *name) {
  // Read as written, for the message alone: the value was read (and its name
  // checked) by the caller, which may report for an element of another kind.
  const char *written = ydom_node_value_ref(ydom_node_attribute_named(drawing.element, name));
  return written ? tq_data_cell_origin_in(drawing.main, drawing.deck, written) : "";
}

void tq_log_attribute_message(const tq_drawing &drawing, const ylog_message &message, const char *name) {
  YLOG_SAY_IN(drawing.module(), drawing.operation(), message, name, drawing.place().c_str());
}

void tq_log_attribute_message(const tq_drawing &drawing, const ylog_message &message,
                              const ylog_message &from_cell, const char *name, const std::string &cell) {
  if (cell.empty()) return tq_log_attribute_message(drawing, message, name);
  YLOG_SAY_IN(drawing.module(), drawing.operation(), from_cell, name, cell.c_str(), drawing.place().c_str());
}

void tq_log_expression_error(const tq_drawing &drawing, const char *name) {
  // An unknown variable already reported at this line says it all.
  if (drawing.main->expr.failed_on_reported_unknown) return;
  tq_log_attribute_message(drawing, kMsgExpressionError, kMsgExpressionErrorInCell, name,
                           tq_attribute_cell(drawing, name));
}

void tq_log_empty_declaration(const tq_drawing &drawing, const ylog_message &message, const char *what) {
  if (drawing.main->expr.failed_on_reported_unknown) return;
  YLOG_SAY_IN(drawing.module(), drawing.operation(), message, what, drawing.place().c_str());
}

bool tq_eval_length(const tq_drawing &drawing, const char *name, tq_unit unit, double *points) {
  tq_attribute result(drawing.main, drawing.element, name, unit);
  if (!result.is(TQ_EXPR_MEASURE)) return false;
  double value = tq_measure_convert(result.value().measure, TQ_POINT);
  if (!is_usable(value)) return false;
  *points = value;
  return true;
}

bool tq_eval_number(const tq_drawing &drawing, const char *name, double *number) {
  tq_attribute result(drawing.main, drawing.element, name, drawing.unit(), tq_attribute_form::as_number);
  if (!result.is(TQ_EXPR_SCALAR) || !is_usable(result.value().scalar)) return false;
  *number = result.value().scalar;
  return true;
}

bool tq_eval_color(const tq_drawing &drawing, const char *name, tq_expr_color *color) {
  tq_attribute_text text(drawing.element, name);
  if (tq_is_gradient_text(text.get())) {
    // Where a flat colour is needed, a gradient gives its first colour.
    tq_gradient gradient;
    if (!tq_parse_gradient(drawing.main, text.get(), &gradient)) return false;
    tq_log_attribute_message(drawing, kMsgGradientNotFlat, name);
    *color = gradient.stops.front().color;
    return true;
  }
  tq_attribute result(drawing.main, drawing.element, name, drawing.unit());
  if (!result.is(TQ_EXPR_COLOR)) return false;
  const tq_expr_color &value = result.value().color;
  if (!std::isfinite(value.red) || !std::isfinite(value.green) || !std::isfinite(value.blue)) return false;
  *color = value;
  return true;
}

bool tq_eval_geometry(const tq_drawing &drawing, std::initializer_list<const char *> names, double *points) {
  for (const char *name : names) {
    if (!tq_eval_length(drawing, name, drawing.unit(), points++)) {
      tq_log_expression_error(drawing, name);
      return false;
    }
  }
  return true;
}

bool tq_eval_geometry(const tq_drawing &drawing, double *points) {
  for (const tq_attribute_row &attribute : drawing.kind->attributes) {
    if (!attribute.required || attribute.kind != TQ_VALUE_LENGTH) continue;
    if (!tq_eval_length(drawing, attribute.name, drawing.unit(), points++)) {
      tq_log_expression_error(drawing, attribute.name);
      return false;
    }
  }
  return true;
}

void tq_rotate_point(tq_measure *x, tq_measure *y, double angle) {
  double a = std::fmod(angle, 360.0) * 3.141592653589793 / 180;
  double px = tq_measure_convert(*x, TQ_POINT), py = tq_measure_convert(*y, TQ_POINT);
  *x = {TQ_POINT, px * std::cos(a) + py * std::sin(a)};
  *y = {TQ_POINT, py * std::cos(a) - px * std::sin(a)};
}

tq_frame tq_apply_rotation(const tq_drawing &drawing, double anchor_x, double anchor_y) {
  tq_frame frame = {0, 0};
  if (!tq_has_attributes(drawing.element, {tq_attr::rotation})) return frame;
  tq_attribute result(drawing.main, drawing.element, tq_attr::rotation, drawing.unit(),
                      tq_attribute_form::as_number);
  if (!result.is(TQ_EXPR_SCALAR) || !std::isfinite(result.value().scalar)) {
    tq_log_expression_error(drawing, tq_attr::rotation);
    return frame;
  }
  // Reduced to one turn first: a huge angle would turn into an infinite
  // number of radians, and its sine into NaN.
  double angle = std::fmod(result.value().scalar, 360.0);
  tq_measure x = {TQ_POINT, anchor_x}, y = {TQ_POINT, anchor_y};
  tq_rotate_point(&x, &y, angle);
  PDF_rotate(pdf_of(drawing), angle);
  frame.dx = x.value - anchor_x;
  frame.dy = y.value - anchor_y;
  frame.angle = angle;
  return frame;
}

void tq_apply_transparency(const tq_drawing &drawing) {
  apply_gstate(drawing, tq_attr::opacity, tq_is_opacity, {"opacityfill", "opacitystroke"});
  apply_gstate(drawing, tq_attr::blendmode, tq_is_blend_mode, {"blendmode"});
}

void tq_draw_shape(const tq_drawing &drawing, double anchor_x, double anchor_y,
                   std::initializer_list<tq_style> styles, tq_paint_rule paint,
                   const tq_path_builder &build_path) {
  PDF_save(pdf_of(drawing));
  tq_apply_transparency(drawing);
  tq_frame frame = {0, 0};
  for (tq_style style : styles) apply_style(drawing, style, anchor_x, anchor_y, &frame);
  build_path(pdf_of(drawing), frame);
  paint_path(drawing, paint);
  PDF_restore(pdf_of(drawing));
}
