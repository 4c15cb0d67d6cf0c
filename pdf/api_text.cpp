// Text operations: font selection, measuring, boxed text and single lines.
#include <cmath>
#include <cstring>

#include "kit_error.h"
#include "option_list.h"
#include "pdf_messages.h"
#include "pdflib.h"
#include "soft_hyphens.h"
#include "styled_text.h"
#include "text_draw.h"
#include "text_layout.h"
#include "text_runs.h"

namespace {

// A negative font number means that none has been set yet.
const pdf_loaded_font &current_font(const pdf_document &doc, const pdf_text_state &text) {
  if (text.font < 0) pdf_fail(PDF_ERR_SCOPE, "No font set: call PDF_setfont first.");
  return pdf_font_at(doc, text.font);
}

void require_finite(std::initializer_list<double> values) {
  for (double value : values)
    if (!std::isfinite(value)) pdf_fail(PDF_ERR_PARAMETER, "A position or size is not a finite number.");
}

// A null hmode is treated as an empty string, and the parser decides whether that is a valid
// alignment.
pdf_box_align box_align(const char *hmode) {
  pdf_box_align align;
  if (!pdf_parse_box_align(hmode ? hmode : "", align))
    pdf_fail(PDF_ERR_PARAMETER, "Unknown alignment '%s'.", hmode ? hmode : "");
  return align;
}

// The prepared text of the operation at hand, reused: measuring or writing
// a word allocates nothing once its buffers have grown.
pdf_prepared_text &prepared_scratch() {
  // There is one buffer per thread, and each call returns the same one. Preparing a second text in
  // it overwrites the first, so a caller that needs two at once must hold the other itself, as
  // PDF_show_boxed does for its hyphen.
  thread_local pdf_prepared_text scratch;
  return scratch;
}

// True means measure without drawing. Null and empty mean normal drawing, and any other word
// fails.
bool is_blind(const char *feature) {
  if (feature == nullptr || *feature == '\0') return false;
  if (pdf_iequals(feature, "blind")) return true;
  pdf_fail(PDF_ERR_PARAMETER, "Unknown feature '%s'.", feature);
}

}  // namespace

void PDF_setfont(PDF *p, int font, double fontsize) {
  pdf_run_api(p, "PDF_setfont", [&] {
    pdf_document &doc = pdf_require_document(p);
    // Called only for its check of the number, ahead of the assignments, so a failed call keeps
    // the font and size set before.
    pdf_font_at(doc, font);
    require_finite({fontsize});
    p->text.font = font;
    p->text.size = fontsize;
  });
}

// Font and size come from the arguments, but character spacing, word spacing and horizontal
// scaling come from the current text state. Null text is measured as empty.
double PDF_stringwidth(PDF *p, const char *text, int font, double fontsize) {
  return pdf_run_api(p, "PDF_stringwidth", [&] {
    pdf_document &doc = pdf_require_document(p);
    require_finite({fontsize});
    std::string_view given = text ? text : "";
    // Plain text in a single-byte font is one run of its own bytes.
    const pdf_loaded_font &loaded = pdf_font_at(doc, font);
    if (!given.empty() && pdf_prints_as_bytes(loaded, given))
      return pdf_text_width(loaded.metrics, given, fontsize, p->text.charspacing, p->text.wordspacing,
                            p->text.horizscaling);
    // A copy, so that measuring in another font or size leaves the caller's current font alone.
    pdf_text_state state = p->text;
    state.font = font;
    state.size = fontsize;
    pdf_prepared_text &prepared = prepared_scratch();
    pdf_prepare_text(doc, given, font, kOpPdfStringwidth, prepared);
    return pdf_prepared_width(doc, state, prepared, 0, prepared.chars.size());
  });
}

// Lays the text out in the box, draws the lines unless blind, and returns what the layout reports
// as left over. A blind call needs only a document, so it also works before a page is begun.
int PDF_show_boxed(PDF *p, const char *text, double left, double bottom, double width, double height,
                   const char *hmode, const char *feature) {
  return pdf_run_api(p, "PDF_show_boxed", [&] {
    bool blind = is_blind(feature);
    pdf_document &doc = blind ? pdf_require_document(p) : pdf_require_page_no_path(p);
    require_finite({left, bottom, width, height});
    pdf_box_align align = box_align(hmode);
    // The result is not used; the call is here to fail when no font is set, before state.font is
    // used below.
    current_font(doc, p->text);
    const pdf_text_state &state = p->text;
    pdf_prepared_text &prepared = prepared_scratch();
    pdf_prepare_text(doc, text ? text : "", state.font, kOpPdfShowBoxed, prepared);
    pdf_word_breaks breaks;
    // The call must stay on the left of `||`. On the right it would be skipped whenever hyphenate
    // is on, and the soft hyphens would not be taken out of the text.
    bool breakable = pdf_take_soft_hyphens(prepared, breaks.allowed) || state.hyphenate;
    breaks.anywhere = state.hyphenate;
    // Has its own buffer because the scratch one still holds the text to be measured and drawn.
    pdf_prepared_text hyphen;
    if (breakable) {
      pdf_prepare_text(doc, "-", state.font, kOpPdfShowBoxed, hyphen);
      breaks.hyphen_width = pdf_prepared_width(doc, state, hyphen, 0, hyphen.chars.size());
    }
    // Taken only after the soft hyphens are dealt with, since a view made earlier could point at
    // text that has changed. The text must stay untouched while the view is in use.
    const std::u32string_view chars(prepared.chars);
    // A negative leading stands for the font size: -1 at size 12 gives 12. Zero is kept as zero.
    double leading = state.leading < 0 ? state.size : state.leading;
    auto width_of = [&](std::u32string_view run) {
      // The layout hands back pieces of `chars`, and their address gives the index into the
      // prepared text: a run of 3 that starts 5 characters in measures 5 up to 8. A run copied
      // elsewhere would give a meaningless index.
      const auto begin = static_cast<std::size_t>(run.data() - chars.data());
      return pdf_prepared_width(doc, state, prepared, begin, begin + run.size());
    };
    pdf_box_layout layout = pdf_layout_box(chars, width, height, state.size, leading, align, width_of,
                                           breakable ? &breaks : nullptr);
    // Recorded for blind calls too, so a trial layout also tells its number of lines.
    p->boxed_lines = static_cast<int>(layout.lines.size());
    if (!blind) {
      for (const pdf_layout_line &line : layout.lines) {
        // Line positions are relative to the lower left corner of the box, so left and bottom are
        // added here.
        pdf_draw_text_line(doc, state, prepared, line.begin, line.begin + line.length, left + line.x,
                           bottom + line.baseline, line.word_spacing);
        if (line.hyphen)
          pdf_draw_text_line(doc, state, hyphen, 0, hyphen.chars.size(),
                             left + line.x + width_of(chars.substr(line.begin, line.length)),
                             bottom + line.baseline, 0);
      }
    }
    return layout.leftover;
  });
}

