// The box behind a text or a text area, and its inner border.
#include "text_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "pdflib.h"
#include "shapes.h"

namespace {

constexpr size_t kTextStartBytes = 30;

double in_mm(double points) {
  return tq_measure_convert(tq_measure{TQ_POINT, points}, TQ_MILLIMETER);
}

// The first words of `text` on one line, cut at a character's start.
std::string text_start(std::string_view text) {
  std::string start;
  for (char c : text) {
    bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank && (start.empty() || start.back() == ' ')) continue;
    start += blank ? ' ' : c;
  }
  while (!start.empty() && start.back() == ' ') start.pop_back();
  if (start.size() <= kTextStartBytes) return start;
  size_t cut = kTextStartBytes;
  while (cut > 0 && (static_cast<unsigned char>(start[cut]) & 0xC0) == 0x80) --cut;
  return start.substr(0, cut) + "...";
}

// The distance from the box's nearest side to the card's trim, in points,
// the words' box turned about its anchor as the element is turned; 0 or less
// when it reaches the trim.
double distance_to_trim(const tq_words_box &words, double card_x, double card_y, double card_width,
                        double card_height) {
  double radians = words.angle * std::numbers::pi / 180, c = std::cos(radians), s = std::sin(radians);
  double least_x = HUGE_VAL, least_y = HUGE_VAL, most_x = -HUGE_VAL, most_y = -HUGE_VAL;
  for (double u : {words.border, words.border + words.width})
    for (double v : {words.border, words.border + words.height}) {
      double x = words.anchor_x + c * u - s * v - card_x, y = words.anchor_y + s * u + c * v - card_y;
      least_x = std::min(least_x, x);
      least_y = std::min(least_y, y);
      most_x = std::max(most_x, x);
      most_y = std::max(most_y, y);
    }
  return std::min({least_x, least_y, card_width - most_x, card_height - most_y});
}

}  // namespace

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

void tq_check_text_margin(tq_main *main, tq_measure card_x, tq_measure card_y, const tq_words_box &words,
                          std::string_view text) {
  tq_preflight *check = tq_preflight_checking(main);
  if (!check || !check->deck) return;
  std::string start = text_start(text);
  if (start.empty()) return;
  const tq_sheet &sheet = check->deck->layout.sheet;
  double distance =
      distance_to_trim(words, tq_measure_convert(card_x, TQ_POINT), tq_measure_convert(card_y, TQ_POINT),
                       sheet.card_width, sheet.card_height);
  double safe = tq_preflight_safe_distance(*check);
  // A hundredth of a point spares a box laid exactly on the safe line.
  if (!(distance < safe - 0.01)) return;
  tq_preflight_note(&check->close_texts, check->face, start, in_mm(std::max(distance, 0.0)), in_mm(safe));
}
