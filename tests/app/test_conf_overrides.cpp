// Command-line values laid over a model read from a description.
#include "cli/overrides.h"
#include "conf_support.h"

namespace {

// Reads a description, lays a set of command-line values over the model and checks which fields
// changed and which kept what the file said. Each test starts from a value-initialised
// tq_overrides, fills in the values it needs, applies them once and expects 1 as the result.
// Measures and document settings come with a has_ flag that must be set beside the value, while
// texts are pointers that stay null when not given. Some values are stored in the model itself and
// others in each of its decks.
constexpr tq_measure mm(double value) {
  return {TQ_MILLIMETER, value};
}

// The unit must match as well as the number, so 25.4 mm does not pass for 1 inch although the
// length is the same.
void expect_measure(tq_measure m, tq_unit unit, double value) {
  EXPECT_EQ(m.unit, unit);
  EXPECT_DOUBLE_EQ(m.value, value);
}

}  // namespace

TEST_F(ConfTest, NoOverrideLeavesTheModelAsRead) {
  tq_main *model = read("overrides.xml");
  ASSERT_NE(model, nullptr);
  // Clears all flags and pointers, which is how nothing is given on the command line.
  tq_overrides none = {};
  EXPECT_EQ(tq_apply_overrides(model, &none), 1);
  EXPECT_EQ(model->back_side, TQ_BACK_HEIGHT);
  EXPECT_EQ(model->back_reverse, 1);
  EXPECT_EQ(model->compatibility, TQ_PDF_15);
  EXPECT_STREQ(model->author, "File author");
  expect_measure(deck_at(model, 0)->paper_width, TQ_MILLIMETER, 148);
  expect_measure(deck_at(model, 1)->margin_width, TQ_INCH, 0.5);
}

TEST_F(ConfTest, LandscapeAloneTurnsEachDecksOwnPaper) {
  tq_main *model = read("overrides.xml");
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  // No size is given, so each deck swaps its own sides: 148 by 210 mm becomes 210 by 148, and 8.5
  // by 11 inches becomes 11 by 8.5.
  overrides.has_landscape = true;
  ASSERT_EQ(tq_apply_overrides(model, &overrides), 1);
  expect_measure(deck_at(model, 0)->paper_width, TQ_MILLIMETER, 210);
  expect_measure(deck_at(model, 0)->paper_height, TQ_MILLIMETER, 148);
  expect_measure(deck_at(model, 1)->paper_width, TQ_INCH, 11);
  expect_measure(deck_at(model, 1)->paper_height, TQ_INCH, 8.5);
}

TEST_F(ConfTest, PaperAndMarginsApplyToEveryDeckBeforeTurning) {
  tq_main *model = read("overrides.xml");
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  overrides.has_width = true;
  // The width goes in before the turn: the first deck goes from 148 by 210 to 100 by 210, then to
  // 210 by 100. Turning first would leave 100 by 148.
  overrides.width = mm(100);
  overrides.has_landscape = true;
  overrides.has_margin_height = true;
  overrides.margin_height = mm(5);
  ASSERT_EQ(tq_apply_overrides(model, &overrides), 1);
  for (uint32_t i = 0; i < 2; ++i) {
    const tq_deck *deck = deck_at(model, i);
    expect_measure(deck->paper_height, TQ_MILLIMETER, 100);  // width set, then turned
    expect_measure(deck->margin_height, TQ_MILLIMETER, 5);
  }
  expect_measure(deck_at(model, 0)->paper_width, TQ_MILLIMETER, 210);
  // This deck now mixes units, 11 inches wide and 100 mm high, as each side carries its own.
  expect_measure(deck_at(model, 1)->paper_width, TQ_INCH, 11);
  // Only the margin height was flagged, so the width keeps the file's value.
  expect_measure(deck_at(model, 0)->margin_width, TQ_INCH, 1);
}

TEST_F(ConfTest, DocumentSettingsAndTextsAreReplaced) {
  tq_main *model = read("overrides.xml");
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  overrides.has_back_side = true;
  overrides.back_side = TQ_BACK_NONE;
  overrides.has_back_reverse = true;
  // The file has 1 here; with a value of 0, only the flag tells a given setting from one left out.
  overrides.back_reverse = 0;
  overrides.has_compatibility = true;
  overrides.compatibility = TQ_PDF_13;
  overrides.author = "Command author";
  overrides.title = "Command title";
  ASSERT_EQ(tq_apply_overrides(model, &overrides), 1);
  EXPECT_EQ(model->back_side, TQ_BACK_NONE);
  EXPECT_EQ(model->back_reverse, 0);
  EXPECT_EQ(model->compatibility, TQ_PDF_13);
  EXPECT_STREQ(model->author, "Command author");
  EXPECT_STREQ(model->title, "Command title");
}

// A description, the two password options and the two passwords expected afterwards. Null means
// not given for an option and not set for a result.
struct password_case {
  const char *file;
  const char *master_option;
  const char *user_option;
  const char *master;
  const char *user;
};

class PasswordOverrides : public ConfTest, public testing::WithParamInterface<password_case> {};

TEST_P(PasswordOverrides, FollowThePairRules) {
  const password_case &c = GetParam();
  tq_main *model = read(c.file);
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  overrides.master_password = c.master_option;
  overrides.user_password = c.user_option;
  ASSERT_EQ(tq_apply_overrides(model, &overrides), 1);
  // EXPECT_STREQ accepts null on both sides and does not treat it as equal to an empty text.
  EXPECT_STREQ(model->master_password, c.master);
  EXPECT_STREQ(model->user_password, c.user);
}

// With defaults.xml a single option has no partner, so both passwords stay null although the call
// still returns 1; the two together are taken, even when equal. The other file brings a complete
// pair, so one option replaces its half: "u" alone gives "file-master" and "u".
INSTANTIATE_TEST_SUITE_P(
    Conf, PasswordOverrides,
    testing::Values(password_case{"defaults.xml", "m", nullptr, nullptr, nullptr},
                    password_case{"defaults.xml", nullptr, "u", nullptr, nullptr},
                    password_case{"defaults.xml", "m", "u", "m", "u"},
                    password_case{"defaults.xml", "same", "same", "same", "same"},
                    password_case{"overrides_passwords.xml", nullptr, "u", "file-master", "u"},
                    password_case{"overrides_passwords.xml", "m", nullptr, "m", "file-user"}));

TEST_F(ConfTest, BleedOneCardPerPageAndBackOffsetApplyToEveryDeck) {
  tq_main *model = read("overrides.xml");
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  overrides.has_bleed = true;
  overrides.bleed = mm(3);
  // This one has no has_ flag beside it; the value itself switches it on.
  overrides.per_card = true;
  overrides.has_back_offset = true;
  overrides.back_offset_x = mm(0.4);
  overrides.back_offset_y = mm(-0.2);
  ASSERT_EQ(tq_apply_overrides(model, &overrides), 1);
  for (int i = 0; i < 2; ++i) {
    expect_measure(deck_at(model, i)->bleed, TQ_MILLIMETER, 3);
    EXPECT_TRUE(deck_at(model, i)->per_card);
  }
  // The offset is held once in the model, not per deck, and keeps its sign.
  expect_measure(model->back_offset_x, TQ_MILLIMETER, 0.4);
  expect_measure(model->back_offset_y, TQ_MILLIMETER, -0.2);
}
