// Whole runs of small decks for the card drawing tests: one card of 200 by
// 200 points filling a page of the same size, so card and page coordinates
// agree. The PDF is read back with independent tools only: qpdf for the
// uncompressed page content, pdftoppm for pixels, pdfimages for images.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace shapes_test {

// The first element of a card is on this line of the deck file.
constexpr int kFirstElementLine = 8;

// The deck: `resources` goes on line 3, each of `cards` is the content of one
// card (elements on one line each, the first card's starting on line 8).
inline std::string deck_text(const std::vector<std::string> &cards, const std::string &resources) {
  std::string text =
      "<brunhaven:tavro-quenel>\n"
      "  <unit base=\"pt\"/>\n" +
      resources +
      "\n"
      "  <deck>\n"
      "    <paper width=\"200\" height=\"200\" margin=\"0\"/>\n"
      "    <cardsize width=\"200\" height=\"200\" space=\"0\"/>\n";
  for (const std::string &card : cards) text += "    <card>\n" + card + "\n    </card>\n";
  return text + "  </deck>\n</brunhaven:tavro-quenel>\n";
}

struct run_result {
  int status = -1;
  std::string log;  // standard error
  std::string pdf;  // path of the output
};

class ShapesRun : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  run_result run_cards(const std::vector<std::string> &cards, const std::string &resources = "") {
    std::string name = "deck" + std::to_string(++runs_);
    std::string deck = dir_.file(name + ".xml");
    std::ofstream(deck) << deck_text(cards, resources);
    run_result result;
    result.pdf = dir_.file(name + ".pdf");
    probe::command_result run = probe::run(probe::program_command(deck, result.pdf) + " >/dev/null");
    result.status = run.status;
    result.log = run.output;
    return result;
  }

  run_result run_card(const std::string &elements, const std::string &resources = "") {
    return run_cards({elements}, resources);
  }

  // The uncompressed content stream of page 1, as qpdf writes it.
  static std::string page_content(const std::string &pdf) {
    std::string qdf =
        probe::run("qpdf --qdf --object-streams=disable " + probe::shell_quote(pdf) + " - 2>/dev/null")
            .output;
    size_t page = qdf.find("%% Contents for page 1");
    size_t start = qdf.find("stream\n", page);
    size_t end = qdf.find("endstream", start);
    if (page == std::string::npos || start == std::string::npos || end == std::string::npos) return "";
    return qdf.substr(start + 7, end - start - 7);
  }

  // What the card's elements added to the page: the content of page 1 past
  // what an empty card gives (the page's own marks), from the first line
  // that differs.
  std::string card_content(const run_result &run) {
    if (empty_page_.empty()) empty_page_ = page_content(run_card("").pdf);
    std::string content = page_content(run.pdf);
    size_t same = 0;
    while (same < content.size() && same < empty_page_.size() && content[same] == empty_page_[same]) ++same;
    size_t line_start = content.rfind('\n', same == 0 ? 0 : same - 1);
    return content.substr(line_start == std::string::npos || same == 0 ? 0 : line_start + 1);
  }

  // True when the card's content is exactly that of an empty card: the
  // elements made no PDF call that writes anything.
  bool draws_nothing(const run_result &run) {
    if (empty_page_.empty()) empty_page_ = page_content(run_card("").pdf);
    return page_content(run.pdf) == empty_page_;
  }

  probe::temp_dir dir_;
  std::string empty_page_;
  int runs_ = 0;
};

// Page 1 of a run rendered at 72 dpi, one pixel per point: read it with
// at_point.
inline probe::raster rendering(const std::string &pdf) {
  return probe::render_page(pdf, pdf + ".render");
}

}  // namespace shapes_test
