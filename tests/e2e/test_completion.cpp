// The bash completion and the man page follow the options that --help lists:
// every option is completed and documented, an option's argument is never
// completed as a deck file, and the fixed values --help names are offered.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_probe.h"

namespace {

struct help_option {
  std::string letter;    // "-i", or "" when the option has none
  std::string name;      // "--input"
  std::string argument;  // "FILE", "width|height|fold|no", or "" for a flag
};

// The options of `tavroquenel --help`: lines "  -i, --input FILE   help" or
// "      --strict   help", the label padded to the help column.
std::vector<help_option> help_options() {
  constexpr size_t kHelpColumn = 36;
  std::vector<help_option> options;
  std::istringstream lines(probe::run(std::string(TQ_BINARY) + " --help 2>/dev/null").output);
  std::string line;
  while (std::getline(lines, line)) {
    size_t name = line.find("--");
    bool with_letter = line.rfind("  -", 0) == 0 && name == 6;
    if (!with_letter && line.rfind("      --", 0) != 0) continue;
    size_t end =
        line.size() > kHelpColumn && line[kHelpColumn - 1] == ' ' ? kHelpColumn : line.find("  ", name);
    std::istringstream label(line.substr(0, end));
    help_option option;
    if (with_letter) label >> option.letter;
    if (!option.letter.empty()) option.letter.pop_back();  // the comma
    label >> option.name >> option.argument;
    options.push_back(option);
  }
  return options;
}

const std::string &completion_file() {
  static const std::string path = std::string(TQ_SOURCE_DIR) + "/scripts/tavroquenel-completion.bash";
  return path;
}

// What the completion offers for the word `current` after the word
// `previous`, run in `dir`.
std::set<std::string> complete(const std::string &dir, const std::string &previous,
                               const std::string &current) {
  std::string script = "source " + probe::shell_quote(completion_file()) +
                       "; COMP_WORDS=(tavroquenel \"$1\" \"$2\"); COMP_CWORD=2; _tavroquenel; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"";
  std::string command = "cd " + probe::shell_quote(dir) + " && bash -c " + probe::shell_quote(script) +
                        " _ " + probe::shell_quote(previous) + " " + probe::shell_quote(current) + " 2>&1";
  std::set<std::string> words;
  std::istringstream lines(probe::run(command).output);
  for (std::string word; std::getline(lines, word);)
    if (!word.empty()) words.insert(word);
  return words;
}

}  // namespace

TEST(Completion, OffersEveryLongOptionOfHelpAndNoOther) {
  std::vector<help_option> options = help_options();
  ASSERT_GT(options.size(), 20u);
  std::set<std::string> names;
  for (const help_option &o : options) names.insert(o.name);
  probe::temp_dir dir;
  EXPECT_EQ(complete(dir.path(), "deck.xml", "--"), names);
}

TEST(Completion, ArgumentsAreCompletedByWhatTheOptionTakes) {
  probe::temp_dir dir;
  std::ofstream(dir.file("deck.xml")) << "<deck/>";
  for (const help_option &o : help_options()) {
    for (const std::string &spelling : {o.letter, o.name}) {
      if (spelling.empty()) continue;
      SCOPED_TRACE(spelling + " " + o.argument);
      std::set<std::string> offered = complete(dir.path(), spelling, "");
      if (o.argument.empty() || o.argument == "FILE") {
        EXPECT_EQ(offered.count("deck.xml"), 1u) << "a flag is followed by the deck; a FILE is a file";
      } else {
        EXPECT_EQ(offered.count("deck.xml"), 0u) << "the argument is not the deck";
      }
      if (o.argument.find('|') == std::string::npos) continue;
      std::istringstream values(o.argument);
      for (std::string value; std::getline(values, value, '|');) EXPECT_EQ(offered.count(value), 1u) << value;
    }
  }
}

TEST(ManPage, DocumentsEveryOptionOfHelp) {
  std::string page = probe::read_file(std::string(TQ_SOURCE_DIR) + "/docs/tavroquenel.1");
  ASSERT_FALSE(page.empty());
  for (const help_option &o : help_options()) {
    // The page writes each dash as \-.
    std::string written;
    for (char c : o.name) written += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find("\\fB" + written + "\\fR"), std::string::npos) << o.name;
  }
}

// The README's option table is one table: its rows run from the header to
// the first line that is not a row, and every option of --help has a row.
TEST(Readme, OptionTableListsEveryOptionOfHelp) {
  std::istringstream readme(probe::read_file(std::string(TQ_SOURCE_DIR) + "/README.md"));
  std::string line, table;
  while (std::getline(readme, line) && line.rfind("| option | argument | effect |", 0) != 0) {
  }
  ASSERT_FALSE(readme.eof()) << "the README has no option table";
  while (std::getline(readme, line) && line.rfind("|", 0) == 0) table += line + "\n";
  for (const help_option &o : help_options()) {
    // A row names the option as "| -i, --input |" or among others ("; --margin-width").
    bool listed = table.find(" " + o.name + " ") != std::string::npos ||
                  table.find(" " + o.name + ";") != std::string::npos ||
                  table.find(" " + o.name + ",") != std::string::npos;
    EXPECT_TRUE(listed) << o.name << " has no row in the README's option table";
  }
}
