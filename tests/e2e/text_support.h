// Reading written text back from the PDF with pdftotext -bbox: every word
// with its box, turned into page coordinates (y upward) on the 200-point
// pages of the card runs, with the font size and baseline that a Helvetica
// word of that box has.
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

// The default font for the runs: standard Helvetica.
inline const std::string kFonts = R"(  <fonts default="Helvetica"/>)";

}  // namespace text_test
