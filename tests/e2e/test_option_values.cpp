// Option values checked before any work: a value that cannot mean what its
// option asks for ends the run with one line naming it; a value outside a
// choice is ignored with a warning; options that clash are refused.
#include <gtest/gtest.h>

#include <string>

#include "pdf_probe.h"

namespace {

// Runs the program as a shell command on fixture decks with options added, then judges it from
// outside by exit status, captured output and the files left in a temporary directory. Two tests
// walk tables, one of refused options and one of accepted or warned ones, so a new case is
// normally just a new row. The remaining tests cover the calibration sheet given a deck, the quiet
// option, and card choices beyond the deck's end. Refusals are also checked for leaving the
// directory empty, which holds only while no earlier run in the same test has written there.
struct refused_case {
  std::string options;
  const char *line;  // the one line of standard error after the program's name
};

// The cases share one directory that is not emptied between them, so a file written by one refused
// run also fails each case after it. Long spellings are reported under the short name where there
// is one: --bleed=-3 is answered as -B, and --margin-height as -y. The port rows 0 and 65536 sit
// just outside the accepted range of 1 to 65535.
TEST(OptionValues, ARefusedValueIsOneLineNamingTheOptionAndNoPdf) {
  probe::temp_dir dir;
  const std::string pdf = dir.file("out.pdf");
  const std::string run = probe::program_command(probe::fixture("document/a4_seven.xml"), pdf);
  const refused_case cases[] = {
      {"-B 3mmm", "-B: '3mmm' is not a length (a number with mm, cm, in or pt)"},
      {"-B 3,5", "-B: '3,5' is not a length (a number with mm, cm, in or pt)"},
      {"-B abc", "-B: 'abc' is not a length (a number with mm, cm, in or pt)"},
      {"--bleed=-3", "-B: '-3' is negative (a length of 0 or more)"},
      {"-B inf", "-B: 'inf' is not a length (a number with mm, cm, in or pt)"},
      {"-m abc", "-m: 'abc' is not a length (a number with mm, cm, in or pt)"},
      {"-w 3mmm", "-w: '3mmm' is not a length (a number with mm, cm, in or pt)"},
      {"-h ''", "-h: '' is not a length (a number with mm, cm, in or pt)"},
      {"-x 3,5", "-x: '3,5' is not a length (a number with mm, cm, in or pt)"},
      {"--margin-height 1e", "-y: '1e' is not a length (a number with mm, cm, in or pt)"},
      {"--back-offset 1", "--back-offset: '1' is not two lengths X,Y (numbers with mm, cm, in or pt)"},
      {"--back-offset 1,x", "--back-offset: '1,x' is not two lengths X,Y (numbers with mm, cm, in or pt)"},
      {"--cards 0", "--cards: '0' is not a list of card numbers and ranges from 1, such as 3-7,12"},
      {"--cards 5-3", "--cards: '5-3' is not a list of card numbers and ranges from 1, such as 3-7,12"},
      {"--cards 1,,2", "--cards: '1,,2' is not a list of card numbers and ranges from 1, such as 3-7,12"},
      {"-D a-b=1", "-D: 'a-b=1' is not NAME=VALUE with a variable name (letters, digits and _)"},
      {"-D =1", "-D: '=1' is not NAME=VALUE with a variable name (letters, digits and _)"},
      {"--per-card -b fold",
       "--per-card puts each card on a page of its own, which leaves no sheet to fold; it cannot be used "
       "with -b fold"},
      {"--watch -o -",
       "--watch reads the deck from a file and writes the PDF to a file; it cannot be used with -i - or -o "
       "-"},
      {"--serve -o -",
       "--serve reads the deck from a file and writes the PDF to a file; it cannot be used with -i - or -o "
       "-"},
      {"--serve --calibration", "--serve shows the cards of a deck; it cannot be used with --calibration"},
      {"--serve --port 0", "--port: '0' is not a whole number from 1 to 65535"},
      {"--serve --port 65536", "--port: '65536' is not a whole number from 1 to 65535"},
      {"--serve --port 80x", "--port: '80x' is not a whole number from 1 to 65535"},
  };
  for (const refused_case &c : cases) {
    SCOPED_TRACE(c.options);
    // The options are a piece of shell text, not one argument: the quotes in -h '' make the shell
    // pass an empty value, which would vanish without them.
    probe::command_result result = probe::run(run + " " + c.options);
    EXPECT_EQ(result.status, 1);
    // The text starts at the colon after the program's name, so the comparison does not depend on
    // how the binary was called.
    const std::string expected = std::string(": ") + c.line + "\n";
    // Must be an ASSERT: with output shorter than the expected text, the unsigned subtraction
    // below would wrap and substr would throw.
    ASSERT_GE(result.output.size(), expected.size()) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - expected.size()), expected) << result.output;
    // The first line break being the last character proves there is exactly one line.
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << "one line:\n" << result.output;
    EXPECT_TRUE(dir.entries().empty()) << "nothing is written";
  }
}

