// The `text` element: content assembly, attribute evaluation in the
// documented order, the box behind the text, shrinking to fit and writing
// with PDF_show_boxed.
#include "text.h"

#include <optional>

#include "drawers.h"
#include "drawing.h"
#include "expr/expr.h"
#include "owned_text.h"
#include "pdflib.h"
#include "setting_checks.h"
#include "shapes.h"
#include "text_content.h"
#include "text_state.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "card"

namespace {

// Sizes given in a unit-less number are in points, whatever the document's
// default unit.
bool eval_points(const tq_drawing &drawing, const char *name, double *points) {
  tq_unit saved = drawing.main->default_unit;
  drawing.main->default_unit = TQ_POINT;
  bool ok = tq_eval_length(drawing, name, points);
  drawing.main->default_unit = saved;
  return ok;
}

bool has_text(const ydom_node_t *element, const char *name) {
  tq_owned_text text(ydom_node_get_attribute(element, name));
  return text && *text;
}

// Everything the text needs once its attributes have been evaluated.
struct text_layout {
  int font;
  tq_text_box box;
  double size;
  double space;
  std::optional<double> radius;
};

// The line spacing factor: 1 when absent or empty; false when it is not a
// number.
bool eval_space(const tq_drawing &drawing, double *space) {
  *space = 1;
  if (!has_text(drawing.element, "space")) return true;
  if (tq_eval_number(drawing, "space", space)) return true;
  tq_log_expression_error(drawing, "space");
  return false;
}

// A radius that fails, or is negative (the PDF layer refuses a negative arc
// radius), gives square corners.
// Evaluates the geometry, size, space and radius; false after the message of
// the first one that stops the text.
bool eval_layout(const tq_drawing &drawing, tq_measure x, tq_measure y, text_layout *layout) {
  double p[4];
  if (!tq_eval_geometry(drawing, {"x", "y", "width", "height"}, p)) return false;
  if (!eval_points(drawing, "size", &layout->size)) {
    tq_log_expression_error(drawing, "size");
    return false;
  }
  if (!eval_space(drawing, &layout->space)) return false;
  layout->radius = tq_eval_radius(drawing);
  layout->box = {tq_measure_convert(x, TQ_POINT) + p[0], tq_measure_convert(y, TQ_POINT) + p[1], p[2], p[3]};
  return true;
}

// The box behind the text, at the full size and turned with a copy of the
// anchor; the text's own anchor is turned again when it is written.
void draw_background(const tq_drawing &drawing, const text_layout &layout) {
  if (!tq_has_any_attribute(drawing.element, {"fill-color", "line-color"})) return;
  const tq_text_box &box = layout.box;
  tq_draw_shape(
      drawing, box.x, box.y,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH, TQ_STYLE_ROTATION},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        tq_box_path(pdf, frame.x(box.x), frame.y(box.y), box.width, box.height, layout.radius);
      });
}

// The inner margin, taken off both sides of the width and the height; 0 when
// absent or failed.
double take_border(const tq_drawing &drawing, tq_text_box *box) {
  if (!tq_has_attributes(drawing.element, {"border"})) return 0;
  double border;
  if (!tq_eval_length(drawing, "border", &border)) {
    tq_log_expression_error(drawing, "border");
    return 0;
  }
  box->width -= 2 * border;
  box->height -= 2 * border;
  return border;
}

// Character spacing and horizontal scaling, set outside the saved state.
void set_spacing(const tq_drawing &drawing) {
  PDF *pdf = drawing.main->pdf;
  double value;
  if (tq_has_attributes(drawing.element, {"char-space"})) {
    if (eval_points(drawing, "char-space", &value))
      PDF_set_value(pdf, "charspacing", value);
    else
      tq_log_expression_error(drawing, "char-space");
  }
  if (tq_has_attributes(drawing.element, {"h-scale"})) {
    // 0 is refused like a failed value: the PDF layer would end the document.
    if (tq_eval_number(drawing, "h-scale", &value) && value != 0)
      PDF_set_value(pdf, "horizscaling", value);
    else
      tq_log_expression_error(drawing, "h-scale");
  }
}

