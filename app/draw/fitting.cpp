// Fitting a text to its box by bisection over font sizes, each size tried
// with one blind pass of the PDF layer's own layout; its vertical place; and
// the report of a text that is cut.
#include "fitting.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "data/data.h"
#include "draw_messages.h"
#include "expr/expr.h"
#include "hyphenation.h"
#include "pdflib.h"

namespace {

constexpr double kDefaultMinSize = 4;
// Sizes are tried on a grid of this step below the given size.
constexpr double kSizeStep = 0.1;
// Horizontal scales are tried on a grid of this step below 1.
constexpr double kScaleStep = 0.01;
// The words of a cut text the report quotes, at most.
constexpr int kQuotedWords = 5;
constexpr size_t kQuotedBytes = 60;

int choice_index(const char *text, std::span<const char *const> choices) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (strcasecmp(text, choices[i]) == 0) return static_cast<int>(i);
  return -1;
}

// A choice attribute: its index among `choices`, or `fallback` after the
// expression-error message when it is none of them.
int read_choice(const tq_drawing &drawing, const char *name, std::span<const char *const> choices,
                int fallback) {
  tq_attribute_text text(drawing.element, name);
  if (!text.get()) return fallback;
  int index = choice_index(text.get(), choices);
  if (index >= 0) return index;
  tq_log_expression_error(drawing, name);
  return fallback;
}

// `min-size` in points: the default when absent, and after the message of
// a value that is no positive length.
double read_min_size(const tq_drawing &drawing) {
  if (!tq_has_attributes(drawing.element, {tq_attr::min_size})) return kDefaultMinSize;
  double points;
  if (tq_eval_length(drawing, tq_attr::min_size, TQ_POINT, &points) && points > 0) return points;
  tq_log_expression_error(drawing, tq_attr::min_size);
  return kDefaultMinSize;
}

// `max-scale` as a fraction: "80%" or "80" is 0.8; it must lie in (0, 100].
double read_max_scale(const tq_drawing &drawing) {
  tq_attribute_text text(drawing.element, tq_attr::max_scale);
  if (!text.get()) return 1;
  std::string number = text.get();
  while (!number.empty() && (number.back() == ' ' || number.back() == '%')) number.pop_back();
  tq_expr_value value;
  bool ok = tq_eval_attribute(drawing.main, tq_parenthesized(number).c_str(), &value,
                              drawing.main->default_unit) == TQ_OK &&
            value.kind == TQ_EXPR_SCALAR && value.scalar > 0 && value.scalar <= 100;
  double scale = ok ? value.scalar / 100 : 1;
  if (!ok) tq_log_expression_error(drawing, tq_attr::max_scale);
  return scale;
}

// The largest k in 0..last for which `fits(k)` holds, knowing that it
// fails at k = 0 and assuming it holds beyond `last`; last + 1 when it holds
// nowhere in 1..last. Each candidate costs one call.
int64_t first_fitting_step(int64_t last, const std::function<bool(int64_t)> &fits) {
  int64_t failing = 0, fitting = last + 1;
  while (fitting - failing > 1) {
    int64_t middle = failing + (fitting - failing) / 2;
    if (fits(middle))
      fitting = middle;
    else
      failing = middle;
  }
  return fitting;
}

// At most this many candidates between two sizes or scales: a huge size is
// searched on a coarser grid instead of overflowing the count.
constexpr double kMostSteps = 1e15;

// The grid step from `from` down to `to`: `step`, or coarser for a huge span.
double grid_step(double from, double to, double step) {
  return std::max(step, (from - to) / kMostSteps);
}

int64_t steps_between(double from, double to, double step) {
  if (!(from > to)) return 0;
  return static_cast<int64_t>(std::floor((from - to) / grid_step(from, to, step) + 1e-9));
}

// The text at `size` and `horizscaling`, laid out blind in the box (for a
// single line, in the box's top line only): true when nothing is left over.
bool fits(PDF *pdf, const tq_text_shower &show, const tq_text_box &box, bool one_line, double size,
          double horizscaling) {
  if (!one_line) return show(box, size, horizscaling, "blind") == 0;
  if (size > box.height) return false;
  bool placed = show({box.x, box.y + box.height - size, box.width, size}, size, horizscaling, "blind") == 0;
  // A leading of 0 would stack every line on the first baseline.
  return placed && PDF_get_value(pdf, "boxedlines", 0) <= 1;
}

// An icon in the report text of styled runs.
constexpr char kObjectReplacement[] = "\xEF\xBF\xBC";

bool is_soft_hyphen_at(const std::string &text, size_t position) {
  return text.compare(position, 2, "\xC2\xAD") == 0;
}

