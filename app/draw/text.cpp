// The `text` element: content assembly, attribute evaluation in the
// documented order, the box behind the text, shrinking to fit and writing
// with PDF_show_boxed.
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "draw_messages.h"
#include "drawers.h"
#include "drawing.h"
#include "expr/expr.h"
#include "fitting.h"
#include "pdflib.h"
#include "setting_checks.h"
#include "shapes.h"
#include "text_box.h"
#include "text_content.h"
#include "text_markup.h"
#include "text_state.h"

namespace {

// Steps of the shrink-to-fit descent measured one by one; a longer descent
// is searched by bisection.
constexpr int64_t kLinearShrinkSteps = 32;

bool has_text(const ydom_node_t *element, const char *name) {
  tq_attribute_text text(element, name);
  return text.get() && *text.get();
}

// Everything the text needs once its attributes have been evaluated.
struct text_layout {
  int font;
  tq_text_box box;
  double size;
  double space;
  double horizscaling;  // percent
  std::optional<double> radius;
};

// The line spacing factor: 1 when absent or empty; false when it is not a
// number.
bool eval_space(const tq_drawing &drawing, double *space) {
  *space = 1;
  if (!has_text(drawing.element, tq_attr::space)) return true;
  if (tq_eval_number(drawing, tq_attr::space, space)) return true;
  tq_log_expression_error(drawing, tq_attr::space);
  return false;
}

// Evaluates the geometry, size, space and radius; false after the message of
// the first one that stops the text.
bool eval_layout(const tq_drawing &drawing, tq_measure x, tq_measure y, text_layout *layout) {
  double p[4];
  if (!tq_eval_geometry(drawing, {tq_attr::x, tq_attr::y, tq_attr::width, tq_attr::height}, p)) return false;
  // A size written without a unit is in points, whatever the document's unit.
  if (!tq_eval_length(drawing, tq_attr::size, TQ_POINT, &layout->size)) {
    tq_log_expression_error(drawing, tq_attr::size);
    return false;
  }
  if (!eval_space(drawing, &layout->space)) return false;
  layout->radius = tq_eval_radius(drawing);
  layout->box = {tq_measure_convert(x, TQ_POINT) + p[0], tq_measure_convert(y, TQ_POINT) + p[1], p[2], p[3]};
  return true;
}

// Character spacing and horizontal scaling, set outside the saved state.
void set_spacing(const tq_drawing &drawing) {
  PDF *pdf = drawing.main->pdf;
  double value;
  if (tq_has_attributes(drawing.element, {tq_attr::char_space})) {
    if (tq_eval_length(drawing, tq_attr::char_space, TQ_POINT, &value))
      PDF_set_value(pdf, "charspacing", value);
    else
      tq_log_expression_error(drawing, tq_attr::char_space);
  }
  if (tq_has_attributes(drawing.element, {tq_attr::h_scale})) {
    // 0 is refused like a failed value: the PDF layer would end the document.
    if (tq_eval_number(drawing, tq_attr::h_scale, &value) && value != 0)
      PDF_set_value(pdf, "horizscaling", value);
    else
      tq_log_expression_error(drawing, tq_attr::h_scale);
  }
}

void set_font(PDF *pdf, int font, double size, double space) {
  PDF_setfont(pdf, font, size);
  PDF_set_value(pdf, "leading", size * space);
}

void set_text_color(const tq_drawing &drawing) {
  tq_expr_color color;
  if (tq_eval_color(drawing, tq_attr::color, &color))
    PDF_setcolor(drawing.main->pdf, "fillstroke", "rgb", color.red, color.green, color.blue, 0);
  else
    tq_log_expression_error(drawing, tq_attr::color);
}

// Writes the text inside its own saved state: transparency, decorations,
// colour, font, rotation and the border's shift, then the layout.
// The lines are moved `drop` points down from the top of the box (valign).
// Returns the number of characters left over; sets *angle to the turn of
// the text.
int write_text(const tq_drawing &drawing, const tq_text_shower &show, const text_layout &layout,
               double border, double drop, double *angle) {
  PDF *pdf = drawing.main->pdf;
  PDF_save(pdf);
  tq_apply_transparency(drawing);
  tq_text_decorations decorations = tq_read_decorations(drawing.element);
  tq_switch_decorations(pdf, decorations, "true");
  set_text_color(drawing);
  set_font(pdf, layout.font, layout.size, layout.space);
  tq_text_box box = layout.box;
  tq_frame frame = tq_apply_rotation(drawing, box.x, box.y);
  *angle = frame.angle;
  box.x = frame.x(box.x) + border;
  box.y = frame.y(box.y) + border - drop;
  int leftover = show(box, layout.size, layout.horizscaling, "");
  tq_switch_decorations(pdf, decorations, "false");
  PDF_restore(pdf);
  return leftover;
}

double shrink_to_fit(const tq_text_box &box, double size, double horizscaling, const tq_text_shower &show) {
  auto fits = [&](double candidate) { return show(box, candidate, horizscaling, "blind") == 0; };
  if (!(size > 2) || !std::isfinite(size) || fits(size)) return size;
  // The sizes tried are size - 2k for k = 0, 1, ...; the descent stops at
  // the first that fits or at the first of 2 points or less, step `last`,
  // which is not measured. Subtracting 2 is exact for every size up to 2^53,
  // so step k can be computed directly.
  auto at = [size](int64_t k) { return size - 2.0 * static_cast<double>(k); };
  int64_t last = static_cast<int64_t>(std::ceil((size - 2) / 2));
  while (last > 1 && at(last - 1) <= 2) --last;
  while (at(last) > 2) ++last;
  // Steps up to `known` do not fit: step 0 was measured, and a size taller
  // than the box places no line at all, so those are skipped unmeasured.
  int64_t known = 0;
  if (box.height > 0) {
    double taller = std::ceil((size - box.height - 1) / 2) - 1;  // last step taller than the box
    if (taller > 0) known = std::min(last - 1, static_cast<int64_t>(taller));
    while (known > 0 && !(at(known) > box.height + 1)) --known;
  }
  int64_t found = last;
  if (last - known <= kLinearShrinkSteps) {
    for (int64_t k = known + 1; k < last; ++k)
      if (fits(at(k))) {
        found = k;
        break;
      }
  } else {
    // A smaller size never fits worse: its words are narrower and its lines
    // lower, so the first step that fits is found by bisection.
    int64_t below = known;
    while (found - below > 1) {
      int64_t middle = below + (found - below) / 2;
      if (fits(at(middle)))
        found = middle;
      else
        below = middle;
    }
  }
  return at(found);
}

}  // namespace

