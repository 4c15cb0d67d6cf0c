// The box behind a text or a text area, and its inner border.
#include "text_box.h"

#include "pdflib.h"
#include "shapes.h"

void tq_draw_text_box(const tq_drawing &drawing, double x, double y, double width, double height,
                      std::optional<double> radius) {
  if (!tq_has_any_attribute(drawing.element, {tq_attr::fill_color, tq_attr::line_color})) return;
  // The rotation comes last: it turns a copy of the anchor, so the caller's
  // anchor stays unturned for the words, which turn it again themselves.
  tq_draw_shape(
      drawing, x, y,
      {TQ_STYLE_FILL_COLOR, TQ_STYLE_LINE_COLOR, TQ_STYLE_LINE_WIDTH, TQ_STYLE_DASH, TQ_STYLE_ROTATION},
      TQ_PAINT_BY_COLORS, [&](PDF *pdf, const tq_frame &frame) {
        tq_box_path(pdf, frame.x(x), frame.y(y), width, height, radius);
      });
}

double tq_eval_border(const tq_drawing &drawing) {
  if (!tq_has_attributes(drawing.element, {tq_attr::border})) return 0;
  double border;
  if (tq_eval_length(drawing, tq_attr::border, drawing.unit(), &border)) return border;
  tq_log_expression_error(drawing, tq_attr::border);
  return 0;
}
