// Reading whole deck descriptions with tq_init: the model's fields, the
// defaults, the include rules and the messages.
#include <cstring>
#include <vector>

#include "conf_support.h"

namespace {

// No conversion takes place: 20 cm does not pass for 200 mm, so the unit in which a length was
// written is checked too. A failure is reported at these lines, not at the calling test.
void expect_measure(tq_measure m, tq_unit unit, double value) {
  EXPECT_EQ(m.unit, unit);
  EXPECT_DOUBLE_EQ(m.value, value);
}

// The odd-side colour doubles as a label by which the tests recognise a deck. It is null for a
// deck without one, which EXPECT_STREQ can compare.
const char *odd_of(const tq_main *model, uint32_t i) {
  return tq_c_str(deck_at(model, i)->hidden_odd);
}

}  // namespace

// The gaps default to 0 points, although the default unit is millimetres and the other default
// lengths are in millimetres. The missing unit, paper and card size are reported as INFO, not as
// warnings.
TEST_F(ConfTest, DescriptionWithoutSettingsTakesEveryDefault) {
  tq_main *model = read("defaults.xml");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->default_unit, TQ_MILLIMETER);
  EXPECT_EQ(model->compatibility, TQ_PDF_14);
  EXPECT_EQ(model->back_side, TQ_BACK_NONE);
  EXPECT_EQ(model->back_reverse, 0);
  EXPECT_EQ(tq_c_str(model->author), nullptr);
  EXPECT_EQ(tq_c_str(model->master_password), nullptr);
  EXPECT_EQ(model->documents.size(), 1u);
  ASSERT_EQ(model->decks.size(), 1u);
  const tq_deck *deck = deck_at(model, 0);
  expect_measure(deck->paper_width, TQ_MILLIMETER, 210);
  expect_measure(deck->paper_height, TQ_MILLIMETER, 297);
  expect_measure(deck->margin_width, TQ_MILLIMETER, 15);
  expect_measure(deck->margin_height, TQ_MILLIMETER, 15);
  expect_measure(deck->card_width, TQ_MILLIMETER, 105);
  expect_measure(deck->card_height, TQ_MILLIMETER, 148);
  expect_measure(deck->space_width, TQ_POINT, 0);
  expect_measure(deck->space_height, TQ_POINT, 0);
  EXPECT_EQ(deck->place.line, 3);
  EXPECT_EQ(deck->cards.size(), 1u);
  EXPECT_EQ(logged("INFO", "No default unit. Set to mm."), 1);
  EXPECT_EQ(logged("INFO", "No paper size, set to default (A4)."), 1);
  EXPECT_EQ(logged("INFO", "No card size. Set to a6."), 1);
}

struct unusable_case {
  const char *file;
  const char *level;
  const char *message;
};

// Each file must yield no model and two messages: its own reason, then the general error that ends
// the reading.
class UnusableMainFile : public ConfTest, public testing::WithParamInterface<unusable_case> {};

TEST_P(UnusableMainFile, IsRejectedWithItsReason) {
  EXPECT_EQ(read(GetParam().file), nullptr);
  EXPECT_EQ(logged(GetParam().level, GetParam().message), 1) << all_lines();
  EXPECT_EQ(logged("ERR", "Problem during input file processing."), 1);
}

// "inc" is a directory, as the chdir in a later test shows; it ends in "No configuration", unlike
// the absent file and the one that is not XML.
INSTANTIATE_TEST_SUITE_P(Conf, UnusableMainFile,
                         testing::Values(unusable_case{"absent.xml", "ERR", "Problem with file 'absent.xml'"},
                                         unusable_case{"not_xml.xml", "ERR",
                                                       "Problem with file 'not_xml.xml'"},
                                         unusable_case{"wrong_root.xml", "ERR", "No configuration"},
                                         unusable_case{"bad_unit.xml", "ERR", "Bad default unit [line 2]"},
                                         unusable_case{"inc", "ERR", "No configuration"}));

TEST_F(ConfTest, UnitAndBackComeFromTheMainFileOnly) {
  tq_main *model = read("unit_back.xml");
  ASSERT_NE(model, nullptr);
  // Two documents show that the included file was read too, so the values below were checked with
  // an include present.
  EXPECT_EQ(model->documents.size(), 2u);
  EXPECT_EQ(model->default_unit, TQ_INCH);
  EXPECT_EQ(model->back_side, TQ_BACK_HEIGHT);
  EXPECT_EQ(model->back_reverse, 1);
}