void set_font(PDF *pdf, int font, double size, double space) {
  PDF_setfont(pdf, font, size);
  PDF_set_value(pdf, "leading", size * space);
}

void set_text_color(const tq_drawing &drawing) {
  tq_expr_color color;
  if (tq_eval_color(drawing, "color", &color))
    PDF_setcolor(drawing.main->pdf, "fillstroke", "rgb", color.red, color.green, color.blue, 0);
  else
    tq_log_expression_error(drawing, "color");
}

// Writes the text inside its own saved state: transparency, decorations,
// colour, font, rotation and the border's shift, then the layout.
void write_text(const tq_drawing &drawing, const std::string &text, const text_layout &layout, double border,
                const char *align) {
  PDF *pdf = drawing.main->pdf;
  PDF_save(pdf);
  tq_apply_transparency(drawing);
  tq_text_decorations decorations = tq_read_decorations(drawing.element);
  tq_switch_decorations(pdf, decorations, "true");
  set_text_color(drawing);
  set_font(pdf, layout.font, layout.size, layout.space);
  tq_text_box box = layout.box;
  tq_frame frame = tq_apply_rotation(drawing, box.x, box.y);
  box.x = frame.x(box.x) + border;
  box.y = frame.y(box.y) + border;
  int leftover = PDF_show_boxed(pdf, text.c_str(), box.x, box.y, box.width, box.height, align, "");
  if (leftover > 0)
    ylog_write(YLOG_INFO, YLOG_MODULE_NAME, __LINE__, drawing.drawer,
               "There is %d characters out of the text box [line %d].", leftover, drawing.line());
  tq_switch_decorations(pdf, decorations, "false");
  PDF_restore(pdf);
}

}  // namespace

double tq_shrink_to_fit(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                        const char *align, double size, double space) {
  set_font(pdf, font, size, space);
  while (size > 2) {
    if (PDF_show_boxed(pdf, text.c_str(), box.x, box.y, box.width, box.height, align, "blind") == 0) break;
    size -= 2;
    set_font(pdf, font, size, space);
  }
  return size;
}

int tq_put_text(tq_main *main, tq_deck *, ydom_node_t *, ydom_node_t *element, tq_measure x, tq_measure y) {
  tq_drawing drawing = {main, element, __func__};
  std::string text = tq_text_content(main, element);
  if (!tq_has_attributes(element, {"size", "color", "x", "y", "width", "height"})) {
    tq_log_empty_declaration(drawing, YLOG_WARN, "text");
    return 0;
  }
  tq_owned_text font_name(ydom_node_get_attribute(element, "font"));
  text_layout layout = {};
  layout.font = tq_get_font(main, font_name.get());
  if (layout.font == -1) {
    YLOG(WARN, "Unable to find font [line %d].", drawing.line());
    return 0;
  }
  if (!eval_layout(drawing, x, y, &layout)) return 0;
  tq_owned_text align_text(ydom_node_get_attribute(element, "align"));
  const char *align = align_text ? align_text.get() : "left";
  // An alignment the PDF layer does not know would end the document.
  if (!tq_is_align(align)) {
    YLOG(WARN, "Invalid align value '%s' [line %d].", align, drawing.line());
    align = "left";
  }

  draw_background(drawing, layout);
  double border = take_border(drawing, &layout.box);
  set_spacing(drawing);
  tq_owned_text adapt(ydom_node_get_attribute(element, "adapt"));
  if (tq_flag_is_set(adapt.get()))
    layout.size =
        tq_shrink_to_fit(main->pdf, layout.font, text, layout.box, align, layout.size, layout.space);
  write_text(drawing, text, layout, border, align);
  tq_reset_text_spacing(main->pdf);
  PDF_set_value(main->pdf, "wordspacing", 0);
  return 1;
}
