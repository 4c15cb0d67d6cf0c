// Text that fits its box or says so: the `fit`, `min-size`, `max-scale` and
// `valign` attributes of a text, the search for the largest size that fits,
// the vertical place of the laid-out lines, and the report of a text cut at
// the edge of its box.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "drawing.h"
#include "pdflib.h"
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
// The `fit` and `min-size` of a text area, which has no other.
tq_text_fit tq_read_area_fit(const tq_drawing &drawing);

// What the text is written with: the font size, and the horizontal scaling
// in percent (set on the PDF handle, like the element's `h-scale`).
struct tq_fitted_text {
  double size;
  double horizscaling;
};

// One layout of a text in `box` at a font size and a horizontal scaling in
// percent, blind or drawn ("blind" or "" in `feature`): the characters left
// over. The PDF handle's "boxedlines" then counts the lines placed. Plain
// text and styled runs each have one, so that fitting measures the text as
// it is drawn.
using tq_text_shower =
    std::function<int(const tq_text_box &box, double size, double horizscaling, const char *feature)>;

// The largest size on the 0.1 pt grid below `size`, down to `min_size`, for
// which `fits` holds, knowing that it fails at `size`: by bisection, one
// call per candidate. `min_size` (or `size` when smaller) when none does.
double tq_largest_fitting_size(double size, double min_size, const std::function<bool(double)> &fits);

// The shower of plain `text` in `font`, with a leading of size × `space`:
// PDF_show_boxed with the font, leading and scaling set on the handle.
tq_text_shower tq_plain_shower(PDF *pdf, int font, const std::string &text, const char *align, double space);

// The largest size, from `size` down to the fit's `min_size` in steps of
// 0.1 pt, at which the text of `show` fits the box (for TQ_FIT_LINE: on one
// line, after narrowing down to `max_scale` of `horizscaling`). Found by
// bisection over blind layouts: a hopeless text costs a few layouts, not
// one per step. When nothing fits, the minimum.
tq_fitted_text tq_fit_text(PDF *pdf, const tq_text_shower &show, const tq_text_box &box, double size,
                           double horizscaling, const tq_text_fit &fit);
// The same for plain text, with the handle's horizontal scaling; the font
// and scaling are left set to the result.
tq_fitted_text tq_fit_text(PDF *pdf, int font, const std::string &text, const tq_text_box &box,
                           const char *align, double size, double space, const tq_text_fit &fit);

// How far below the top of the box the laid-out lines are moved for
// `valign`: 0 for the top and for a text that does not fit; for the bottom,
// the last baseline rests on the box's bottom edge; the middle is halfway.
// `leading` is the distance between baselines at `size`.
double tq_valign_drop(PDF *pdf, const tq_text_shower &show, const tq_text_box &box, double size,
                      double leading, double horizscaling, tq_valign valign);
// The same for plain text in `font` with a leading of size × `space`; sets
// the font at `size` when it measures.
double tq_valign_drop(PDF *pdf, int font, const std::string &text, const tq_text_box &box, const char *align,
                      double size, double space, tq_valign valign);

// Prepares `text` for breaking long words: "&shy;" becomes a soft hyphen,
// and the hyphenation points of its language (the text's `lang`, else the
// deck's, else that of `fonts`) are marked. True when the line breaker is
// to break a word wider than the box with a hyphen: the text has a language
// or asks to fit.
bool tq_prepare_word_breaks(const tq_drawing &drawing, const tq_deck *deck, std::string *text,
                            const tq_text_fit &fit);

// The same for styled runs: every text run is prepared, the runs read as
// one text so that a word across runs is hyphenated whole.
bool tq_prepare_word_breaks(const tq_drawing &drawing, const tq_deck *deck, std::vector<pdf_styled_run> *runs,
                            const tq_text_fit &fit);

// The characters of styled runs as one text, as the overflow report reads
// it: an icon is one object replacement character (U+FFFC), which counts
// as one character left over and is not quoted.
std::string tq_styled_report_text(const std::vector<pdf_styled_run> &runs);

// Reports a text cut by `leftover` characters at the edge of its box: as a
// WARN naming the deck, card (and for a data card the file and row), line
// and first words cut when the element has `fit`; else as the INFO line of
// the count. Counted in the model either way, so that --strict fails.
void tq_report_overflow(const tq_drawing &drawing, const tq_deck *deck, const std::string &text, int leftover,
                        const tq_text_fit &fit);
