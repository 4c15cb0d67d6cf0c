// Whole runs of the program on deck fixtures, and independent readers of the
// PDF it writes: pdfinfo for pages, sizes, boxes and information, qpdf for
// encryption, pdftoppm renderings for the band and cut marks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace probe {

// 1 point is 0.3528 mm in the program's measures.
inline double mm(double millimetres) {
  return millimetres / 0.3528;
}

// Runs the program on the deck file `deck` with extra options.
inline command_result run_deck_file(const std::string &deck, const std::string &output,
                                    const std::string &options = "") {
  return run(program_command(deck, output) + " " + options);
}

// Runs the program on a deck of tests/fixtures/document with extra options.
inline command_result run_deck(const std::string &deck, const std::string &output,
                               const std::string &options = "") {
  return run_deck_file(fixture("document/" + deck), output, options);
}

// The value of the line "key: value" in the output of a reader, or "".
inline std::string field(const std::string &text, const std::string &key) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(key + ":", 0) != 0) continue;
    size_t start = line.find_first_not_of(' ', key.size() + 1);
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

inline int page_count(const std::string &pdf) {
  std::string pages = field(run("pdfinfo " + shell_quote(pdf)).output, "Pages");
  return pages.empty() ? -1 : std::atoi(pages.c_str());
}

// Renders page `page` at `dpi` into `dir`, without anti-aliasing so that a
// one-point line is a run of solid pixels.
inline raster render(const std::string &pdf, int page, int dpi, bool colour, const std::string &dir) {
  std::string prefix = dir + "/page" + std::to_string(page) + (colour ? "c" : "g");
  return render_page(pdf, prefix, {page, dpi, !colour, false});
}

// Centres of the runs of dark pixels (below 128) along one image row or
// column, in pixels from its start.
inline std::vector<double> dark_runs(const raster &image, bool along_row, int fixed) {
  std::vector<double> centres;
  int length = along_row ? image.width : image.height;
  int start = -1;
  for (int i = 0; i <= length; ++i) {
    int value = i < length ? (along_row ? image.at(i, fixed) : image.at(fixed, i)) : 255;
    bool dark = value >= 0 && value < 128;
    if (dark && start < 0) start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i) / 2.0);
      start = -1;
    }
  }
  return centres;
}

}  // namespace probe