bool is_icon_at(const std::string &text, size_t position) {
  return text.compare(position, strlen(kObjectReplacement), kObjectReplacement) == 0;
}

// The byte where the last `characters` characters of `text` begin; soft
// hyphens, which the layout does not count, are passed over.
size_t cut_position(const std::string &text, int characters) {
  size_t position = text.size();
  for (int counted = 0; position > 0 && counted < characters;) {
    --position;
    bool starts_character = (static_cast<unsigned char>(text[position]) & 0xC0) != 0x80;
    if (starts_character && !is_soft_hyphen_at(text, position)) ++counted;
  }
  return position;
}

// The first words from `position` on, blanks and line ends made single
// spaces.
std::string first_words(const std::string &text, size_t position) {
  std::string words;
  int count = 0;
  bool in_blank = true;
  for (size_t i = position; i < text.size() && words.size() < kQuotedBytes; ++i) {
    bool blank = text[i] == ' ' || text[i] == '\n' || text[i] == '\t';
    if (blank && !in_blank && ++count == kQuotedWords) break;
    if (is_soft_hyphen_at(text, i)) {
      ++i;
      continue;
    }
    if (is_icon_at(text, i)) {
      i += strlen(kObjectReplacement) - 1;
      continue;
    }
    if (!blank) {
      if (in_blank && !words.empty()) words += ' ';
      words += text[i];
    }
    in_blank = blank;
  }
  return words;
}

// The language of a text: its own `lang`, else the deck's, else that of
// `fonts`; empty when none is given.
std::string text_lang(const tq_drawing &drawing, const tq_deck *deck) {
  tq_attribute_text own(drawing.element, tq_attr::lang);
  std::string lang = own.get() ? own.get() : "";
  if (lang.empty() && deck) lang = deck->lang;
  if (lang.empty()) lang = drawing.main->text_lang;
  return lang;
}

int variable_number(tq_main *main, const char *name) {
  const tq_expr_value *value = tq_expr_find_var(main, name, strlen(name));
  return value && value->kind == TQ_EXPR_SCALAR ? static_cast<int>(value->scalar) : 0;
}

}  // namespace

tq_text_fit tq_read_text_fit(const tq_drawing &drawing) {
  tq_text_fit fit = {false, TQ_FIT_NONE, kDefaultMinSize, 1, TQ_VALIGN_TOP};
  fit.asked = tq_has_attributes(drawing.element, {tq_attr::fit});
  fit.mode = static_cast<tq_fit_mode>(read_choice(drawing, tq_attr::fit, kTqFitModes, 0));
  fit.valign = static_cast<tq_valign>(read_choice(drawing, tq_attr::valign, kTqVerticalAlignments, 0));
  fit.min_size = read_min_size(drawing);
  fit.max_scale = read_max_scale(drawing);
  return fit;
}

tq_text_fit tq_read_area_fit(const tq_drawing &drawing) {
  tq_text_fit fit = {false, TQ_FIT_NONE, kDefaultMinSize, 1, TQ_VALIGN_TOP};
  fit.asked = tq_has_attributes(drawing.element, {tq_attr::fit});
  fit.mode = static_cast<tq_fit_mode>(read_choice(drawing, tq_attr::fit, kTqFitModes, 0));
  fit.min_size = read_min_size(drawing);
  return fit;
}

double tq_largest_fitting_size(double size, double min_size, const std::function<bool(double)> &fits) {
  int64_t last = steps_between(size, min_size, kSizeStep);
  double step_size = grid_step(size, min_size, kSizeStep);
  auto size_at = [&](int64_t k) { return size - step_size * static_cast<double>(k); };
  int64_t step = first_fitting_step(last, [&](int64_t k) { return fits(size_at(k)); });
  return step <= last ? size_at(step) : std::min(size, min_size);
}

tq_text_shower tq_plain_shower(PDF *pdf, int font, const std::string &text, const char *align, double space) {
  return [pdf, font, &text, align, space](const tq_text_box &box, double size, double horizscaling,
                                          const char *feature) {
    PDF_setfont(pdf, font, size);
    PDF_set_value(pdf, "leading", size * space);
    PDF_set_value(pdf, "horizscaling", horizscaling);
    return PDF_show_boxed(pdf, text.c_str(), box.x, box.y, box.width, box.height, align, feature);
  };
}

