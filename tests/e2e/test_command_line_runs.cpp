// Whole runs through the user-facing command line: help and version, the
// deck as an operand, standard input and output, verbosity, passwords from
// files and variables, and strict runs.
#include <gtest/gtest.h>

#include <string>

#include "document_probe.h"
#include "pdf_probe.h"

namespace {

// The tests build shell commands, many around this path, run them through probe::run and judge the
// exit status, the captured text or the PDFs left in a temp_dir. Some commands cd first, so the
// path must still resolve from another directory, and it is pasted in without quotes, so it must
// be one plain shell word.
const std::string kProgram = TQ_BINARY;

std::string quoted_fixture(const std::string &name) {
  return probe::shell_quote(probe::fixture("cli/" + name));
}

TEST(ProgramCommandLineRuns, HelpListsEveryOptionOnStandardOutput) {
  probe::command_result result = probe::run(kProgram + " --help 2>/dev/null");
  EXPECT_EQ(result.status, 0);
  for (const char *text : {"-i, --input FILE", "-h, --paper-height LENGTH", "-t, --title TEXT", "--strict",
                           "--owner-password-file FILE", "-q, --quiet", "--version",
                           "Exit status:", "2  --strict run with warnings", "Example:"}) {
    EXPECT_NE(result.output.find(text), std::string::npos) << text << "\n" << result.output;
  }
  // The order of the redirections matters: standard error is first pointed at the captured stream,
  // then standard output alone is dropped. Swapped, both would go to /dev/null and the check would
  // pass whatever was printed.
  EXPECT_EQ(probe::run(kProgram + " --help 2>&1 >/dev/null").output, "") << "nothing on standard error";
}

TEST(ProgramCommandLineRuns, VersionNamesTheProgramAndItsLibraries) {
  probe::command_result result = probe::run(kProgram + " --version 2>/dev/null");
  EXPECT_EQ(result.status, 0);
  // rfind with position 0 can match only at the very start, so this is a prefix test. TQ_VERSION
  // is joined to its neighbours by the compiler and must be a string literal.
  EXPECT_EQ(result.output.rfind("tavroquenel " TQ_VERSION "\n", 0), 0u) << result.output;
  for (const char *library : {"qpdf ", "libdeflate ", "libpng ", "giflib "})
    EXPECT_NE(result.output.find(library), std::string::npos) << result.output;
}

TEST(ProgramCommandLineRuns, OperandIsTheInputAndGivesTheOutputName) {
  probe::temp_dir dir;
  // The copy's name has a space and an upper-case extension, so the run below shows that "My
  // Deck.XML" becomes "My Deck.pdf", with the extension replaced rather than appended to.
  ASSERT_EQ(
      probe::run("cp " + quoted_fixture("warning.xml") + " " + probe::shell_quote(dir.file("My Deck.XML")))
          .status,
      0);
  probe::command_result result =
      probe::run("cd " + probe::shell_quote(dir.path()) + " && " + kProgram + " 'My Deck.XML'");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(probe::page_count(dir.file("My Deck.pdf")), 1);
  // -o still names the output; two operands without -i are a usage error.
  EXPECT_EQ(probe::run(kProgram + " " + quoted_fixture("warning.xml") + " -o " + dir.file("b.pdf")).status,
            0);
  EXPECT_EQ(probe::page_count(dir.file("b.pdf")), 1);
  EXPECT_EQ(probe::run(kProgram + " a.xml b.xml").status, 1);
  EXPECT_EQ(probe::run(kProgram + " - ").status, 1) << "standard input gives no output name";
}

TEST(ProgramCommandLineRuns, StandardInputAndStandardOutput) {
  probe::temp_dir dir;
  // Relative paths of a deck read from standard input start at the current
  // directory: the include is found from the fixture folder.
  probe::command_result result =
      probe::run("cd " + probe::shell_quote(probe::fixture("cli")) + " && " + kProgram +
                 " -i - -o - -d inc < deck.xml > " + dir.file("out.pdf"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(probe::page_count(dir.file("out.pdf")), 3);
  // The signature must be at byte 0: a message printed to standard output ahead of the PDF would
  // shift it.
  EXPECT_EQ(probe::read_file(dir.file("out.pdf")).rfind("%PDF-", 0), 0u);
  // A failed run writes nothing at all on standard output.
  for (const std::string &input : {std::string("/dev/null"), dir.file("absent.xml")}) {
    probe::command_result failed = probe::run(kProgram + " -i " + input + " -o - 2>/dev/null");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.output, "") << input;
  }
}

// The flags say whether the warning and the info line must appear; false means the line must be
// absent, since the test compares for equality.
struct verbosity_case {
  const char *options;
  bool warn, info;
};

TEST(ProgramCommandLineRuns, QuietAndVerboseChooseTheLevels) {
  probe::temp_dir dir;
  const verbosity_case cases[] = {
      {"", true, false}, {"-q", false, false}, {"--quiet", false, false}, {"--verbose", true, true}};
  for (const verbosity_case &c : cases) {
    SCOPED_TRACE(c.options);
    probe::command_result result = probe::run(
        probe::program_command(probe::fixture("cli/warning.xml"), dir.file("o.pdf")) + " " + c.options);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(
        result.output.find("[WARN] tq_read_conf: Path without 'dir' argument [line 4].") != std::string::npos,
        c.warn)
        << result.output;
    EXPECT_EQ(result.output.find("[INFO] tq_read_conf: No default unit. Set to mm.") != std::string::npos,
              c.info)
        << result.output;
  }
}

struct strict_case {
  const char *deck;
  const char *options;
  int status;
};

TEST(ProgramCommandLineRuns, StrictRunsWithWarningsExitWithTwo) {
  probe::temp_dir dir;
  // The same deck gives 0 or 2 depending on --strict alone, and -q does not change the status.
  // With its include folder given, deck.xml passes even a strict run.
  const strict_case cases[] = {
      {"warning.xml", "", 0},
      {"warning.xml", "--strict", 2},
      {"warning.xml", "--strict -q", 2},
      {"deck.xml", "--strict -d inc", 0},
      {"deck.xml", "--strict", 2},  // the include is missing
  };
  for (const strict_case &c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " " + c.options);
    // The case's index, taken from its address, names the file s0.pdf to s4.pdf, so a PDF from an
    // earlier case cannot satisfy the page count. The loop variable must stay a reference for
    // this.
    const std::string pdf = dir.file(std::string("s") + std::to_string(&c - cases) + ".pdf");
    probe::command_result result = probe::run("cd " + probe::shell_quote(probe::fixture("cli")) + " && " +
                                              probe::program_command(c.deck, pdf) + " " + c.options);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_GE(probe::page_count(pdf), 1) << "the PDF is written";
  }
}

TEST(ProgramCommandLineRuns, PasswordsFromFilesAndVariablesAreNeverShown) {
  probe::temp_dir dir;
  const std::string owner = dir.file("owner.txt"), user = dir.file("user.txt");
  // The owner file has a CRLF ending and a second line, the user file a plain LF. The pdfinfo
  // calls below succeed only if the password is the first line without its line ending.
  ASSERT_EQ(
      probe::run("printf 'Own3rSecret\\r\\nsecond line' > " + owner + " && printf 'Us3rSecret\\n' > " + user)
          .status,
      0);
  const std::string deck = probe::fixture("cli/warning.xml");
  struct {
    std::string command;
    const char *user_password;
  } cases[] = {
      {probe::program_command(deck, dir.file("f.pdf")) + " --owner-password-file " + owner +
           " --user-password-file " + user,
       "Us3rSecret"},
      {"TQ_OWNER_PASSWORD=Own3rSecret TQ_USER_PASSWORD=Us3rSecret " +
           probe::program_command(deck, dir.file("e.pdf")),
       "Us3rSecret"},
  };
  for (const auto &c : cases) {
    probe::command_result result = probe::run(c.command + " --verbose");
    EXPECT_EQ(result.status, 0) << result.output;
    // Both passwords contain "Secret", so one search covers the two, with --verbose on to bring
    // out the most messages.
    EXPECT_EQ(result.output.find("Secret"), std::string::npos) << result.output;
  }
  for (const char *pdf : {"f.pdf", "e.pdf"}) {
    SCOPED_TRACE(pdf);
    const std::string path = dir.file(pdf);
    // Opening without a password must fail first; otherwise the two successes below would prove
    // nothing about encryption.
    EXPECT_NE(probe::run("pdfinfo " + path).status, 0) << "a password is asked";
    EXPECT_EQ(probe::run("pdfinfo -upw Us3rSecret " + path).status, 0);
    EXPECT_EQ(probe::run("pdfinfo -opw Own3rSecret " + path).status, 0);
  }
}

}  // namespace
