// The decks of examples/ as a new user runs them: each renders without a
// warning into a PDF that qpdf accepts, with the expected pages and paper,
// its key words on the right cards, its fonts and images embedded, and a
// first page that still looks like the committed reference rendering.
//
// References: tests/fixtures/examples/<deck>.pgm, written by
// scripts/render_docs.sh --references (pdftoppm, 20 dpi, grey, no
// anti-aliasing) after a deliberate change of an example.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document_probe.h"

namespace {

using probe::mm;

struct card_place {
  double left, top, width, height;  // millimetres, from the page's top left
};

struct key_word {
  const char *word;
  int page;   // 1-based
  int place;  // 0-based place on the sheet: left to right, top to bottom
};

struct example {
  const char *deck;  // file name in examples/
  int pages;
  double width_mm, height_mm;
  // Layout of a sheet, in millimetres.
  double margin_w, margin_h, card_w, card_h, space_w, space_h;
  int columns, rows;
  std::vector<key_word> words;
  const char *fonts_pattern;  // words a pdffonts line must hold in this order, or ""
  int images;                 // distinct embedded images and soft masks, or -1
};

const std::vector<example> &examples() {
  static const std::vector<example> list = {
      {"playing-cards.xml",
       12,
       210,
       297,
       8,
       8,
       63.5,
       88.9,
       0,
       0,
       3,
       3,
       {{"A", 1, 0},
        {"9", 1, 8},
        {"10", 3, 0},
        {"K", 11, 6},
        {"JOKER", 11, 7},
        {"JOKER", 11, 8},
        {"Tavro-Quenel", 1, 4}},
       "Symbol Type 1 Symbol no",
       -1},
      {"rpg-tarot.xml",
       2,
       210,
       297,
       15,
       15,
       70,
       120,
       4,
       4,
       2,
       2,
       {{"Wanderer", 1, 0},
        {"Smith", 1, 1},
        {"Oracle", 1, 2},
        {"Knight", 1, 3},
        {"Tower", 2, 1},
        {"Setting", 2, 2},
        {"Shuffle", 2, 2},
        {"continued", 2, 3},
        {"decides.", 2, 3},
        {"12", 2, 3},
        {"Καλό", 2, 3}},
       "Z003-MediumItalic Type 1 yes",
       5},
      {"hex-tiles.xml",
       2,
       279.4,
       215.9,
       12,
       37,
       60,
       68,
       5,
       5,
       4,
       2,
       {{"T1", 1, 0}, {"T4", 1, 3}, {"T5", 1, 4}, {"T8", 1, 7}, {"T9", 2, 0}, {"T16", 2, 7}},
       "",
       0},
      {"vector-art.xml",
       2,
       210,
       297,
       15,
       15,
       63,
       88,
       3,
       3,
       2,
       2,
       {{"Knight", 1, 0},
        {"Warden", 1, 1},
        {"Merchant", 1, 2},
        {"Duelist", 1, 3},
        {"Bulwark", 2, 0},
        {"Treasurer", 2, 1}},
       "Times-Bold Type 1 no",
       1},
  };
  return list;
}

void PrintTo(const example &e, std::ostream *out) {
  *out << e.deck;
}

card_place place_of(const example &e, int place) {
  int col = place % e.columns, row = place / e.columns;
  int from_bottom = e.rows - 1 - row;
  double bottom = e.margin_h + from_bottom * (e.card_h + e.space_h);
  return {e.margin_w + col * (e.card_w + e.space_w), e.height_mm - bottom - e.card_h, e.card_w, e.card_h};
}

std::string root_command(const std::string &command) {
  return "cd " + probe::shell_quote(TQ_SOURCE_DIR) + " && " + command;
}

class ExampleDeck : public ::testing::TestWithParam<example> {
 protected:
  void SetUp() override {
    pdf_ = dir_.file("out.pdf");
    run_ = probe::run(root_command(std::string(TQ_BINARY) + " -i examples/" + GetParam().deck + " -o " +
                                   probe::shell_quote(pdf_)));
  }
  probe::temp_dir dir_;
  std::string pdf_;
  probe::command_result run_;
};

TEST_P(ExampleDeck, RendersCleanlyWithItsPagesAndPaper) {
  const example &e = GetParam();
  ASSERT_EQ(run_.status, 0) << run_.output;
  // Not one message: the examples are what a new user copies.
  EXPECT_EQ(run_.output.find("WARN"), std::string::npos) << run_.output;
  EXPECT_EQ(run_.output.find("ERR"), std::string::npos) << run_.output;
  EXPECT_EQ(run_.output.find("CRIT"), std::string::npos) << run_.output;

  probe::command_result check = probe::run("qpdf --check " + probe::shell_quote(pdf_));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors found"), std::string::npos)
      << check.output;

  EXPECT_EQ(probe::page_count(pdf_), e.pages);
  std::string info =
      probe::run("pdfinfo -f 1 -l " + std::to_string(e.pages) + " " + probe::shell_quote(pdf_)).output;
  // Lines "Page    N size: W x H pts ...".
  int sizes = 0;
  std::istringstream lines(info);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find(" size: ");
    if (line.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + at + 7, "%lf x %lf", &width, &height), 2) << line;
    EXPECT_NEAR(width, mm(e.width_mm), 0.5) << line;
    EXPECT_NEAR(height, mm(e.height_mm), 0.5) << line;
    ++sizes;
  }
  EXPECT_EQ(sizes, e.pages);
}

