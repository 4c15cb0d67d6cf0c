// The paper, landscape, margin and include-directory options in whole runs:
// the page size as pdfinfo reports it, and the place of every card from the
// word it writes (pdftotext -bbox). options_deck.xml has three 55 by 80 mm
// cards on a4 with 15 mm margins and the inch as its default unit, so a
// bare number on the command line being millimetres shows too.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "placement_support.h"

namespace {

struct card_place {
  int page;
  const char *word;
  double x_mm, y_mm;  // lower-left corner of the card
};

struct layout_case {
  const char *options;
  double width_mm, height_mm;  // of the pages
  std::vector<card_place> places;
};

// Width and height in points of "Page size: W x H pts" from pdfinfo.
std::pair<double, double> page_size(const std::string &pdf) {
  std::string size = probe::field(probe::run("pdfinfo " + probe::shell_quote(pdf)).output, "Page size");
  char *end = nullptr;
  double width = std::strtod(size.c_str(), &end);
  size_t by = size.find(" x ");
  double height = by == std::string::npos ? 0 : std::strtod(size.c_str() + by + 3, nullptr);
  return {width, height};
}

// The cards fill a sheet from the top left; the grid stands on the bottom
// and left margins.
const layout_case kLayouts[] = {
    {"", 210, 297, {{1, "F1", 15, 175}, {1, "F2", 70, 175}, {1, "F3", 125, 175}}},
    {"-p a5", 148, 210, {{1, "F1", 15, 95}, {1, "F2", 70, 95}, {1, "F3", 15, 15}}},
    {"-w 100 -h 200", 100, 200, {{1, "F1", 15, 95}, {1, "F2", 15, 15}, {2, "F3", 15, 95}}},
    {"-w 8.5in -h 11in",
     612 * 0.3528,
     792 * 0.3528,
     {{1, "F1", 15, 175}, {1, "F2", 70, 175}, {1, "F3", 125, 175}}},
    // The later of -p and -w wins.
    {"-p a5 -w 100", 100, 210, {{1, "F1", 15, 95}, {1, "F2", 15, 15}, {2, "F3", 15, 95}}},
    {"-w 100 -p a5", 148, 210, {{1, "F1", 15, 95}, {1, "F2", 70, 95}, {1, "F3", 15, 15}}},
    // Landscape turns the deck's own paper or the one given.
    {"-l yes", 297, 210, {{1, "F1", 15, 95}, {1, "F2", 70, 95}, {1, "F3", 125, 95}}},
    {"-p a5 -l TRUE", 210, 148, {{1, "F1", 15, 15}, {1, "F2", 70, 15}, {1, "F3", 125, 15}}},
    {"-l no", 210, 297, {{1, "F1", 15, 175}, {1, "F2", 70, 175}, {1, "F3", 125, 175}}},
    // Margins: both, each, and the later of -m and -x.
    {"-m 30", 210, 297, {{1, "F1", 30, 110}, {1, "F2", 85, 110}, {1, "F3", 30, 30}}},
    {"-x 20 -y 40", 210, 297, {{1, "F1", 20, 120}, {1, "F2", 75, 120}, {1, "F3", 130, 120}}},
    {"-m 30 -x 20", 210, 297, {{1, "F1", 20, 110}, {1, "F2", 75, 110}, {1, "F3", 130, 110}}},
    {"-x 1in", 210, 297, {{1, "F1", 25.4, 175}, {1, "F2", 80.4, 175}, {1, "F3", 25.4, 95}}},
};

class OptionLayout : public testing::TestWithParam<layout_case> {};

TEST_P(OptionLayout, PagesAndCardPlacesFollowTheOptions) {
  const layout_case &c = GetParam();
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck("options_deck.xml", pdf, c.options);
  ASSERT_EQ(result.status, 0) << result.output;
  auto [width, height] = page_size(pdf);
  EXPECT_NEAR(width, probe::mm(c.width_mm), 0.05);
  EXPECT_NEAR(height, probe::mm(c.height_mm), 0.05);
  std::vector<probe::word_box> words = probe::words_of(pdf);
  EXPECT_EQ(words.size(), c.places.size());
  for (const card_place &place : c.places) {
    SCOPED_TRACE(place.word);
    const probe::word_box *found = placement::find(words, place.page, place.word);
    ASSERT_NE(found, nullptr);
    placement::point expected = placement::expected_origin(place.x_mm, place.y_mm, false, width, height);
    placement::point measured = placement::measured_origin(*found, false, height);
    EXPECT_NEAR(measured.x, expected.x, 0.5);
    EXPECT_NEAR(measured.y, expected.y, 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionLayout, testing::ValuesIn(kLayouts));

// The deck's only deck is in a file that only the -d directory holds.
TEST(OptionIncludeDirectory, FindsTheIncludedDeck) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result found =
      probe::run_deck("options_include.xml", pdf,
                      "-d " + probe::shell_quote("nowhere;" + probe::fixture("document/included")));
  ASSERT_EQ(found.status, 0) << found.output;
  auto [width, height] = page_size(pdf);
  EXPECT_NEAR(width, probe::mm(148), 0.05);
  std::vector<probe::word_box> words = probe::words_of(pdf);
  ASSERT_EQ(words.size(), 2u);
  const probe::word_box *second = placement::find(words, 1, "F2");
  ASSERT_NE(second, nullptr);
  placement::point expected = placement::expected_origin(15, 15, false, width, height);
  EXPECT_NEAR(placement::measured_origin(*second, false, height).y, expected.y, 0.5);

  std::string missing = dir.file("missing.pdf");
  probe::command_result without = probe::run_deck("options_include.xml", missing);
  EXPECT_EQ(without.status, 1);
  EXPECT_NE(without.output.find("Unable to find file 'options_included_deck.xml' in include paths."),
            std::string::npos)
      << without.output;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
