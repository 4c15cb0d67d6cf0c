// Command-line values laid over a model read from a description.
#include "cli/overrides.h"
#include "conf_support.h"

namespace {

// constexpr, like in below, so that the expected decks can be compile-time constants.
constexpr tq_measure mm(double value) {
  return {TQ_MILLIMETER, value};
}

constexpr tq_measure in(double value) {
  return {TQ_INCH, value};
}

// Compares the unit as well as the number: 25.4 mm is not accepted for 1 in, so an override that
// converted a measure it should leave alone would fail.
void expect_measure(tq_measure m, tq_measure expected, const char *what) {
  EXPECT_EQ(m.unit, expected.unit) << what;
  EXPECT_DOUBLE_EQ(m.value, expected.value) << what;
}

// What a deck of overrides.xml holds after the overrides.
struct expected_deck {
  tq_measure paper_width, paper_height, margin_width, margin_height, bleed;
  bool per_card;
};

// The document settings after the overrides.
struct expected_document {
  int32_t back_side, back_reverse, compatibility;
  const char *author, *title;
  tq_measure back_offset_x, back_offset_y;
};

// As read: a5 with 1 inch margins, then letter with half-inch ones.
constexpr expected_deck kA5 = {mm(148), mm(210), in(1), in(1), {}, false};
constexpr expected_deck kLetter = {in(8.5), in(11), in(0.5), in(0.5), {}, false};
constexpr expected_document kAsRead = {TQ_BACK_HEIGHT, 1, TQ_PDF_15, "File author", "File title", {}, {}};

// The setters are plain function pointers, to which lambdas without captures convert; a lambda
// that captured something would not fit this table.
struct override_case {
  const char *name;
  void (*set)(tq_overrides &);  // sets the overrides of the case
  expected_document document;
  expected_deck decks[2];
};

}  // namespace