void PDF_fit_textline(PDF *p, const char *text, int len, double x, double y, const char *optlist) {
  pdf_run_api(p, "PDF_fit_textline", [&] {
    pdf_document &doc = pdf_require_page_no_path(p);
    require_finite({x, y});
    pdf_parse_options(optlist, {});
    if (len < 0) pdf_fail(PDF_ERR_PARAMETER, "Negative string length %d.", len);
    const pdf_loaded_font &font = current_font(doc, p->text);
    // A len of 0 means the text runs to its terminating zero; a positive one counts bytes, so 5 of
    // "Hello world" gives "Hello".
    std::string_view given = text == nullptr ? ""
                             : len > 0       ? std::string_view(text, len)
                                             : std::string_view(text);
    // Plain text in a single-byte font, the common case, is written as it is.
    if (pdf_prints_as_bytes(font, given)) return pdf_draw_byte_line(doc, p->text, given, x, y);
    pdf_prepared_text &prepared = prepared_scratch();
    pdf_prepare_text(doc, given, p->text.font, kOpPdfFitTextline, prepared);
    pdf_draw_text_line(doc, p->text, prepared, 0, prepared.chars.size(), x, y, 0);
  });
}

// Works like PDF_show_boxed for text of several styles, but size and leading are arguments.
// Leading goes to the layout as given, so a negative one is not replaced by the size. Of the
// current text state it reads only hyphenate directly.
int PDF_show_styled(PDF *p, const std::vector<pdf_styled_run> &runs, double left, double bottom, double width,
                    double height, double size, double leading, const char *hmode, const char *feature) {
  return pdf_run_api(p, "PDF_show_styled", [&] {
    bool blind = is_blind(feature);
    pdf_document &doc = blind ? pdf_require_document(p) : pdf_require_page_no_path(p);
    require_finite({left, bottom, width, height, size, leading});
    pdf_box_align align = box_align(hmode);
    // Kept per thread so its buffers are reused; pdf_prepare_styled fills it anew for each call.
    thread_local pdf_styled_text text;
    pdf_prepare_styled(doc, runs, size, text);
    pdf_word_breaks breaks;
    const bool breakable = pdf_take_styled_soft_hyphens(text, breaks.allowed) || p->text.hyphenate;
    breaks.anywhere = p->text.hyphenate;
    if (breakable) breaks.hyphen_width = pdf_styled_hyphen_width(doc, text);
    const std::u32string_view chars(text.chars);
    auto width_of = [&](std::u32string_view run) {
      const auto begin = static_cast<std::size_t>(run.data() - chars.data());
      return pdf_styled_width(doc, text, begin, begin + run.size());
    };
    pdf_box_layout layout =
        pdf_layout_box(chars, width, height, size, leading, align, width_of, breakable ? &breaks : nullptr);
    p->boxed_lines = static_cast<int>(layout.lines.size());
    if (!blind) {
      // The whole line is passed on, its hyphen flag included, so no hyphen is drawn separately
      // here.
      for (const pdf_layout_line &line : layout.lines)
        pdf_draw_styled_line(doc, runs, text, line, left + line.x, bottom + line.baseline);
    }
    return layout.leftover;
  });
}

double PDF_styled_width(PDF *p, const std::vector<pdf_styled_run> &runs, double size) {
  return pdf_run_api(p, "PDF_styled_width", [&] {
    pdf_document &doc = pdf_require_document(p);
    require_finite({size});
    thread_local pdf_styled_text text;
    pdf_prepare_styled(doc, runs, size, text);
    pdf_word_breaks breaks;
    // Only the effect on the text matters here: the soft hyphens are taken out before measuring,
    // as PDF_show_styled does before layout. The break positions are dropped, since nothing is
    // wrapped.
    pdf_take_styled_soft_hyphens(text, breaks.allowed);
    return pdf_styled_width(doc, text, 0, text.chars.size());
  });
}
