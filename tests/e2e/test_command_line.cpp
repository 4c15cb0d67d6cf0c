// The program's own command line: usage text, exit status and long options.
#include <gtest/gtest.h>

#include <string>

#include "document_probe.h"
#include "pdf_probe.h"

namespace {

// The built program is run through the shell and judged by its exit status, its standard error and
// the files it leaves. Wrong command lines must end with this text and write nothing. Each long
// option is paired with its short form: ordinary options by comparing the two PDFs byte for byte,
// passwords by comparing what pdfinfo reports. Every test writes into a temporary directory of its
// own.
const char kUsage[] =
    "Usage:\n"
    "\ttavroquenel -i file.xml -o file.pdf\n"
    "Read documentation for more options.\n";

struct usage_case {
  const char *name;
  std::string arguments;
};

TEST(ProgramCommandLine, UsageOnStandardErrorAndStatusOne) {
  probe::temp_dir dir;
  const std::string deck = probe::shell_quote(probe::fixture("document/a4_seven.xml"));
  const std::string pdf = dir.file("out.pdf");
  const usage_case cases[] = {
      {"no arguments", ""},
      {"input without output", "-i " + deck},
      {"output without input", "-o " + probe::shell_quote(pdf)},
      {"unknown option", "-i " + deck + " -o " + probe::shell_quote(pdf) + " -z 1"},
      {"option without its argument", "-i " + deck + " -o"},
  };
  // The shell applies the redirections in the command from left to right: standard error first
  // goes to the captured pipe, then standard output alone is dropped. In the opposite order both
  // would be lost.
  for (const usage_case &c : cases) {
    SCOPED_TRACE(c.name);
    // Standard output is dropped: the usage text must be on standard error.
    probe::command_result result =
        probe::run(std::string(TQ_BINARY) + " " + c.arguments + " 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 1);
    // sizeof counts the terminating zero, hence the - 1. The check must be fatal, because with a
    // shorter output the subtraction below would wrap round and substr would throw. Only the end
    // is compared, so a message about the bad option may come before the usage text.
    ASSERT_GE(result.output.size(), sizeof kUsage - 1) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - (sizeof kUsage - 1)), kUsage) << result.output;
    // The only output path handed to the program lies in this directory, so even an empty or
    // partial PDF would show up here.
    EXPECT_TRUE(dir.entries().empty()) << "nothing is written";
  }
}

// Each long option gives the same PDF as its short twin, and a different one
// from a run without it, so that both names are known to take effect.
struct twin_case {
  // It labels failures and also forms the names of the two output files, so it must be unique and
  // fit for a file name.
  const char *name;
  std::string short_form;
  std::string long_form;
};

TEST(ProgramCommandLine, LongOptionsMatchTheirShortTwins) {
  probe::temp_dir dir;
  const std::string deck = probe::shell_quote(probe::fixture("cli/deck.xml"));
  const std::string inc = probe::shell_quote(probe::fixture("cli/inc"));
  // SOURCE_DATE_EPOCH, the usual variable for reproducible output, pins the time. Without a fixed
  // time, dates in the PDFs could differ between two runs and spoil the byte comparison.
  const std::string program = "SOURCE_DATE_EPOCH=0 " + std::string(TQ_BINARY);
  auto run_with = [&](const std::string &options) { return probe::run(program + " " + options + " 2>&1"); };
  const std::string base = dir.file("base.pdf");
  ASSERT_EQ(run_with("-i " + deck + " -o " + base).status, 0);
  // Note that -h is the paper height and not a request for help. One case joins the value with an
  // equals sign, the others use a space, so both ways of writing a long option are tried.
  const twin_case cases[] = {
      {"include-dirs", "-d " + inc, "--include-dirs " + inc},
      {"paper", "-p a3", "--paper a3"},
      {"paper-width", "-w 300", "--paper-width=300"},
      {"paper-height", "-h 300", "--paper-height 300"},
      {"landscape", "-l yes", "--landscape yes"},
      {"margin", "-m 5", "--margin 5"},
      {"margin-width", "-x 5", "--margin-width 5"},
      {"margin-height", "-y 5", "--margin-height 5"},
      {"back", "-b width", "--back width"},
      {"back-reverse", "-b height -r yes", "-b height --back-reverse yes"},
      {"pdf-version", "-v 1.3", "--pdf-version 1.3"},
      {"author", "-e Ann", "--author Ann"},
      {"title", "-t Deck", "--title Deck"},
  };
  for (const twin_case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string short_pdf = dir.file(std::string(c.name) + "-short.pdf");
    const std::string long_pdf = dir.file(std::string(c.name) + "-long.pdf");
    ASSERT_EQ(run_with("-i " + deck + " -o " + short_pdf + " " + c.short_form).status, 0);
    // This run also spells out --input and --output, so those two are tested against -i and -o in
    // every case.
    ASSERT_EQ(run_with("--input " + deck + " --output " + long_pdf + " " + c.long_form).status, 0);
    EXPECT_EQ(probe::read_file(short_pdf), probe::read_file(long_pdf));
    EXPECT_NE(probe::read_file(short_pdf), probe::read_file(base));
  }
}

// Encrypted files differ from run to run; pdfinfo opened with the user
// password must report the same encryption for both spellings.
TEST(ProgramCommandLine, LongPasswordOptionsMatchTheirShortTwins) {
  probe::temp_dir dir;
  const std::string deck = probe::shell_quote(probe::fixture("cli/deck.xml"));
  const std::string short_pdf = dir.file("short.pdf"), long_pdf = dir.file("long.pdf");
  ASSERT_EQ(probe::run(std::string(TQ_BINARY) + " -i " + deck + " -o " + short_pdf + " -a own -u usr").status,
            0);
  ASSERT_EQ(probe::run(std::string(TQ_BINARY) + " -i " + deck + " -o " + long_pdf +
                       " --owner-password own --user-password usr")
                .status,
            0);
  // Gives the two fields joined by a bar, for example a text starting with "yes" and ending in
  // "|4" for an encrypted file of four pages. If pdfinfo cannot open the file, both fields are
  // empty and only the bar is left.
  auto info = [](const std::string &pdf, const std::string &password) {
    std::string output = probe::run("pdfinfo -upw " + password + " " + pdf + " 2>&1").output;
    return probe::field(output, "Encrypted") + "|" + probe::field(output, "Pages");
  };
  // Needed before the comparison below, since two files that could not be opened would also give
  // equal results.
  EXPECT_NE(info(short_pdf, "usr").find("yes"), std::string::npos) << info(short_pdf, "usr");
  EXPECT_EQ(info(short_pdf, "usr"), info(long_pdf, "usr"));
  EXPECT_EQ(info(long_pdf, "wrong").find("|4"), std::string::npos) << "the user password is needed";
}

}  // namespace
