// Reading written text back from the PDF with pdftotext -bbox: every word
// with its box, turned into page coordinates (y upward) on the 200-point
// pages of the card runs, with the font size and baseline that a Helvetica
// word of that box has; and counts of dark pixels, where lines such as an
// underline are drawn.
#pragma once

#include <string>
#include <vector>

#include "shapes_support.h"

namespace text_test {

// Helvetica's ascender and descender, in thousandths of the size, as
// pdftotext uses them for a word's box.
constexpr double kAscent = 0.718;
constexpr double kDescent = 0.207;
constexpr double kPageHeight = 200;

struct word {
  std::string text;
  double left, right, bottom, top;  // page coordinates, y upward
  double size() const { return (top - bottom) / (kAscent + kDescent); }
  double baseline() const { return bottom + kDescent * size(); }
};

// The words of page `page` in reading order.
inline std::vector<word> words_of(const std::string &pdf, int page = 1) {
  std::vector<word> words;
  for (const probe::word_box &box : probe::words_of(pdf, page))
    words.push_back({box.text, box.x_min, box.x_max, kPageHeight - box.y_max, kPageHeight - box.y_min});
  return words;
}

inline std::string joined(const std::vector<word> &words) {
  std::string text;
  for (const word &w : words) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

// The word `text`, or one with an empty text when there is none.
inline word find_word(const std::vector<word> &words, const std::string &text) {
  for (const word &w : words)
    if (w.text == text) return w;
  return {};
}

// Dark pixels (red below 128) of page 1 at the page points left <= x <
// right, bottom <= y < top; -1 when the page cannot be rendered.
inline int dark_pixels(const std::string &pdf, int left, int right, int bottom, int top) {
  probe::raster page = shapes_test::rendering(pdf);
  if (!page.ok()) return -1;
  int dark = 0;
  for (int x = left; x < right; ++x)
    for (int y = bottom; y < top; ++y)
      if (page.at_point(x, y).r < 128) ++dark;
  return dark;
}

// Dark pixels in the three rows just under `baseline`, from left to right:
// where an underline is drawn.
inline int dark_pixels_under(const std::string &pdf, int left, int right, int baseline) {
  return dark_pixels(pdf, left, right, baseline - 3, baseline);
}

// The default font for the runs: standard Helvetica.
inline const std::string kFonts = R"(  <fonts default="Helvetica"/>)";

}  // namespace text_test