TEST_P(ExampleDeck, KeyWordsStandOnTheirCards) {
  const example &e = GetParam();
  ASSERT_EQ(run_.status, 0) << run_.output;
  ASSERT_EQ(probe::page_count(pdf_), e.pages);
  std::vector<probe::word_box> words = probe::words_of(pdf_);
  for (const key_word &k : e.words) {
    card_place card = place_of(e, k.place);
    bool found = false;
    for (const probe::word_box &w : words) {
      if (w.page != k.page || w.text != k.word) continue;
      double cx = (w.x_min + w.x_max) / 2, cy = (w.y_min + w.y_max) / 2;
      if (cx > mm(card.left) && cx < mm(card.left + card.width) && cy > mm(card.top) &&
          cy < mm(card.top + card.height))
        found = true;
    }
    EXPECT_TRUE(found) << "'" << k.word << "' not on page " << k.page << " place " << k.place;
  }
}

TEST_P(ExampleDeck, EmbedsItsFontsAndImages) {
  const example &e = GetParam();
  ASSERT_EQ(run_.status, 0) << run_.output;
  if (*e.fonts_pattern) {
    std::string fonts = probe::run("pdffonts " + probe::shell_quote(pdf_)).output;
    // The line of the font must carry every listed column value in order.
    bool found = false;
    std::istringstream lines(fonts);
    std::string line;
    while (std::getline(lines, line)) {
      size_t at = 0;
      bool all = true;
      std::istringstream columns(e.fonts_pattern);
      std::string column;
      while (all && columns >> column) {
        at = line.find(column, at);
        all = at != std::string::npos;
      }
      found = found || all;
    }
    EXPECT_TRUE(found) << "no font line with " << e.fonts_pattern << " in\n" << fonts;
  }
  if (e.images >= 0) {
    // One line per placement; a declared image placed on every card must be
    // embedded once, so count the distinct (object, image or smask) pairs.
    std::string list = probe::run("pdfimages -list " + probe::shell_quote(pdf_)).output;
    std::set<std::pair<std::string, std::string>> objects;
    std::istringstream lines(list);
    std::string line;
    int placements = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
      std::istringstream fields(line);
      std::vector<std::string> f{std::istream_iterator<std::string>(fields),
                                 std::istream_iterator<std::string>()};
      if (n < 2 || f.size() < 11) continue;  // two header lines
      objects.insert({f[10], f[2]});
      ++placements;
    }
    EXPECT_EQ(static_cast<int>(objects.size()), e.images) << list;
    if (e.images > 0) {
      EXPECT_GT(placements, e.images) << list;
    }
  }
}

// The first page at 20 dpi against the committed reference, both read as
// pdftoppm writes them (binary PGM) by the probe's own few lines: the
// renders of one reader build are identical, so only two pixels may differ
// by more than a quarter of the grey range, and the mean difference stays
// under 0.02. A one-character change of a card's title moves more than that
// (8 pixels and a mean of 0.031 for a tile's number, 22 and 0.097 for a
// tarot card's name, 8 and 0.097 for a playing card's rank). Text of 7
// points is about two pixels high here: its words are checked by
// KeyWordsStandOnTheirCards instead.
TEST_P(ExampleDeck, FirstPageLooksLikeTheReference) {
  const example &e = GetParam();
  ASSERT_EQ(run_.status, 0) << run_.output;
  std::string name = std::string(e.deck).substr(0, std::string(e.deck).size() - 4);
  probe::raster reference = probe::read_pnm(std::string(TQ_FIXTURES) + "/examples/" + name + ".pgm");
  ASSERT_TRUE(reference.ok());
  ASSERT_EQ(reference.channels, 1);
  probe::raster page = probe::render(pdf_, 1, 20, false, dir_.file(""));
  ASSERT_EQ(page.width, reference.width);
  ASSERT_EQ(page.height, reference.height);
  long far = 0;
  double total = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      int difference = std::abs(page.at(x, y) - reference.at(x, y));
      total += difference;
      far += difference > 64;
    }
  }
  EXPECT_LE(far, 2) << far << " pixels differ by more than 64";
  EXPECT_LT(total / (static_cast<double>(page.width) * page.height), 0.02) << "mean difference";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDeck, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<example> &info) {
                           std::string name = info.param.deck;
                           name = name.substr(0, name.size() - 4);
                           for (char &c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
