// Widths of words already measured in the document being written. Laying a
// text definition out measures every word before it is placed, and the words
// of a deck repeat from card to card, so each distinct word is measured once
// per font setting instead of at every use.
#pragma once

#include <memory>
#include <string_view>

#include "pdflib.h"

struct tq_word_widths;
struct tq_word_widths_release {
  void operator()(tq_word_widths *widths) const;
};
// The widths owned by the model; null until the first word is measured.
using tq_word_widths_ptr = std::unique_ptr<tq_word_widths, tq_word_widths_release>;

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

// The widths of one word: alone, and followed by one space. Each is NaN
// until the caller measures it and writes it here.
struct tq_word_measures {
  double alone;
  double spaced;
};

// The widths recorded for `word` set in `font` in document `pdf`, made with
// both unknown when there are none. *widths is made at the first call; a
// different document starts afresh. The record stays valid until the next
// call. Null when memory runs out: the caller then measures the word itself.
tq_word_measures *tq_word_measures_of(tq_word_widths_ptr *widths, const PDF *pdf, const tq_word_font &font,
                                      std::string_view word);
