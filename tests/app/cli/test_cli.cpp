/*
 * Feeds argument lists to the option parser and checks three results: the status it returns, the
 * values it leaves in tq_command_line, and the text it prints to stderr. Tests that are not about
 * the required files go through parse_with_files, which puts an input and an output in front and
 * hands over to parse. The argument strings sit in one static vector that the next parse replaces,
 * so results have to be checked before parsing again. Several tests parse twice into the same cl
 * to show that values from the first call do not survive. Stderr is captured around calls that are
 * expected to print.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace {

// Runs the option parser over `args` (the program name is added in front).
int parse(const std::vector<const char *> &args, tq_command_line *cl) {
  // Static so that the strings outlive this call: a pointer into them held by cl stays usable
  // while the test checks it. The next call overwrites them.
  static std::vector<std::string> storage;
  storage.assign({"tavroquenel"});
  storage.insert(storage.end(), args.begin(), args.end());
  // The pointers are taken only once storage has its final size. Adding a string later could move
  // the others, and short strings keep their characters inside the moved object.
  std::vector<char *> argv;
  for (std::string &s : storage) argv.push_back(s.data());
  // As in main, a null pointer closes argv but is not counted in argc: parse({}) passes an argc of
  // 1 and an argv of two entries.
  argv.push_back(nullptr);
  return tq_parse_command_line(static_cast<int>(storage.size()), argv.data(), cl);
}

// The same, after the two required options.
int parse_with_files(std::initializer_list<const char *> options, tq_command_line *cl) {
  // The case's options come last, after complete file options, so a failure can only come from
  // what the case adds.
  std::vector<const char *> args = {"-i", "d.xml", "-o", "d.pdf"};
  args.insert(args.end(), options);
  return parse(args, cl);
}

// The seven calls fail for different reasons: no files, no output, no input, an unknown letter, a
// letter without its argument, an unknown long name, and a long name without its argument.
TEST(CommandLine, UsageForMissingFilesUnknownOptionsAndMissingArguments) {
  tq_command_line cl;
  testing::internal::CaptureStderr();  // the option parser prints its own diagnostics
  EXPECT_EQ(parse({}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-i", "deck.xml"}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-o", "deck.pdf"}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-i", "deck.xml", "-o", "deck.pdf", "-z", "1"}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-i", "deck.xml", "-o"}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-i", "deck.xml", "-o", "deck.pdf", "--colour", "red"}, &cl), TQ_CLI_USAGE);
  EXPECT_EQ(parse({"-i", "deck.xml", "--output"}, &cl), TQ_CLI_USAGE);
  // Ends the capture and drops the text. GoogleTest allows one stderr capture at a time, so
  // leaving it open would abort the next test that starts one.
  testing::internal::GetCapturedStderr();
}

TEST(CommandLine, LongNamesWithSeparateOrJoinedArguments) {
  tq_command_line cl;
  // Both ways of giving an argument occur in one call: "--input a.xml" takes the next word,
  // "--output=a.pdf" takes what follows the equals sign.
  ASSERT_EQ(parse({"--input", "a.xml", "--output=a.pdf", "--title", "T", "-t", "U", "--margin-width=7"}, &cl),
            TQ_CLI_OK);
  EXPECT_STREQ(cl.input, "a.xml");
  EXPECT_STREQ(cl.output, "a.pdf");
  EXPECT_STREQ(cl.overrides.title, "U") << "a long and a short name write the same value";
  EXPECT_TRUE(cl.overrides.has_margin_width);
  EXPECT_EQ(cl.overrides.margin_width.value, 7);
}

// Walks the parser's own option table, so a newly added option is checked without a change here.
TEST(CommandLine, EveryOptionHasOneLongNameAndHelpAndTheLettersStay) {
  std::set<std::string> names;
  std::set<char> letters;
  for (const tq_option &o : tq_options()) {
    // An assertion, not an expectation, because the next line builds a std::string from the name,
    // which must not be null.
    ASSERT_TRUE(o.name && *o.name && o.help && *o.help && o.read);
    EXPECT_TRUE(names.insert(o.name).second) << "two options named " << o.name;
    // A letter of zero marks an option with a long name only; several of those may exist without
    // counting as duplicates.
    if (o.letter) {
      EXPECT_TRUE(letters.insert(o.letter).second) << "two options with -" << o.letter;
    }
  }
  // These seventeen letters must remain, since command lines already written depend on them.
  // Further letters, such as -B and -D, do not make this fail.
  for (char letter : std::string("abdehilmoprtuvwxy")) EXPECT_EQ(letters.count(letter), 1u) << letter;
}

TEST(CommandLine, FilesAndTextsAreKeptAndTheLaterOptionWins) {
  tq_command_line cl;
  ASSERT_EQ(parse({"-i", "a.xml", "-o", "a.pdf", "-i", "b.xml", "-d", "x;y", "-a", "m", "-u", "u", "-e",
                   "Ann", "-t", "T1", "-t", "T2"},
                  &cl),
            TQ_CLI_OK);
  EXPECT_STREQ(cl.input, "b.xml");
  EXPECT_STREQ(cl.output, "a.pdf");
  EXPECT_STREQ(cl.include_dirs, "x;y");
  EXPECT_STREQ(cl.overrides.master_password, "m");
  EXPECT_STREQ(cl.overrides.user_password, "u");
  EXPECT_STREQ(cl.overrides.author, "Ann");
  EXPECT_STREQ(cl.overrides.title, "T2");
  // Parses into the same cl again: the include folders and passwords of the first call must be
  // gone, not merely left unmentioned.
  ASSERT_EQ(parse({"-i", "a.xml", "-o", "a.pdf"}, &cl), TQ_CLI_OK);
  EXPECT_EQ(cl.include_dirs, nullptr);
  EXPECT_EQ(cl.overrides.master_password, nullptr);
  EXPECT_FALSE(cl.overrides.has_width || cl.overrides.has_landscape || cl.overrides.has_back_side);
}

struct size_case {
  std::initializer_list<const char *> args;
  double width;  // millimetres, or inches when in_inches
  double height;
  bool in_inches;
};

// A paper name writes both sides, -w or -h just one, in the order given. So "-p a4 -w 100" yields
// 100 x 297, while in "-w 100 -p a4" the paper replaces the 100 and yields 210 x 297.
TEST(CommandLine, PaperAndWidthShareOnePendingSize) {
  const size_case cases[] = {
      {{"-p", "a4", "-w", "100"}, 100, 297, false},
      {{"-w", "100", "-p", "a4"}, 210, 297, false},
      {{"-p", "A5", "-h", "20cm"}, 148, 200, false},
      {{"-p", "letter"}, 8.5, 11, true},
  };
  for (const size_case &c : cases) {
    tq_command_line cl;
    ASSERT_EQ(parse_with_files(c.args, &cl), TQ_CLI_OK);
    ASSERT_TRUE(cl.overrides.has_width && cl.overrides.has_height);
    // Sizes are converted before comparing because the stored unit may differ from the case's: a
    // height of 20cm has to equal 200 mm.
    tq_unit unit = c.in_inches ? TQ_INCH : TQ_MILLIMETER;
    EXPECT_DOUBLE_EQ(tq_measure_convert(cl.overrides.width, unit), c.width);
    EXPECT_DOUBLE_EQ(tq_measure_convert(cl.overrides.height, unit), c.height);
  }
}

TEST(CommandLine, MarginsAndBareNumbersInMillimetres) {
  tq_command_line cl;
  // -m sets both margins and the later -x replaces the width alone, leaving 5 and 10.
  ASSERT_EQ(parse_with_files({"-m", "10", "-x", "5"}, &cl), TQ_CLI_OK);
  EXPECT_EQ(cl.overrides.margin_width.unit, TQ_MILLIMETER);
  EXPECT_EQ(cl.overrides.margin_width.value, 5);
  EXPECT_EQ(cl.overrides.margin_height.value, 10);
  EXPECT_TRUE(cl.overrides.has_margin_width && cl.overrides.has_margin_height);
  ASSERT_EQ(parse_with_files({"-y", "1in", "-w", "100"}, &cl), TQ_CLI_OK);
  // Only -y was given this time, so the width margin must be unset, with nothing left over from
  // the first parse. In the same way -w alone leaves the height unset.
  EXPECT_FALSE(cl.overrides.has_margin_width);
  EXPECT_EQ(cl.overrides.margin_height.unit, TQ_INCH);
  EXPECT_EQ(cl.overrides.width.unit, TQ_MILLIMETER);
  EXPECT_EQ(cl.overrides.width.value, 100);
  EXPECT_FALSE(cl.overrides.has_height);
}

// The value is compared only when has is true; in the rejected rows its 0 is a filler.
struct choice_case {
  std::initializer_list<const char *> args;
  bool has;
  int32_t value;
};

TEST(CommandLine, ChoicesIgnoreInvalidValues) {
  // The two member pointers choose the flag and value to look at, so one check serves four
  // options. A null value pointer means that only the flag is compared.
  auto check = [](const choice_case &c, bool tq_overrides::*has, int32_t tq_overrides::*value) {
    tq_command_line cl;
    ASSERT_EQ(parse_with_files(c.args, &cl), TQ_CLI_OK);
    EXPECT_EQ(cl.overrides.*has, c.has) << *c.args.begin() << " " << *(c.args.end() - 1);
    // A value outside the option's list is warned about.
    std::string last = *(c.args.end() - 1), lower = last;
    for (char &ch : lower) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    // The lists of the four options are merged into one set. This works because no case gives an
    // option a word that belongs only to another.
    const std::set<std::string> listed = {"width", "height", "fold", "no",  "yes",
                                          "true",  "false",  "1.3",  "1.4", "1.5"};
    const bool known = listed.count(lower) > 0;
    EXPECT_EQ(cl.warnings.size(), known ? 0u : 1u) << last;
    // The test for an empty list keeps a failed count above from leading to an access to
    // warnings[0] that does not exist.
    if (!known && !cl.warnings.empty()) {
      EXPECT_EQ(cl.warnings[0].option, *c.args.begin());
      EXPECT_EQ(cl.warnings[0].value, last);
    }
    if (c.has && value) {
      EXPECT_EQ(cl.overrides.*value, c.value) << *(c.args.end() - 1);
    }
  };
  // An invalid value changes nothing that came before: "-b height -b x" keeps 2 and adds one
  // warning, for x.
  const choice_case back_sides[] = {
      {{"-b", "width"}, true, 1},
      {{"-b", "HEIGHT"}, true, 2},
      {{"-b", "No"}, true, 0},
      {{"-b", "any"}, false, 0},
      {{"-b", "height", "-b", "x"}, true, 2},
      {{"-b", "Fold"}, true, 3},
  };
  for (const auto &c : back_sides) check(c, &tq_overrides::has_back_side, &tq_overrides::back_side);
  const choice_case reverses[] = {
      {{"-r", "yes"}, true, 1},   {{"-r", "TRUE"}, true, 1},   {{"-r", "no"}, true, 0},
      {{"-r", "False"}, true, 0}, {{"-r", "maybe"}, false, 0},
  };
  for (const auto &c : reverses) check(c, &tq_overrides::has_back_reverse, &tq_overrides::back_reverse);
  // The stored numbers do not follow the version order: 1.4 is 0, 1.3 is 1 and 1.5 is 2. The
  // trailing space in "1.3 " makes it invalid, so arguments are not trimmed.
  const choice_case versions[] = {
      {{"-v", "1.3"}, true, 1},  {{"-v", "1.4"}, true, 0},   {{"-v", "1.5"}, true, 2},
      {{"-v", "1.6"}, false, 0}, {{"-v", "1.3 "}, false, 0},
  };
  for (const auto &c : versions) check(c, &tq_overrides::has_compatibility, &tq_overrides::compatibility);
  // "no" is accepted without a warning but does not clear the flag, so "yes" followed by "no"
  // still leaves landscape set.
  const choice_case landscapes[] = {
      {{"-l", "yes"}, true, 0},
      {{"-l", "True"}, true, 0},
      {{"-l", "no"}, false, 0},
      {{"-l", "yes", "-l", "no"}, true, 0},
  };
  for (const auto &c : landscapes) check(c, &tq_overrides::has_landscape, nullptr);
}

TEST(CommandLine, PrintProductionOptionsInShortAndLongForms) {
  tq_command_line cl;
  // One argument carries both offsets, each with its own unit: the bare 0.4 is read as
  // millimetres, -2pt as points.
  ASSERT_EQ(parse_with_files({"-B", "3", "--per-card", "--back-offset", "0.4,-2pt"}, &cl), TQ_CLI_OK);
  EXPECT_TRUE(cl.overrides.has_bleed);
  EXPECT_EQ(cl.overrides.bleed.unit, TQ_MILLIMETER);
  EXPECT_DOUBLE_EQ(cl.overrides.bleed.value, 3);
  EXPECT_TRUE(cl.overrides.per_card);
  ASSERT_TRUE(cl.overrides.has_back_offset);
  EXPECT_EQ(cl.overrides.back_offset_x.unit, TQ_MILLIMETER);
  EXPECT_DOUBLE_EQ(cl.overrides.back_offset_x.value, 0.4);
  EXPECT_EQ(cl.overrides.back_offset_y.unit, TQ_POINT);
  EXPECT_DOUBLE_EQ(cl.overrides.back_offset_y.value, -2);
  EXPECT_FALSE(cl.calibration);
  ASSERT_EQ(parse_with_files({"--bleed=1in"}, &cl), TQ_CLI_OK);
  EXPECT_EQ(cl.overrides.bleed.unit, TQ_INCH);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse_with_files({"--back-offset", "0.4"}, &cl), TQ_CLI_REFUSED) << "an offset needs x and y";
  testing::internal::GetCapturedStderr();
  // The calibration sheet needs an output but no deck.
  EXPECT_EQ(parse({"--calibration", "-o", "sheet.pdf"}, &cl), TQ_CLI_OK);
  EXPECT_TRUE(cl.calibration);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--calibration"}, &cl), TQ_CLI_USAGE);
  testing::internal::GetCapturedStderr();
}

TEST(CommandLine, UnknownPaperIsA4) {
  tq_command_line cl;
  testing::internal::CaptureStderr();
  // An unknown paper is not an error: the parse succeeds with A4 and says so on stderr.
  ASSERT_EQ(parse_with_files({"-p", "a11"}, &cl), TQ_CLI_OK);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Unknown paper (a11). Set to A4."), std::string::npos) << log;
  EXPECT_EQ(cl.overrides.width.value, 210);
  EXPECT_EQ(cl.overrides.height.value, 297);
}

}  // namespace

namespace {

TEST(CommandLine, DefinesAreKeptInOrderAndNeedAVariableName) {
  tq_command_line cl;
  ASSERT_EQ(parse_with_files({"-D", "DATA=m.csv", "-D", "Cost=3", "-D", "Empty="}, &cl), TQ_CLI_OK);
  ASSERT_EQ(cl.defines.size(), 3u);
  EXPECT_STREQ(cl.defines[0], "DATA=m.csv");
  EXPECT_STREQ(cl.defines[2], "Empty=");
  testing::internal::CaptureStderr();
  // In turn these have no equals sign, no name, a space in the name and a hyphen in the name. An
  // empty value, as in "Empty=" above, is allowed.
  for (const char *bad : {"NoValue", "=x", "Unit cost=3", "a-b=1"})
    EXPECT_EQ(parse_with_files({"-D", bad}, &cl), TQ_CLI_REFUSED) << bad;
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("-D: 'Unit cost=3' is not NAME=VALUE"), std::string::npos) << said;
}

TEST(CommandLine, CardsTakesNumbersAndRanges) {
  tq_command_line cl;
  ASSERT_EQ(parse_with_files({"--cards", "3-7,12"}, &cl), TQ_CLI_OK);
  ASSERT_TRUE(cl.has_cards);
  ASSERT_EQ(cl.cards.size(), 2u);
  EXPECT_EQ(cl.cards[0].first, 3);
  EXPECT_EQ(cl.cards[0].last, 7);
  EXPECT_EQ(cl.cards[1].first, 12);
  EXPECT_EQ(cl.cards[1].last, 12);
  EXPECT_TRUE(tq_card_is_selected(&cl.cards, 5));
  EXPECT_FALSE(tq_card_is_selected(&cl.cards, 8));
  // A span counts as selected when at least one of its cards is: 8 to 12 reaches card 12, while 8
  // to 11 falls between 3-7 and 12.
  EXPECT_TRUE(tq_cards_are_selected(&cl.cards, 8, 12));
  EXPECT_FALSE(tq_cards_are_selected(&cl.cards, 8, 11));
  // A null list means no restriction, so card 8 is selected here although the list above leaves it
  // out.
  EXPECT_TRUE(tq_card_is_selected(nullptr, 8));
  ASSERT_EQ(parse_with_files({}, &cl), TQ_CLI_OK);
  EXPECT_FALSE(cl.has_cards);
  testing::internal::CaptureStderr();
  // Covers an empty list, zero, a reversed range, ranges open at either end, empty items, a
  // letter, a space between numbers, and a number too large for 64 bits.
  for (const char *bad : {"", "0", "7-3", "3-", "-3", "1,,2", "1,", "a", "2 3", "99999999999999999999"})
    EXPECT_EQ(parse_with_files({"--cards", bad}, &cl), TQ_CLI_REFUSED) << bad;
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("--cards: '2 3' is not a list of card numbers"), std::string::npos) << said;
}

}  // namespace
