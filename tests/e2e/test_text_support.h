// Reading written text back from the PDF with pdftotext -bbox: every word
// with its box, turned into page coordinates (y upward) on the 200-point
// pages of the card runs, with the font size and baseline that a Helvetica
// word of that box has.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "test_shapes_support.h"

namespace text_test {

using shapes_test::command_output;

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
  std::string xml = command_output("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                   std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
  std::vector<word> words;
  // Each word reads <word xMin="." yMin="." xMax="." yMax=".">text</word>.
  for (size_t at = xml.find("<word "); at != std::string::npos; at = xml.find("<word ", at + 1)) {
    double box[4];
    const char *keys[4] = {"xMin=\"", "yMin=\"", "xMax=\"", "yMax=\""};
    for (int i = 0; i < 4; ++i) box[i] = std::stod(xml.substr(xml.find(keys[i], at) + 6));
    size_t start = xml.find('>', at) + 1;
    std::string text = xml.substr(start, xml.find("</word>", start) - start);
    words.push_back({text, box[0], box[2], kPageHeight - box[3], kPageHeight - box[1]});
  }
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