// Lengths keep the unit they were given in, even within one deck: 110 mm by 20 cm. A lone width
// and a scalar width are both refused, which accounts for the two warnings at the end; the margins
// of the width-only deck still count although its paper fell back to A4.
TEST_F(ConfTest, PaperByTypeByExpressionsOrFallingBackToA4) {
  tq_main *model = read("paper.xml");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->decks.size(), 5u);

  const tq_deck *landscape = deck_at(model, 0);
  expect_measure(landscape->paper_width, TQ_MILLIMETER, 297);
  expect_measure(landscape->paper_height, TQ_MILLIMETER, 210);

  const tq_deck *computed = deck_at(model, 1);
  expect_measure(computed->paper_width, TQ_MILLIMETER, 110);
  expect_measure(computed->paper_height, TQ_CENTIMETER, 20);
  expect_measure(computed->margin_width, TQ_MILLIMETER, 5);
  expect_measure(computed->margin_height, TQ_CENTIMETER, 1);  // a scalar is not a margin

  const tq_deck *width_only = deck_at(model, 2);
  expect_measure(width_only->paper_width, TQ_MILLIMETER, 210);
  expect_measure(width_only->paper_height, TQ_MILLIMETER, 297);
  expect_measure(width_only->margin_width, TQ_CENTIMETER, 1);
  expect_measure(width_only->margin_height, TQ_INCH, 2);

  const tq_deck *letter = deck_at(model, 3);
  expect_measure(letter->paper_width, TQ_INCH, 8.5);
  expect_measure(letter->paper_height, TQ_INCH, 11);
  expect_measure(letter->margin_width, TQ_MILLIMETER, 7);

  const tq_deck *scalar_width = deck_at(model, 4);
  expect_measure(scalar_width->paper_width, TQ_MILLIMETER, 210);
  expect_measure(scalar_width->paper_height, TQ_MILLIMETER, 297);
  EXPECT_EQ(logged("WARN", "No valid paper size. Set to a4."), 2);
}

// An incomplete card size and a missing one both end in a6, 105 x 148 mm, but the first is a
// warning and the second only an INFO line. The two gaps are independent: the measured deck has 1
// mm across and 2 cm down.
TEST_F(ConfTest, CardSizeGapsAndBand) {
  tq_main *model = read("cardsize.xml");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->decks.size(), 4u);

  const tq_deck *named = deck_at(model, 0);
  expect_measure(named->card_width, TQ_MILLIMETER, 105);
  expect_measure(named->card_height, TQ_MILLIMETER, 74);
  expect_measure(named->space_width, TQ_CENTIMETER, 2);
  expect_measure(named->space_height, TQ_CENTIMETER, 2);

  const tq_deck *measured = deck_at(model, 1);
  expect_measure(measured->card_width, TQ_CENTIMETER, 6.3);
  expect_measure(measured->card_height, TQ_MILLIMETER, 88);
  expect_measure(measured->space_width, TQ_MILLIMETER, 1);
  expect_measure(measured->space_height, TQ_CENTIMETER, 2);

  const tq_deck *incomplete = deck_at(model, 2);
  expect_measure(incomplete->card_width, TQ_MILLIMETER, 105);
  expect_measure(incomplete->card_height, TQ_MILLIMETER, 148);
  expect_measure(incomplete->space_width, TQ_POINT, 0);
  expect_measure(incomplete->space_height, TQ_POINT, 0);
  EXPECT_EQ(logged("WARN", "No valid card size. Set to a6."), 1);

  const tq_deck *banded = deck_at(model, 3);
  EXPECT_STREQ(tq_c_str(banded->hidden_even), "#102030");
  EXPECT_STREQ(tq_c_str(banded->hidden_odd), "#ffffff");
  EXPECT_EQ(tq_c_str(named->hidden_even), nullptr);
  EXPECT_EQ(logged("INFO", "No card size. Set to a6."), 1);
}

// The included info is not merged field by field: a text it lacks is cleared, even if the main
// file had set it. The compatibility likewise returns to the default 1.4.
TEST_F(ConfTest, IncludedInfoReplacesEveryTextAndVersionIsReset) {
  tq_main *model = read("info_main.xml");
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(tq_c_str(model->title), "Included");
  for (const tq_optional_text *text : {&model->author, &model->subject, &model->keywords, &model->copyright,
                                       &model->version, &model->lang, &model->note})
    EXPECT_FALSE(text->has_value());
  EXPECT_EQ(model->compatibility, TQ_PDF_14);
  EXPECT_STREQ(tq_c_str(model->master_password), "owner");  // no pdf element: left as they were
  EXPECT_STREQ(tq_c_str(model->user_password), "reader");
  EXPECT_STREQ(tq_c_str(model->default_font), "Included-Font");
}

// Reads the same main file as the previous test, but from a directory where its include cannot be
// found. That leaves the main file's own values visible: version 1.5 and Main-Font, which the
// include otherwise replaces.
TEST_F(ConfTest, InfoTextsAreDecoded) {
  ASSERT_EQ(chdir("inc"), 0);
  tq_main *model = read("../info_main.xml");
  ASSERT_NE(model, nullptr);  // the include is not found from here
  EXPECT_STREQ(tq_c_str(model->note), "a & b");
  EXPECT_STREQ(tq_c_str(model->author), "Ann");
  EXPECT_EQ(model->compatibility, TQ_PDF_15);
  EXPECT_STREQ(tq_c_str(model->default_font), "Main-Font");
}

// A refused pair leaves both passwords unset, not just one. Version 1.3 differs from the default
// 1.4, so the file's other PDF setting was still taken.
TEST_F(ConfTest, PasswordsAreKeptOnlyAsTwoDifferentTexts) {
  tq_main *model = read("pdf_passwords.xml");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(tq_c_str(model->master_password), nullptr);
  EXPECT_EQ(tq_c_str(model->user_password), nullptr);
  EXPECT_EQ(model->compatibility, TQ_PDF_13);
}