double tq_shrink_to_fit(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                        const char *align, double size, double space) {
  double fitted = shrink_to_fit(box, size, PDF_get_value(pdf, "horizscaling", 0),
                                tq_plain_shower(pdf, font, text, align, space));
  set_font(pdf, font, fitted, space);
  return fitted;
}

bool tq_put_text(tq_main *main, tq_deck *deck, ydom_node_t *, ydom_node_t *element, tq_measure x,
                 tq_measure y) {
  tq_drawing drawing = {main, element, &tq_kind(TQ_KIND_TEXT), deck};
  // Marked-up text is read once its size is known (a span may give its own);
  // plain text first, before any check.
  const bool marked_up = tq_has_markup(element);
  std::string text = marked_up ? std::string() : tq_text_content(main, element);
  if (!tq_has_required(drawing)) {
    tq_log_empty_declaration(drawing, kMsgEmptyDeclaration, "text");
    return false;
  }
  tq_attribute_text font_name(element, tq_attr::font);
  text_layout layout = {};
  layout.font = tq_get_font(main, font_name.get());
  if (layout.font == -1) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgFontNotFound, drawing.place().c_str());
    return false;
  }
  if (!eval_layout(drawing, x, y, &layout)) return false;
  tq_attribute_text align_text(element, tq_attr::align);
  const char *align = align_text.get() ? align_text.get() : "left";
  // An alignment the PDF layer does not know would end the document.
  if (!tq_is_align(align)) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgBadAlign, align, drawing.place().c_str());
    align = "left";
  }

  // The box takes the full size; the border is taken off the words' box.
  tq_draw_text_box(drawing, layout.box.x, layout.box.y, layout.box.width, layout.box.height, layout.radius);
  double border = tq_eval_border(drawing);
  layout.box.width -= 2 * border;
  layout.box.height -= 2 * border;
  set_spacing(drawing);
  layout.horizscaling = PDF_get_value(main->pdf, "horizscaling", 0);
  std::vector<pdf_styled_run> runs;
  if (marked_up)
    runs = tq_styled_runs(main, tq_markup_runs(drawing, deck, layout.size), font_name.get(), layout.font,
                          layout.size);
  tq_text_fit fit = tq_read_text_fit(drawing);
  bool hyphenate;
  tq_text_shower show;
  if (marked_up) {
    hyphenate = tq_prepare_word_breaks(drawing, deck, &runs, fit);
    text = tq_styled_report_text(runs);
    show = [&](const tq_text_box &at, double size, double horizscaling, const char *feature) {
      // The text's own horizontal scaling (and the one fitting narrows it
      // to) applies to every run.
      for (pdf_styled_run &run : runs) run.horizscaling = horizscaling;
      return PDF_show_styled(main->pdf, runs, at.x, at.y, at.width, at.height, size, size * layout.space,
                             align, feature);
    };
  } else {
    hyphenate = tq_prepare_word_breaks(drawing, deck, &text, fit);
    show = tq_plain_shower(main->pdf, layout.font, text, align, layout.space);
  }
  if (hyphenate) PDF_set_parameter(main->pdf, "hyphenate", "true");
  tq_attribute_text adapt(element, tq_attr::adapt);
  if (fit.mode != TQ_FIT_NONE) {
    tq_fitted_text fitted = tq_fit_text(main->pdf, show, layout.box, layout.size, layout.horizscaling, fit);
    layout.size = fitted.size;
    layout.horizscaling = fitted.horizscaling;
  } else if (tq_flag_is_set(adapt.get())) {
    layout.size = shrink_to_fit(layout.box, layout.size, layout.horizscaling, show);
  }
  double drop = tq_valign_drop(main->pdf, show, layout.box, layout.size, layout.size * layout.space,
                               layout.horizscaling, fit.valign);
  double angle = 0;
  int leftover = write_text(drawing, show, layout, border, drop, &angle);
  tq_check_text_margin(
      main, x, y, {layout.box.x, layout.box.y, angle, border, layout.box.width, layout.box.height}, text);
  if (hyphenate) PDF_set_parameter(main->pdf, "hyphenate", "false");
  tq_report_overflow(drawing, deck, text, leftover, fit);
  tq_reset_text_spacing(main->pdf);
  PDF_set_value(main->pdf, "wordspacing", 0);
  return true;
}
