// What every element drawer shares: reading and checking attributes, the
// saved graphics state with opacity, blend mode, colours, line width, dash
// and rotation, and the painting of the element's path.
#pragma once

#include <functional>
#include <initializer_list>

#include "elements.h"
#include "model/model.h"
#include "ylog.h"

// The element a drawer is working on, with the row of its kind: the
// attributes it takes and the module and operation its messages name. (A
// polygon's side is drawn with the polygon's row: its messages are the
// polygon's.)
struct tq_drawing {
  tq_main *main;
  const ydom_node_t *element;
  const tq_element_kind *kind;
  // The deck whose card is being drawn, so that a message about a value
  // taken from a data row can name its cell; null when not known.
  const tq_deck *deck = nullptr;
  std::string place() const { return tq_location_text(element); }
  const char *module() const { return kind->module; }
  const char *operation() const { return kind->operation; }
  // The document's default unit: the unit of lengths written without one.
  tq_unit unit() const { return main->default_unit; }
};

// True when the element has every one of `names` (an empty value counts).
bool tq_has_attributes(const ydom_node_t *element, std::initializer_list<const char *> names);
// True when the element has at least one of `names`.
bool tq_has_any_attribute(const ydom_node_t *element, std::initializer_list<const char *> names);

// True when the element has every attribute its row marks required and,
// for a kind that needs one, a `fill-color` or a `line-color`.
bool tq_has_required(const tq_drawing &drawing);

// Logs `message` with the attribute's name and the element's place, under
// the row's module and operation: kMsgExpressionError (and
// kMsgBadLineParameter).
void tq_log_attribute_message(const tq_drawing &drawing, const ylog_message &message, const char *name);
// The same for a value that may come from a data cell: when `cell` (see
// tq_attribute_cell) is not empty, logs `from_cell` instead, with the cell's
// file, row and column after the name.
void tq_log_attribute_message(const tq_drawing &drawing, const ylog_message &message,
                              const ylog_message &from_cell, const char *name, const std::string &cell);
// The cell of the data row being drawn that attribute `name` of the
// drawing's element takes ("file F, row R, column C"), or empty.
std::string tq_attribute_cell(const tq_drawing &drawing, const char *name);
// Logs the expression error of attribute `name`.
void tq_log_expression_error(const tq_drawing &drawing, const char *name);
// Logs "Empty <what> declaration [line <line>]." with `message`, the
// warning or the error of that text.
void tq_log_empty_declaration(const tq_drawing &drawing, const ylog_message &message, const char *what);

// Evaluates attribute `name` as a length, with `unit` for numbers written
// without one (the document's unit, drawing.unit(), for most attributes),
// and gives it in points. Fails, without a message, when the attribute is
// absent, does not evaluate, is not a measure or is not a usable number.
bool tq_eval_length(const tq_drawing &drawing, const char *name, tq_unit unit, double *points);
// Evaluates attribute `name` wrapped as "(text)"; the result must be a
// usable scalar. Fails without a message like tq_eval_length.
bool tq_eval_number(const tq_drawing &drawing, const char *name, double *number);
// Evaluates attribute `name` as a colour with finite components.
bool tq_eval_color(const tq_drawing &drawing, const char *name, tq_expr_color *color);

// Evaluates the lengths `names` in order, in the document's unit, into
// `points` (one slot each). At the first failure logs that attribute's
// expression error and returns false.
bool tq_eval_geometry(const tq_drawing &drawing, std::initializer_list<const char *> names, double *points);
// The same for the lengths that the row marks required, in the row's order
// (at most kTqMostGeometry of them).
bool tq_eval_geometry(const tq_drawing &drawing, double *points);

// The style settings an element may take; each drawer lists its own in the
// order it applies them.
enum tq_style : int {
  TQ_STYLE_FILL_COLOR,  // `fill-color`, the fill colour
  TQ_STYLE_LINE_COLOR,  // `line-color`, the stroke colour of closed shapes
  TQ_STYLE_COLOR,       // `color`, the stroke colour of lines and curves
  TQ_STYLE_LINE_WIDTH,  // `line-width`
  TQ_STYLE_WIDTH,       // `width`, the line width of lines and curves
  TQ_STYLE_DASH,        // `dash1` and `dash2`, only when both are present
  TQ_STYLE_ROTATION,    // `rotation` about the anchor
};

// How the finished path is painted.
enum tq_paint_rule : int {
  TQ_PAINT_STROKE,     // lines and curves: always stroked
  TQ_PAINT_BY_COLORS,  // closed shapes: filled and/or stroked as their colour attributes are present
};

// Where the path is drawn once the coordinate system may have been turned:
// a point of the element at card position (x, y), in points, is drawn at
// (x + dx, y + dy). Without rotation both shifts are 0; with one, the anchor
// moves to its place in the turned system and every other point moves with
// it, so the element turns as a whole about its anchor.
struct tq_frame {
  double dx;
  double dy;
  double angle = 0;  // degrees counter-clockwise the element is turned by
  double x(double card_x) const { return card_x + dx; }
  double y(double card_y) const { return card_y + dy; }
};

using tq_path_builder = std::function<void(PDF *pdf, const tq_frame &frame)>;

// Creates and applies the element's `opacity` then `blendmode` graphics
// states, each its own state.
void tq_apply_transparency(const tq_drawing &drawing);

// The drawing sequence shared by all shapes, once the geometry has been
// evaluated: PDF_save; opacity then blend mode, each its own graphics state;
// the `styles` in their order; the path built by `build_path`; painting by
// `paint`; PDF_restore. (anchor_x, anchor_y) is the anchor in points.
void tq_draw_shape(const tq_drawing &drawing, double anchor_x, double anchor_y,
                   std::initializer_list<tq_style> styles, tq_paint_rule paint,
                   const tq_path_builder &build_path);

// Maps the anchor (x, y), in any unit, into the coordinate system turned
// counter-clockwise by `angle` degrees, storing both back in points. Called
// just before PDF_rotate, so that the anchor keeps its place on the page.
void tq_rotate_point(tq_measure *x, tq_measure *y, double angle);

// Applies `rotation` when the element has one: evaluates it, maps the anchor
// with tq_rotate_point and turns the coordinate system with PDF_rotate. A
// rotation that is not a usable scalar is logged and left out. Gives the
// frame that moves the element's points with its anchor.
tq_frame tq_apply_rotation(const tq_drawing &drawing, double anchor_x, double anchor_y);
