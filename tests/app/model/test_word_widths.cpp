// The record of measured word widths: a word is measured once per font
// setting and document, and any change of font, size, character spacing,
// horizontal scaling or document measures it afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/word_widths.h"

namespace {

class WordWidths : public testing::Test {
 protected:
  // The width of `word` alone, as a text area takes it: from the record, or
  // measured (counted in `measured`) and recorded.
  double width(const tq_word_font &font, const std::string &word, const PDF *pdf = document()) {
    tq_word_measures *known = tq_word_measures_of(&widths_, pdf, font, word);
    EXPECT_NE(known, nullptr);
    if (!known) return NAN;
    if (std::isnan(known->alone)) {
      ++measured;
      known->alone =
          static_cast<double>(word.size()) * font.size + font.char_space + font.h_scale + font.font;
    }
    return known->alone;
  }

  static const PDF *document() { return reinterpret_cast<const PDF *>(&kDocuments[0]); }
  static const PDF *other_document() { return reinterpret_cast<const PDF *>(&kDocuments[1]); }

  static constexpr int kDocuments[2] = {};
  tq_word_widths_ptr widths_;
  int measured = 0;
};

constexpr tq_word_font kBase = {3, 6.5, 0, 100};

TEST_F(WordWidths, AWordIsMeasuredOncePerSetting) {
  EXPECT_EQ(width(kBase, "road"), 4 * 6.5 + 100 + 3);
  EXPECT_EQ(width(kBase, "road"), 4 * 6.5 + 100 + 3);
  EXPECT_EQ(measured, 1);
  width(kBase, "road ");
  width(kBase, "river");
  EXPECT_EQ(measured, 3);
  EXPECT_EQ(width(kBase, "road"), 4 * 6.5 + 100 + 3);
  EXPECT_EQ(measured, 3);
}

TEST_F(WordWidths, BothWidthsStartUnknownAndAreKeptApart) {
  tq_word_measures *known = tq_word_measures_of(&widths_, document(), kBase, "road");
  ASSERT_NE(known, nullptr);
  EXPECT_TRUE(std::isnan(known->alone));
  EXPECT_TRUE(std::isnan(known->spaced));
  known->spaced = 12;
  known = tq_word_measures_of(&widths_, document(), kBase, "road");
  EXPECT_TRUE(std::isnan(known->alone));
  EXPECT_EQ(known->spaced, 12);
}

TEST_F(WordWidths, EachPartOfTheSettingAndTheDocumentMeasureAfresh) {
  struct Case {
    const char *what;
    tq_word_font font;
    bool other_document;
  };
  const Case cases[] = {
      {"font", {4, 6.5, 0, 100}, false},
      {"size", {3, 6, 0, 100}, false},
      {"char spacing", {3, 6.5, 0.5, 100}, false},
      {"scaling", {3, 6.5, 0, 90}, false},
      {"document", kBase, true},
  };
  for (const Case &c : cases) {
    widths_.reset();
    width(kBase, "road");
    measured = 0;
    const PDF *pdf = c.other_document ? other_document() : document();
    double expected = 4 * c.font.size + c.font.char_space + c.font.h_scale + c.font.font;
    EXPECT_EQ(width(c.font, "road", pdf), expected) << c.what;
    EXPECT_EQ(measured, 1) << c.what;
    // The first setting is still known unless the document changed.
    width(kBase, "road");
    EXPECT_EQ(measured, c.other_document ? 2 : 1) << c.what;
  }
}

TEST_F(WordWidths, ManyDistinctWordsAndSettingsStayCorrect) {
  // Far past the bounds of the record: every answer is still the measure's.
  for (int i = 0; i < 70000; ++i) {
    tq_word_font font = kBase;
    font.size = 1 + i % 100;
    std::string word = "w" + std::to_string(i);
    ASSERT_EQ(width(font, word), static_cast<double>(word.size()) * font.size + 100 + 3) << i;
  }
  EXPECT_EQ(width({3, 5, 0, 100}, "w69999"), 6 * 5 + 100 + 3);
  measured = 0;
  EXPECT_EQ(width({3, 5, 0, 100}, "w69999"), 6 * 5 + 100 + 3);
  EXPECT_EQ(measured, 0);
}

}  // namespace
