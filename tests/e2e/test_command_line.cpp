// The program's own command line: usage text and exit status.
#include <gtest/gtest.h>

#include <string>

#include "pdf_probe.h"

namespace {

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
  for (const usage_case &c : cases) {
    SCOPED_TRACE(c.name);
    // Standard output is dropped: the usage text must be on standard error.
    probe::command_result result =
        probe::run(std::string(TQ_BINARY) + " " + c.arguments + " 2>&1 >/dev/null");
    EXPECT_EQ(result.status, 1);
    ASSERT_GE(result.output.size(), sizeof kUsage - 1) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - (sizeof kUsage - 1)), kUsage) << result.output;
    EXPECT_TRUE(dir.entries().empty()) << "nothing is written";
  }
}

TEST(ProgramCommandLine, UnreadableInputIsReportedWithStatusOne) {
  probe::temp_dir dir;
  probe::command_result result =
      probe::run(probe::program_command(dir.file("absent.xml"), dir.file("out.pdf")) + " 2>&1");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("[ERR] main: Unable to read input file '" + dir.file("absent.xml") + "'"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
