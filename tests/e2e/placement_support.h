// Where a card side stands, told by the word its text writes: every card of
// the placement decks writes one 10-point Helvetica word in a text box 2 mm
// in from its lower-left corner, 10 mm high. From the word's box that
// pdftotext -bbox gives, the corner of the card follows.
#pragma once

#include <string>
#include <vector>

#include "document_probe.h"

namespace placement {

// Helvetica's descender at 10 points: the bottom of a word's box lies this
// far below its baseline.
constexpr double kDescent = 0.207 * 10;

// A point of the page in points, y upward.
struct point {
  double x, y;
};

// The start of the word's baseline expected for a card whose lower-left
// corner is at (x_mm, y_mm) in the page's frame before a back page is turned
// half a turn on a page of `width` by `height` points. The box's top is 12
// mm up and the first baseline one 10-point line below it.
inline point expected_origin(double x_mm, double y_mm, bool turned, double width, double height) {
  point origin{probe::mm(x_mm + 2), probe::mm(y_mm + 12) - 10};
  if (turned) origin = {width - origin.x, height - origin.y};
  return origin;
}

// The start of the word's baseline, from its box on a page `height` points
// high. A turned word runs right to left and upside down, so it starts at the
// right of its box, below the box's top.
inline point measured_origin(const probe::word_box &word, bool turned, double height) {
  if (turned) return {word.x_max, height - word.y_min - kDescent};
  return {word.x_min, height - word.y_max + kDescent};
}

// The word `text` on page `page`, or null.
inline const probe::word_box *find(const std::vector<probe::word_box> &words, int page,
                                   const std::string &text) {
  for (const probe::word_box &word : words)
    if (word.page == page && word.text == text) return &word;
  return nullptr;
}

}  // namespace placement
