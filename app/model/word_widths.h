// Widths of words already measured in the document being written. Laying a
// text definition out measures every word before it is placed, and the words
// of a deck repeat from card to card, so each distinct word is measured once
// per font setting instead of at every use.
#pragma once

#include <string_view>

#include "pdflib.h"

struct tq_word_widths;

// Everything besides the text that a width measured with PDF_stringwidth
// depends on, as the caller set it: the font handle and size, the character
// spacing (points) and the horizontal scaling (percent). Word spacing is
// not part of it: the program leaves it at 0 outside `text` elements.
struct tq_word_font {
  int font;
  double size;
  double char_space;
  double h_scale;
};

// The width of `word` set in `font` in document `pdf`: the one recorded when
// it was measured before in that document, or else `measure()`, which is
// then recorded. *widths is made at the first call; a different document
// starts afresh. When memory runs out the width is measured and not kept.
template <typename Measure>
double tq_word_width(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font, std::string_view word,
                     Measure &&measure);

// The width recorded for `word` in `font`; false when there is none (or
// `pdf` is another document than the recorded ones).
bool tq_word_width_find(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font,
                        std::string_view word, double *width);
void tq_word_width_keep(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font,
                        std::string_view word, double width);
void tq_word_widths_free(tq_word_widths **widths);

template <typename Measure>
double tq_word_width(tq_word_widths **widths, const PDF *pdf, const tq_word_font &font, std::string_view word,
                     Measure &&measure) {
  double width;
  if (tq_word_width_find(widths, pdf, font, word, &width)) return width;
  width = measure();
  tq_word_width_keep(widths, pdf, font, word, width);
  return width;
}