tq_fitted_text tq_fit_text(PDF *pdf, const tq_text_shower &show, const tq_text_box &box, double size,
                           double horizscaling, const tq_text_fit &fit) {
  bool one_line = fit.mode == TQ_FIT_LINE;
  auto try_size = [&](double candidate, double scale) {
    return fits(pdf, show, box, one_line, candidate, horizscaling * scale);
  };
  tq_fitted_text fitted = {size, horizscaling};
  if (!std::isfinite(size) || try_size(size, 1)) {
    try_size(size, 1);  // leaves the settings of the size used
    return fitted;
  }
  double scale = 1;
  if (one_line && fit.max_scale < 1) {
    // Narrower first: the widest scale that fits at the full size, when the
    // narrowest allowed does.
    int64_t last = steps_between(1, fit.max_scale, kScaleStep);
    auto scale_at = [&](int64_t k) { return k == last ? fit.max_scale : 1 - kScaleStep * k; };
    int64_t step = first_fitting_step(last, [&](int64_t k) { return try_size(size, scale_at(k)); });
    if (step <= last) {
      try_size(size, scale_at(step));
      return {size, horizscaling * scale_at(step)};
    }
    scale = fit.max_scale;
  }
  fitted.size = tq_largest_fitting_size(size, fit.min_size,
                                        [&](double candidate) { return try_size(candidate, scale); });
  fitted.horizscaling = horizscaling * scale;
  try_size(fitted.size, scale);
  return fitted;
}

tq_fitted_text tq_fit_text(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                           const char *align, double size, double space, const tq_text_fit &fit) {
  tq_fitted_text fitted = tq_fit_text(pdf, tq_plain_shower(pdf, font, text, align, space), box, size,
                                      PDF_get_value(pdf, "horizscaling", 0), fit);
  PDF_setfont(pdf, font, fitted.size);
  PDF_set_value(pdf, "leading", fitted.size * space);
  PDF_set_value(pdf, "horizscaling", fitted.horizscaling);
  return fitted;
}

double tq_valign_drop(PDF *pdf, const tq_text_shower &show, const tq_text_box &box, double size,
                      double leading, double horizscaling, tq_valign valign) {
  if (valign == TQ_VALIGN_TOP) return 0;
  if (show(box, size, horizscaling, "blind") != 0) return 0;
  double lines = PDF_get_value(pdf, "boxedlines", 0);
  if (lines < 1) return 0;
  double block = size + (lines - 1) * leading;
  double free_height = box.height - block;
  if (!(free_height > 0)) return 0;
  return valign == TQ_VALIGN_BOTTOM ? free_height : free_height / 2;
}

double tq_valign_drop(PDF *pdf, int font, const std::string &text, const tq_text_box &box, const char *align,
                      double size, double space, tq_valign valign) {
  return tq_valign_drop(pdf, tq_plain_shower(pdf, font, text, align, space), box, size, size * space,
                        PDF_get_value(pdf, "horizscaling", 0), valign);
}

bool tq_prepare_word_breaks(const tq_drawing &drawing, const tq_deck *deck, std::string *text,
                            const tq_text_fit &fit) {
  tq_mark_soft_hyphens(text);
  std::string lang = text_lang(drawing, deck);
  if (!lang.empty()) tq_hyphenate(text, lang.c_str());
  return fit.asked || !lang.empty();
}

bool tq_prepare_word_breaks(const tq_drawing &drawing, const tq_deck *deck, std::vector<pdf_styled_run> *runs,
                            const tq_text_fit &fit) {
  std::vector<std::string *> pieces;
  for (pdf_styled_run &run : *runs) {
    if (run.image < 0) tq_mark_soft_hyphens(&run.text);
    pieces.push_back(run.image < 0 ? &run.text : nullptr);
  }
  std::string lang = text_lang(drawing, deck);
  if (!lang.empty()) tq_hyphenate_pieces(pieces, lang.c_str());
  return fit.asked || !lang.empty();
}

std::string tq_styled_report_text(const std::vector<pdf_styled_run> &runs) {
  std::string text;
  for (const pdf_styled_run &run : runs) text += run.image < 0 ? run.text : std::string(kObjectReplacement);
  return text;
}

void tq_report_overflow(const tq_drawing &drawing, const tq_deck *deck, const std::string &text, int leftover,
                        const tq_text_fit &fit) {
  if (leftover <= 0) return;
  ++drawing.main->text_overflows;
  if (!fit.asked) {
    YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgCharactersLeftOver, leftover,
                drawing.place().c_str());
    return;
  }
  int card = variable_number(drawing.main, "CARD_INDEX");
  std::string origin;
  std::string file;
  int row;
  if (deck && tq_data_card_origin(deck, card - 1, &file, &row))
    origin = ", '" + file + "' row " + std::to_string(row);
  std::string cut = first_words(text, cut_position(text, leftover));
  YLOG_SAY_IN(drawing.module(), drawing.operation(), kMsgTextCut, variable_number(drawing.main, "DECK_INDEX"),
              card, origin.c_str(), drawing.place().c_str(), cut.c_str());
}
