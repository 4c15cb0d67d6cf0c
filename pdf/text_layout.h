// Line layout of a text inside a box (the computation behind
// PDF_show_boxed), independent of any drawing.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

enum class pdf_box_align { left, right, center, justify, fulljustify };

// Alignment by its name ("left", "right", "center", "justify",
// "fulljustify"); false for any other text.
bool pdf_parse_box_align(std::string_view name, pdf_box_align &out);

// One placed line: the bytes text[begin, begin + length) written with the
// pen at x (from the box's left side) on a baseline `baseline` above the
// box's bottom. `word_spacing` is the extra advance in points to add after
// every byte 32 of the line (justified lines); a drawer that sets it as the
// PDF word spacing divides it by horizscaling/100 first, since PDF scales Tw.
struct pdf_layout_line {
  std::size_t begin = 0;
  std::size_t length = 0;
  double x = 0;
  double baseline = 0;
  double word_spacing = 0;
  bool hyphen = false;  // the line ends inside a word: a hyphen follows its text
};

// Where a word wider than the box may break with a hyphen `hyphen_width`
// wide: before the characters marked in `allowed` (where soft hyphens
// stood), the last that fits; failing that, with `anywhere`, after the last
// character that fits; without either, the word breaks without a hyphen.
struct pdf_word_breaks {
  std::vector<bool> allowed;  // by character position; may be shorter than the text
  bool anywhere = false;
  double hyphen_width = 0;
};

struct pdf_box_layout {
  std::vector<pdf_layout_line> lines;
  int leftover = 0;  // bytes not placed (0 when only blanks/line feeds remain)
};

// Width in points of a run of text bytes in the current font, size,
// character spacing and horizontal scaling (without extra word spacing).
using pdf_width_function = std::function<double(std::string_view)>;
using pdf_char_width_function = std::function<double(std::u32string_view)>;

// Lays `text` (already encoded, one byte per character) out in a box of
// `width` by `height` points:
// - lines break at blanks (the blanks at a break are dropped) and at line
//   feeds; a word wider than the box is broken between characters so that
//   nothing is written outside the box (at least one character per line);
// - the first baseline lies `size` below the top of the box, each further
//   one `leading` lower; a line is placed only while its baseline stays at
//   or above the bottom; `leftover` counts the bytes from the first line
//   not placed;
// - justify stretches every line but a paragraph's last, fulljustify every
//   line, by spreading the free width over the line's blanks;
// - height 0 means "one line at the bottom": with width 0 every paragraph
//   is one line, the first on the bottom edge, aligned about the left edge
//   (right ends there, center is centered there) and nothing is left over;
//   with a positive width only the first line is placed, on the bottom
//   edge, and the rest is left over;
// - a negative width or height places nothing.
pdf_box_layout pdf_layout_box(std::string_view text, double width, double height, double size, double leading,
                              pdf_box_align align, const pdf_width_function &width_of);
// The same on a text of characters (one entry per character).
pdf_box_layout pdf_layout_box(std::u32string_view text, double width, double height, double size,
                              double leading, pdf_box_align align, const pdf_char_width_function &width_of,
                              const pdf_word_breaks *breaks = nullptr);
