// Text that fits its box or says so: the `fit`, `min-size`, `max-scale` and
// `valign` attributes of a text, the search for the largest size that fits,
// the vertical place of the laid-out lines, and the report of a text cut at
// the edge of its box.
#pragma once

#include <string>

#include "drawing.h"
#include "text.h"

enum tq_fit_mode { TQ_FIT_NONE, TQ_FIT_SHRINK, TQ_FIT_LINE };
enum tq_valign { TQ_VALIGN_TOP, TQ_VALIGN_MIDDLE, TQ_VALIGN_BOTTOM };

inline constexpr const char *kTqFitModes[] = {"none", "shrink", "line"};
inline constexpr const char *kTqVerticalAlignments[] = {"top", "middle", "bottom"};

struct tq_text_fit {
  bool asked;  // the element has a `fit` attribute, whatever its value
  tq_fit_mode mode;
  double min_size;   // points
  double max_scale;  // the narrowest horizontal scale `line` may use, 1 for none
  tq_valign valign;
};

// The fitting attributes of a text; a value that is not understood is
// reported and its default used (fit none, min-size 4 pt, no narrowing, top).
tq_text_fit tq_read_text_fit(const tq_drawing &drawing);

// What the text is written with: the font size, and the horizontal scaling
// in percent (set on the PDF handle, like the element's `h-scale`).
struct tq_fitted_text {
  double size;
  double horizscaling;
};

// The largest size, from `size` down to the fit's `min_size` in steps of
// 0.1 pt, at which `text` fits the box (for TQ_FIT_LINE: on one line, after
// narrowing down to `max_scale`). Found by bisection over the blind layout:
// a hopeless text costs a few layouts, not one per step. When nothing fits,
// the minimum. The font and horizontal scaling are left set to the result.
tq_fitted_text tq_fit_text(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                           const char *align, double size, double space, const tq_text_fit &fit);

// How far below the top of the box the laid-out lines are moved for
// `valign`: 0 for the top and for a text that does not fit; for the bottom,
// the last baseline rests on the box's bottom edge; the middle is halfway.
// Sets the font at `size` with a leading of size × `space` when it measures.
double tq_valign_drop(PDF *pdf, int font, const std::string &text, const tq_text_box &box, const char *align,
                      double size, double space, tq_valign valign);

// Prepares `text` for breaking long words: "&shy;" becomes a soft hyphen,
// and the hyphenation points of its language (the text's `lang`, else the
// deck's, else that of `fonts`) are marked. True when the line breaker is
// to break a word wider than the box with a hyphen: the text has a language
// or asks to fit.
bool tq_prepare_word_breaks(const tq_drawing &drawing, const tq_deck *deck, std::string *text,
                            const tq_text_fit &fit);

// Reports a text cut by `leftover` characters at the edge of its box: as a
// WARN naming the deck, card (and for a data card the file and row), line
// and first words cut when the element has `fit`; else as the INFO line of
// the count. Counted in the model either way, so that --strict fails.
void tq_report_overflow(const tq_drawing &drawing, const tq_deck *deck, const std::string &text, int leftover,
                        const tq_text_fit &fit);