TEST_F(ConfTest, OverridesReplaceWhatTheyNameInEveryDeck) {
  // The first case uses untouched overrides and must leave the file's values as read. With
  // landscape alone the sides of each deck are swapped: 148 x 210 mm becomes 210 x 148, and 8.5 x
  // 11 in becomes 11 x 8.5.
  const override_case cases[] = {
      {"none", [](tq_overrides &) {}, kAsRead, {kA5, kLetter}},
      {"landscape alone turns each deck's own paper",
       [](tq_overrides &o) { o.has_landscape = true; },
       kAsRead,
       {{mm(210), mm(148), in(1), in(1), {}, false}, {in(11), in(8.5), in(0.5), in(0.5), {}, false}}},
      // The width is set, then the paper turned: it becomes the height.
      {"paper and margins before turning",
       [](tq_overrides &o) {
         // For the a5 deck 148 x 210 becomes 100 x 210 and then, turned, 210 x 100. Turning the
         // paper first would give 100 x 148 instead. The margins do not turn with the paper: the 5
         // mm stay the margin height.
         o.has_width = true;
         o.width = mm(100);
         o.has_landscape = true;
         o.has_margin_height = true;
         o.margin_height = mm(5);
       },
       kAsRead,
       {{mm(210), mm(100), in(1), mm(5), {}, false}, {in(11), mm(100), in(0.5), mm(5), {}, false}}},
      {"document settings and texts",
       [](tq_overrides &o) {
         o.has_back_side = true;
         o.back_side = TQ_BACK_NONE;
         // Zero is a real value here, so the flag tells that the setting was given. The texts have
         // no flag: a null author or title leaves the file's text in place.
         o.has_back_reverse = true;
         o.back_reverse = 0;
         o.has_compatibility = true;
         o.compatibility = TQ_PDF_13;
         o.author = "Command author";
         o.title = "Command title";
       },
       {TQ_BACK_NONE, 0, TQ_PDF_13, "Command author", "Command title", {}, {}},
       {kA5, kLetter}},
      {"bleed, one card per page and back offset",
       [](tq_overrides &o) {
         // The bleed and per_card go to both decks, while the back offset belongs to the document
         // and is checked once.
         o.has_bleed = true;
         o.bleed = mm(3);
         o.per_card = true;
         o.has_back_offset = true;
         o.back_offset_x = mm(0.4);
         o.back_offset_y = mm(-0.2);
       },
       {TQ_BACK_HEIGHT, 1, TQ_PDF_15, "File author", "File title", mm(0.4), mm(-0.2)},
       {{mm(148), mm(210), in(1), in(1), mm(3), true}, {in(8.5), in(11), in(0.5), in(0.5), mm(3), true}}},
  };
  for (const override_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The model is read again for each case because the overrides change it in place; read also
    // frees the model of the previous case.
    tq_main *model = read("overrides.xml");
    ASSERT_NE(model, nullptr);
    // Zeroing clears the flags and nulls the texts, so a case's setter names only what it
    // overrides.
    tq_overrides overrides = {};
    c.set(overrides);
    tq_apply_overrides(model, &overrides);
    const expected_document &e = c.document;
    EXPECT_EQ(model->back_side, e.back_side);
    EXPECT_EQ(model->back_reverse, e.back_reverse);
    EXPECT_EQ(model->compatibility, e.compatibility);
    EXPECT_STREQ(tq_c_str(model->author), e.author);
    EXPECT_STREQ(tq_c_str(model->title), e.title);
    // Stops here on a wrong count, since the loop below indexes two decks.
    ASSERT_EQ(model->decks.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
      SCOPED_TRACE("deck " + std::to_string(i));
      const tq_deck *deck = deck_at(model, i);
      expect_measure(deck->paper_width, c.decks[i].paper_width, "paper width");
      expect_measure(deck->paper_height, c.decks[i].paper_height, "paper height");
      expect_measure(deck->margin_width, c.decks[i].margin_width, "margin width");
      expect_measure(deck->margin_height, c.decks[i].margin_height, "margin height");
      expect_measure(deck->bleed, c.decks[i].bleed, "bleed");
      EXPECT_EQ(deck->per_card, c.decks[i].per_card);
    }
    expect_measure(model->back_offset_x, e.back_offset_x, "back offset x");
    expect_measure(model->back_offset_y, e.back_offset_y, "back offset y");
  }
}

// A null option means it was not given on the command line; a null master or user means that the
// model must end up without that password.
struct password_case {
  const char *file;
  const char *master_option;
  const char *user_option;
  const char *master;
  const char *user;
};

// Built on ConfTest, so each parameter set gets its own working folder, log capture and model.
class PasswordOverrides : public ConfTest, public testing::WithParamInterface<password_case> {};

TEST_P(PasswordOverrides, FollowThePairRules) {
  const password_case &c = GetParam();
  tq_main *model = read(c.file);
  ASSERT_NE(model, nullptr);
  tq_overrides overrides = {};
  overrides.master_password = c.master_option;
  overrides.user_password = c.user_option;
  tq_apply_overrides(model, &overrides);
  // EXPECT_STREQ matches null only with null, so an empty password would not pass for a missing
  // one.
  EXPECT_STREQ(tq_c_str(model->master_password), c.master);
  EXPECT_STREQ(tq_c_str(model->user_password), c.user);
}

// One password alone is dropped when the file supplies no partner: "m" over defaults.xml leaves
// both unset. When the file has a pair, the option replaces its own half and the other half stays,
// as in "file-master" with "u". Equal passwords are kept.
INSTANTIATE_TEST_SUITE_P(
    Conf, PasswordOverrides,
    testing::Values(password_case{"defaults.xml", "m", nullptr, nullptr, nullptr},
                    password_case{"defaults.xml", nullptr, "u", nullptr, nullptr},
                    password_case{"defaults.xml", "m", "u", "m", "u"},
                    password_case{"defaults.xml", "same", "same", "same", "same"},
                    password_case{"overrides_passwords.xml", nullptr, "u", "file-master", "u"},
                    password_case{"overrides_passwords.xml", "m", nullptr, "m", "file-user"}));
