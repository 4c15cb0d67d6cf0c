// Inline markup of card text: `b`, `i`, `u`, `s`, `span` and `icon` inside a
// `text` turned into styled runs, and the short forms of a marked-up value
// (`**bold**`, `*italic*`, `:key:`). A text without markup never comes here:
// it keeps the plain content of text_content.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "drawing.h"
#include "model/model.h"
#include "pdflib.h"

// True when `element` is written with markup: a `b`, `i`, `u`, `s`, `span`
// or `icon` child, or markup="yes".
bool tq_has_markup(const ydom_node_t *element);

// The short forms of a data cell as markup: **x** bold, *x* italic, :key:
// an icon; \* and \: stand for the characters themselves.
std::string tq_expand_short_forms(std::string_view cell);

// The style a run of marked-up text is drawn in, as the markup gives it;
// the element's own font, size and colour fill in the rest.
struct tq_markup_style {
  std::string font;  // empty: the element's font
  int face = TQ_FACE_REGULAR;
  double scale = 1;  // of the element's size
  bool colored = false;
  tq_expr_color color = {};
  bool spaced = false;  // char_space given
  double char_space = 0;
  bool underline = false;
  bool strikeout = false;
};

// One run: text in one style, or one icon (its image handle and alt text).
struct tq_markup_run {
  std::string text;
  tq_markup_style style;
  bool is_icon = false;
  int image = -1;
  std::string alt;
};

// The runs of a marked-up `text` element, blanks as written: a blank next to
// a tag is kept, runs of blanks (line ends included) are one, and the blanks
// at both ends and around `br` and `p` are dropped. With markup="yes" every
// value's text is read as markup too. An unknown icon key is warned about
// with the closest known key and left out.
// `size` is the element's size in points (a span's absolute size is a
// factor of it).
std::vector<tq_markup_run> tq_markup_runs(const tq_drawing &drawing, tq_deck *deck, double size);

// The runs as the PDF layer draws them, with `font` the element's font
// handle (the fallback of a face that cannot be found) and `size` its size
// in points. Icons take the height and baseline of the icons table.
std::vector<pdf_styled_run> tq_styled_runs(tq_main *main, const std::vector<tq_markup_run> &runs,
                                           const char *font_name, int font, double size);

// Reads `cell` as the markup of a data cell (its tags; the short forms are
// expanded before, by the caller): the reason it is refused ("an unclosed
// <b>"), or empty when it is sound, and then its runs are in `runs`, as a
// marked-up value gives them. `size` is the text's size in points.
std::string tq_read_cell_markup(const tq_drawing &drawing, std::string_view cell, double size,
                                std::vector<tq_markup_run> *runs);

// The width in points of `text` read as the markup of a data cell (its
// tags, without the short forms) in the font `font` at `size` points, all on
// one line, as strwidth() measures it. False, with nothing measured, when
// the text holds no tag or its markup is not sound: it is then plain text.
bool tq_markup_width(tq_main *main, const char *font, double size, const char *text, double *width);
