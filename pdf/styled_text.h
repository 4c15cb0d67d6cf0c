// Styled runs (PDF_show_styled) as one text for the line layout: the
// characters of every run in order, each knowing its run, so that the same
// layout that breaks a plain text breaks a styled one. Widths of a range go
// run by run in each run's own setting; an inline image is one character as
// wide as the image is drawn.
#pragma once

#include <string>
#include <vector>

#include "pdf_document.h"
#include "pdflib.h"
#include "text_layout.h"
#include "text_runs.h"

// The character an inline image stands as in the joined text.
inline constexpr char32_t kPdfImageChar = U'\uFFFC';

struct pdf_styled_text {
  std::u32string chars;                  // every run's characters, in order
  std::vector<uint32_t> owner;           // per character: its run
  std::vector<std::size_t> begin;        // per run: where its characters start
  std::vector<pdf_prepared_text> texts;  // per run: its prepared text (empty for an image)
  std::vector<pdf_text_state> states;    // per run: font, size, spacing, decorations
  std::vector<double> image_widths;      // per run: an image's advance in points
};

// Prepares `runs` for a text of `size` points. A bad font or image handle is
// a kit error.
void pdf_prepare_styled(pdf_document &doc, const std::vector<pdf_styled_run> &runs, double size,
                        pdf_styled_text &out);

// Width in points of chars[begin, end), with `extra_word_spacing` points
// added after every blank.
double pdf_styled_width(pdf_document &doc, const pdf_styled_text &text, std::size_t begin, std::size_t end,
                        double extra_word_spacing = 0);

// Takes the soft hyphens out of every run of `text` and marks in `breaks`
// (one entry per remaining character, plus one) the characters they stood
// before; one that ends a run marks the next run's first character. False,
// with nothing changed, when no run has one.
bool pdf_take_styled_soft_hyphens(pdf_styled_text &text, std::vector<bool> &breaks);

// The width of the widest hyphen among the text runs, each in its own
// setting: a line that breaks inside a word keeps room for whichever run
// ends it.
double pdf_styled_hyphen_width(pdf_document &doc, const pdf_styled_text &text);

// Draws one laid-out line of the text at (x, y): each run in its font and
// colour with its decorations, each image on the baseline, its alt text
// copied out through ActualText. A line that breaks inside a word ends with
// a hyphen in the setting of its last text run.
void pdf_draw_styled_line(pdf_document &doc, const std::vector<pdf_styled_run> &runs,
                          const pdf_styled_text &text, const pdf_layout_line &line, double x, double y);