// Covers both ways of naming a deck, after -i and as a bare argument. The refusal must come
// without the usage text and before the sheet is created.
TEST(OptionValues, TheCalibrationSheetReadsNoDeck) {
  probe::temp_dir dir;
  const std::string deck = probe::shell_quote(probe::fixture("document/a4_seven.xml"));
  const std::string sheet = probe::shell_quote(dir.file("sheet.pdf"));
  for (const std::string &options :
       {"--calibration -i " + deck + " -o " + sheet, "--calibration -o " + sheet + " " + deck}) {
    SCOPED_TRACE(options);
    probe::command_result result = probe::run(std::string(TQ_BINARY) + " " + options);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("--calibration writes a sheet of its own and reads no deck"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Usage:"), std::string::npos) << result.output;
    EXPECT_TRUE(dir.entries().empty());
  }
}

struct warned_case {
  std::string options;
  const char *warning;  // empty when the value is taken without a word
  // Rows that leave this out expect success; only the zero-height paper sets 1.
  int status = 0;
};

// Values outside a choice are ignored, as scripts expect, and said; the
// measures of the paper and margins are used as given, with a warning when
// they cannot be meant. The run still writes its PDF.
TEST(OptionValues, IgnoredOrOddValuesAreWarnedAboutAndTheRunGoesOn) {
  probe::temp_dir dir;
  const std::string pdf = dir.file("out.pdf");
  const std::string run = probe::program_command(probe::fixture("document/a4_seven.xml"), pdf);
  const warned_case cases[] = {
      {"-l maybe", "main: -l: 'maybe' is not one of yes, true, no, false; the option is ignored."},
      {"-b sideways", "main: -b: 'sideways' is not one of width, height, fold, no; the option is ignored."},
      {"-r perhaps", "main: -r: 'perhaps' is not one of yes, true, no, false; the option is ignored."},
      {"-v 1.6", "main: -v: '1.6' is not one of 1.3, 1.4, 1.5, 1.7; the option is ignored."},
      {"-m -2", "main: -m: '-2' is negative; it is used as given."},
      {"-x -1in", "main: -x: '-1in' is negative; it is used as given."},
      // A paper of no height holds no card: the deck is skipped after the warning.
      {"-w 300 -h 0cm", "main: -h: '0cm' is not a positive length; it is used as given.", 1},
      {"-l no", ""},
      {"-l FALSE", ""},
      {"-m 0 -B 0", ""},
      {"-m 2 -w 300mm -h 400 -B 1 --back-offset 0.4,-2pt --cards 1-3", ""},
  };
  for (const warned_case &c : cases) {
    SCOPED_TRACE(c.options);
    probe::command_result result = probe::run(run + " " + c.options);
    EXPECT_EQ(result.status, c.status) << result.output;
    // An empty warning demands wholly empty output, so a stray message fails the row too.
    if (!*c.warning) {
      EXPECT_EQ(result.output, "");
    } else {
      size_t at = result.output.find(c.warning);
      EXPECT_NE(at, std::string::npos) << result.output;
      // Searches backwards from the warning: no earlier line break means it stands on the first
      // line.
      EXPECT_EQ(result.output.rfind('\n', at), std::string::npos) << "the option's warning comes first:\n"
                                                                  << result.output;
      // A run that fails goes on to report the skipped deck, so the single-line check applies only
      // to successful runs.
      if (c.status == 0) {
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
      }
    }
    // Clears the way for the next case, which reuses the path. The result is ignored because a
    // failed run may have left no PDF.
    std::remove(pdf.c_str());
  }
}

// The -q comes after the bad value, so this fails if the warning is printed as soon as -l is read.
TEST(OptionValues, WarningsAboutOptionsFollowQuiet) {
  probe::temp_dir dir;
  const std::string run =
      probe::program_command(probe::fixture("document/a4_seven.xml"), dir.file("out.pdf"));
  probe::command_result result = probe::run(run + " -l maybe -q");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "") << "-q shows errors only, wherever it stands";
}

// The two refused runs come first because they expect an empty directory; the last run writes the
// PDF to that same path.
TEST(OptionValues, CardsThatChooseNoCardWriteNoPdf) {
  probe::temp_dir dir;
  const std::string pdf = dir.file("out.pdf");
  probe::command_result one =
      probe::run(probe::program_command(probe::fixture("document/a4_seven.xml"), pdf) + " --cards 200");
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.output.find("[ERR] main: --cards 200: the deck has 7 cards."), std::string::npos)
      << one.output;
  EXPECT_EQ(one.output.find('\n'), one.output.size() - 1) << one.output;
  EXPECT_TRUE(dir.entries().empty());
  probe::command_result two =
      probe::run(probe::program_command(probe::fixture("document/two_decks.xml"), pdf) + " --cards 90-99");
  EXPECT_EQ(two.status, 1);
  // With two decks the message speaks of all of them, not of one deck's card count as above.
  EXPECT_NE(two.output.find("--cards 90-99: no deck has more than"), std::string::npos) << two.output;
  EXPECT_TRUE(dir.entries().empty());
  // A range only partly beyond the end is accepted: of 7-200 the seven-card deck has just card 7,
  // which fits one page.
  probe::command_result some =
      probe::run(probe::program_command(probe::fixture("document/a4_seven.xml"), pdf) + " --cards 7-200");
  EXPECT_EQ(some.status, 0) << some.output;
  // The pattern is anchored at both ends so that 10 or 11 pages cannot match; grep -c then prints
  // 1 for the one matching line.
  EXPECT_EQ(probe::run("pdfinfo " + probe::shell_quote(pdf) + " | grep -c '^Pages: *1$'").output, "1\n");
}

}  // namespace
