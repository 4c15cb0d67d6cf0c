// Where each card side lands, read back with pdftotext -bbox: every front
// writes F and its CARD_INDEX and every back B and its CARD_INDEX, 2 mm in
// from the lower-left corner of the card, on a deck whose cards are
// separated by gaps, so that each column and row of a sheet stands at a
// place of its own on both sides.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "model/model.h"
#include "placement_support.h"
#include "reader/reader.h"
#include "ystatus.h"

namespace {

const double kA4Width = probe::mm(210), kA4Height = probe::mm(297);

// A card side as the deck should place it: the lower-left corner of the card
// in millimetres, in the page's frame before a back page is turned half a
// turn.
struct side_place {
  int page;
  const char *word;
  double x_mm, y_mm;
};

struct placement_case {
  const char *name;
  const char *options;
  bool backs;         // back pages are made
  bool backs_turned;  // half a turn (back_side width), else mirrored
  bool backs_first;   // back_reverse
};

// Gaps of 5 mm: the columns start at 15 and 83 mm and the rows at 108 and
// 15 mm on the front; the back columns at 132 and 64 mm (mirrored, each
// card's gap on its other side). Five cards take two sheets, the fifth
// alone at the top left of its front.
std::vector<side_place> expected_places(const placement_case &c) {
  const side_place fronts[] = {
      {0, "F1", 15, 108}, {0, "F2", 83, 108}, {0, "F3", 15, 15}, {0, "F4", 83, 15}, {1, "F5", 15, 108}};
  const side_place backs[] = {
      {0, "B0", 132, 108}, {0, "B1", 64, 108}, {0, "B2", 132, 15}, {0, "B3", 64, 15}, {1, "B4", 132, 108}};
  // The `page` fields above hold the sheet; each sheet gives one page, or
  // two in the order that back_reverse sets.
  std::vector<side_place> places;
  for (side_place place : fronts) {
    place.page = c.backs ? 2 * place.page + (c.backs_first ? 2 : 1) : place.page + 1;
    places.push_back(place);
  }
  if (!c.backs) return places;
  for (side_place place : backs) {
    place.page = 2 * place.page + (c.backs_first ? 1 : 2);
    places.push_back(place);
  }
  return places;
}

const placement_case kCases[] = {
    {"fronts only", "", false, false, false},
    {"backs mirrored left to right", "-b height", true, false, false},
    {"backs turned top to bottom", "-b width", true, true, false},
    {"mirrored backs first", "-b height -r yes", true, false, true},
    {"turned backs first", "-b width -r yes", true, true, true},
};

class Placement : public testing::TestWithParam<placement_case> {};

// The fronts carry CARD_INDEX from 1 and the backs the same card's index
// less one, so a word tells which card and which side it is.
TEST_P(Placement, EverySideStandsAtItsPlaceWithItsIndex) {
  const placement_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck("placed_gaps.xml", pdf, c.options);
  ASSERT_EQ(result.status, 0) << result.output;
  ASSERT_EQ(probe::page_count(pdf), c.backs ? 4 : 2);
  std::vector<probe::word_box> words = probe::words_of(pdf);
  std::map<int, int> expected_per_page, found_per_page;
  for (const probe::word_box &word : words) ++found_per_page[word.page];
  for (const side_place &place : expected_places(c)) {
    SCOPED_TRACE(std::string(place.word) + " on page " + std::to_string(place.page));
    ++expected_per_page[place.page];
    const probe::word_box *found = placement::find(words, place.page, place.word);
    ASSERT_NE(found, nullptr);
    bool turned = c.backs_turned && place.word[0] == 'B';
    placement::point expected =
        placement::expected_origin(place.x_mm, place.y_mm, turned, kA4Width, kA4Height);
    placement::point measured = placement::measured_origin(*found, turned, kA4Height);
    EXPECT_NEAR(measured.x, expected.x, 0.5);
    EXPECT_NEAR(measured.y, expected.y, 0.5);
  }
  EXPECT_EQ(found_per_page, expected_per_page);
}

INSTANTIATE_TEST_SUITE_P(Sides, Placement, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<placement_case> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// The deck's layout record, computed in-process from the same deck and
// options as a run, against the PDF that run writes: every card side's word
// stands where the record puts the card on its page, for fronts, backs
// mirrored, turned half round and moved by the back offset, the two halves
// of fold pages and pages of one card.
struct record_case {
  const char *name;
  std::vector<const char *> options;
};

class LayoutRecord : public testing::TestWithParam<record_case> {};

// The start of the word's baseline in the card whose trim rectangle on the
// page is `box`: 2 mm in from the card's lower-left corner, which a turned
// side has at the box's upper right.
placement::point word_origin(const tq_box &box, bool turned) {
  placement::point in_card{probe::mm(2), probe::mm(12) - 10};
  if (turned) return {box.x + box.width - in_card.x, box.y + box.height - in_card.y};
  return {box.x + in_card.x, box.y + in_card.y};
}

TEST_P(LayoutRecord, EveryCardLandsInTheBoxTheRecordGivesIt) {
  const record_case &c = GetParam();
  std::string deck = probe::fixture("document/placed_gaps.xml");
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  std::vector<const char *> argv = {"tavroquenel"};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  argv.insert(argv.end(), {"-i", deck.c_str(), "-o", pdf.c_str(), nullptr});
  tq_command_line cl;
  ASSERT_EQ(
      tq_parse_command_line(static_cast<int>(argv.size() - 1), const_cast<char *const *>(argv.data()), &cl),
      TQ_CLI_OK);
  tq_main *model = tq_init(deck.c_str(), nullptr);
  ASSERT_NE(model, nullptr);
  tq_apply_overrides(model, &cl.overrides);
  ASSERT_TRUE(tq_compute_cols_rows(model));
  const tq_deck *laid_out = model->decks[0].get();

  std::string options;
  for (const char *option : c.options) options += std::string(" ") + option;
  probe::command_result result = probe::run_deck_file(deck, pdf, options);
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<probe::word_box> words = probe::words_of(pdf);

  const tq_deck_layout &layout = laid_out->layout;
  int per_page = laid_out->columns * laid_out->rows;
  bool has_backs = layout.back_pages || layout.fold;
  for (int n = 0; n < 5; ++n) {
    for (const tq_layout_side *side : {&layout.front, &layout.back}) {
      if (side->back && !has_backs) continue;
      std::string word = (side->back ? "B" : "F") + std::to_string(side->back ? n : n + 1);
      SCOPED_TRACE(word);
      const probe::word_box *found = nullptr;
      for (const probe::word_box &w : words)
        if (w.text == word) found = &w;
      ASSERT_NE(found, nullptr);
      // A card turned within its box by the fold reads upside down on the
      // page, unless the whole side is turned as well.
      bool turned = side->half_turn != side->turn_cards;
      placement::point expected = word_origin(tq_card_box_on_page(laid_out, *side, n % per_page), turned);
      placement::point measured = placement::measured_origin(*found, turned, layout.page_height);
      EXPECT_NEAR(measured.x, expected.x, 0.5);
      EXPECT_NEAR(measured.y, expected.y, 0.5);
    }
  }
  tq_free_main(model);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutRecord,
    testing::Values(record_case{"FrontsOnly", {}}, record_case{"MirroredBacks", {"-b", "height"}},
                    record_case{"TurnedAndMovedBacks", {"-b", "width", "--back-offset", "3,-2"}},
                    record_case{"MirroredAndMovedBacks", {"-b", "height", "--back-offset", "-4,1.5"}},
                    record_case{"FoldAcrossTheHeight", {"-b", "fold"}},
                    record_case{"FoldAcrossTheWidth", {"-b", "fold", "-l", "yes"}},
                    record_case{"OneCardPerPage", {"--per-card", "-B", "3", "-b", "width"}}),
    [](const testing::TestParamInfo<record_case> &info) { return std::string(info.param.name); });

}  // namespace
