// SVG artwork drawn by librsvg on a Cairo PDF surface in memory: the one-page
// PDF that the page import then takes in as a Form XObject, so that the art
// stays vector. Independent of the document code.
#pragma once

#include <cstddef>
#include <string>

// Largest SVG file read, in bytes; a larger one is refused unread.
inline constexpr std::size_t pdf_svg_max_bytes = std::size_t{16} << 20;
// Largest side of the page the SVG is drawn on, in points. A larger canvas
// is drawn scaled down to it: the art stays vector and keeps its natural
// size, while the few effects that librsvg draws as pixels (filters) stay
// bounded in memory.
inline constexpr double pdf_svg_max_side = 2000;

struct pdf_svg_page {
  std::string pdf;   // the one-page PDF
  double width = 0;  // natural size of the art, in points
  double height = 0;
};

// Draws the SVG `bytes` into `out`. External references (images, other
// files, entities) are never followed and the XML parser keeps its limits
// against entity expansion. On failure returns false with `error` set to the
// reason librsvg or Cairo gives.
bool pdf_svg_render(const std::string &bytes, pdf_svg_page &out, std::string &error);