// Both decks of the main file come before the included one, and its template is first as well.
// Code that relies on deck or template indices depends on this order.
TEST_F(ConfTest, IncludedDecksAndTemplatesFollowTheIncluders) {
  tq_main *model = read("include_order.xml");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->decks.size(), 3u);
  EXPECT_STREQ(odd_of(model, 0), "main-1");
  EXPECT_STREQ(odd_of(model, 1), "main-2");
  EXPECT_STREQ(odd_of(model, 2), "included");
  EXPECT_EQ(deck_at(model, 2)->cards.size(), 2u);
  ASSERT_EQ(model->templates.size(), 2u);
  // The attribute text belongs to the caller, hence the free below; the check between them is an
  // EXPECT so that a mismatch still reaches it.
  char *first = ydom_node_get_attribute(model->templates[0], "id");
  EXPECT_STREQ(first, "main");
  free(first);
  EXPECT_EQ(model->documents.size(), 2u);
}

// The separators around "inc_d" must not produce an empty entry, so it stands at index 0. The one
// failed search for by_path.xml and the deck read from it show that a path helps only the includes
// that come after it.
TEST_F(ConfTest, IncludesAreSearchedInCommandLineDirectoriesFirstThenInLaterPaths) {
  tq_main *model = read("include_search.xml", ";inc_d,");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(logged("WARN", "Unable to find file 'by_path.xml' in include paths."), 1);
  ASSERT_EQ(model->decks.size(), 2u);
  EXPECT_STREQ(odd_of(model, 0), "by-path");
  EXPECT_STREQ(odd_of(model, 1), "by-d");
  ASSERT_EQ(model->include_paths.size(), 3u);
  EXPECT_EQ(model->include_paths[0], "inc_d");
  EXPECT_EQ(model->include_paths[2], "inc");
}

// The same not_xml.xml that makes a main file unusable costs only a message when it is included.
// Two documents remain, the main file and defaults.xml, so the broken includes are not kept.
TEST_F(ConfTest, BrokenIncludesAreReportedAndReadingGoesOn) {
  tq_main *model = read("include_errors.xml");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(logged("WARN", "Unable to find file 'missing.xml' in include paths."), 1);
  EXPECT_EQ(logged("ERR", "Problem with file 'not_xml.xml'"), 1);
  EXPECT_EQ(logged("ERR", "No configuration"), 1);
  EXPECT_EQ(logged("WARN", "Include without 'file' argument [line 6]."), 1);
  EXPECT_EQ(logged("WARN", "Include without 'file' argument [line 7]."), 1);
  EXPECT_EQ(logged("WARN", "Path without 'dir' argument [line 8]."), 1);
  EXPECT_EQ(model->decks.size(), 1u);  // from defaults.xml, the last include
  EXPECT_EQ(model->documents.size(), 2u);
}

// odd_colours has one entry per expected deck, so its length is also the expected deck count; a
// null entry stands for a deck without an odd colour.
struct cycle_case {
  const char *file;
  std::vector<const char *> odd_colours;  // of the decks read, in order
  uint32_t documents;
  const char *warning;
};

// A file that includes itself, directly or through another file, is read
// once, and the include that closes the cycle is skipped with a warning.
TEST_F(ConfTest, IncludeCyclesAreReadOnce) {
  // The second warning says "./cycle_a.xml" although the file was opened as "cycle_a.xml": both
  // spellings have to count as the same file, or the cycle would not be noticed there.
  const cycle_case cases[] = {
      {"cycle_self.xml", {nullptr}, 1, "File 'cycle_self.xml' includes itself; include skipped [line 4]."},
      // The include that closes the cycle stands in the included file.
      {"cycle_a.xml",
       {"a", "b"},
       2,
       "File './cycle_a.xml' includes itself; include skipped [cycle_b.xml:4]."},
  };
  for (const cycle_case &c : cases) {
    SCOPED_TRACE(c.file);
    // Messages pile up over several reads within one test; clearing them limits the count and the
    // printed lines to this file.
    captured().clear();
    tq_main *model = read(c.file);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->documents.size(), c.documents);
    // This has to stop the test on a mismatch, because the loop below uses the expected count to
    // index the decks.
    ASSERT_EQ(model->decks.size(), c.odd_colours.size());
    for (uint32_t i = 0; i < c.odd_colours.size(); ++i) EXPECT_STREQ(odd_of(model, i), c.odd_colours[i]) << i;
    EXPECT_EQ(logged("WARN", c.warning), 1) << all_lines();
  }
}

// The second read enters the cycle from its other file. Had the first read left cycle_a.xml marked
// as being read, its include would be skipped here and only one document would remain.
TEST_F(ConfTest, ReadingAgainAfterACycleStartsClean) {
  ASSERT_NE(read("cycle_a.xml"), nullptr);
  tq_main *model = read("cycle_b.xml");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->documents.size(), 2u);
  EXPECT_FALSE(tq_conf_is_being_read("cycle_a.xml"));
}
