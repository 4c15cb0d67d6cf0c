// Whole runs of decks whose cards come from CSV and JSON rows: the texts of
// each row with its copies, templates and pictures chosen by a column, the
// deck totals, and the messages that name the data file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

// A deck of 63 x 88 mm cards on A4 (six to a sheet) around `body`, with two
// templates that print their own name and the card's Name and totals.
std::string deck_text(const std::string &body) {
  return "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/><templates>"
         "<template id=\"red\"><text x=\"2\" y=\"80\" width=\"59\" height=\"6\" "
         "size=\"9\" color=\"#000000\">TplRed</text></template>"
         "<template id=\"blue\"><text x=\"2\" y=\"80\" width=\"59\" height=\"6\" size=\"9\" "
         "color=\"#000000\">TplBlue</text>"
         "</template>"
         "<template id=\"rules\"><text-define id=\"rule\"><block size=\"9\"><value>$Rule</value></block>"
         "</text-define><text-area id=\"rule\" x=\"2\" y=\"10\" width=\"59\" height=\"40\"/></template>"
         "<template id=\"face\"><text x=\"2\" y=\"60\" width=\"59\" height=\"6\" size=\"9\" "
         "color=\"#000000\"><value precision=\"0\">$Name + "
         "\"-\" + "
         "string($ROW) + \"-\" + string($COPY) + \"-\" + string($NBR_CARDS_IN_DECK)</value></text></template>"
         "</templates><deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/>" +
         body + "</deck></brunhaven:tavro-quenel>";
}

void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The words of the PDF that start with `prefix`, in page order.
std::vector<std::string> words_with(const std::string &pdf, const std::string &prefix) {
  std::vector<std::string> found;
  for (const probe::word_box &word : probe::words_of(pdf))
    if (word.text.rfind(prefix, 0) == 0) found.push_back(word.text);
  return found;
}

class DataCards : public testing::Test {
 protected:
  // Writes `deck` and the data files, runs the program with `options`.
  probe::command_result run(const std::string &body,
                            const std::vector<std::pair<std::string, std::string>> &files,
                            const std::string &options = "") {
    for (const auto &[name, text] : files) write(dir_.file(name), text);
    write(dir_.file("deck.xml"), deck_text(body));
    std::string command = "cd " + probe::shell_quote(dir_.path()) + " && " +
                          probe::program_command("deck.xml", pdf()) + " " + options;
    return probe::run(command);
  }
  std::string pdf() const { return dir_.file("out.pdf"); }

  probe::temp_dir dir_;
};

const char kMonsters[] =
    "Name,Kind,Copies,Art\n"
    "Imp,red,2,a.png\n"
    "Orc,blue,0,b.png\n"
    "\"Troll, old\",blue,1,b.png\n";

TEST_F(DataCards, EachRowGivesItsCopiesWithTheRowVariablesAndTheDeckTotal) {
  probe::command_result result =
      run("<card template=\"red\"/><cards data=\"m.csv\" template=\"face\" copies=\"$Copies\"/>",
          {{"m.csv", kMonsters}});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words_with(pdf(), "TplRed").size(), 1u);
  EXPECT_EQ(words_with(pdf(), "Imp-"), (std::vector<std::string>{"Imp-1-1-4", "Imp-1-2-4"}));
  EXPECT_EQ(words_with(pdf(), "old-"), (std::vector<std::string>{"old-3-1-4"}));
  EXPECT_TRUE(words_with(pdf(), "Orc").empty());
  EXPECT_EQ(probe::page_count(pdf()), 1);
}

TEST_F(DataCards, TemplateAndPictureAreChosenByColumns) {
  std::string png = probe::read_file(probe::fixture("images/rgb8.png"));
  std::string gif = probe::read_file(probe::fixture("images/transparent.gif"));
  probe::command_result result =
      run("<cards data=\"m.csv\" template=\"$Kind\" copies=\"1\">"
          "<image file=\"$Art\" x=\"5\" y=\"5\" width=\"20\" height=\"20\"/></cards>",
          {{"m.csv", "Kind,Art\nred,a.png\nblue,b.gif\nred,a.png\n"}, {"a.png", png}, {"b.gif", gif}});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words_with(pdf(), "TplRed").size(), 2u);
  EXPECT_EQ(words_with(pdf(), "TplBlue").size(), 1u);
  // Three placements of two pictures, each embedded once.
  std::istringstream list(probe::run("pdfimages -list " + probe::shell_quote(pdf()) + " 2>/dev/null").output);
  std::string line;
  std::vector<std::string> objects;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    if (f.size() > 10 && f[2] == "image") objects.push_back(f[10]);
  }
  EXPECT_EQ(objects.size(), 3u);
  EXPECT_EQ(std::set<std::string>(objects.begin(), objects.end()).size(), 2u);
}

// Rule text defined in a template for every row: each card's text area
// writes that row's text, not what is left of the first row's.
TEST_F(DataCards, TextDefinedInATemplateIsDefinedAfreshForEachRow) {
  probe::command_result result =
      run("<cards data=\"m.csv\" template=\"rules\"/>", {{"m.csv", "Rule\nalpha one\nbeta two\ngamma three\n"}});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  for (const char *word : {"alpha", "beta", "gamma"}) EXPECT_EQ(words_with(pdf(), word).size(), 1u) << word;
}

TEST_F(DataCards, JsonRowsAreCards) {
  probe::command_result result =
      run("<cards data=\"m.json\" template=\"face\" copies=\"$N\"/>",
          {{"m.json", "[{\"Name\": \"Elf\", \"N\": 2}, {\"Name\": \"Dwarf\", \"N\": 1}]"}});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(words_with(pdf(), "Elf-"), (std::vector<std::string>{"Elf-1-1-3", "Elf-1-2-3"}));
  EXPECT_EQ(words_with(pdf(), "Dwarf-"), (std::vector<std::string>{"Dwarf-2-1-3"}));
}

TEST_F(DataCards, DefinesChooseTheDataFileAndSetVariables) {
  probe::command_result result =
      run("<cards data=\"$DATA\" template=\"face\"/>",
          {{"one.csv", "Name\nAlpha\n"}, {"two.tsv", "Name\tX\nBeta\t1\n"}}, "-D DATA=two.tsv");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(words_with(pdf(), "Beta-"), (std::vector<std::string>{"Beta-1-1-1"}));
  EXPECT_TRUE(words_with(pdf(), "Alpha").empty());
}

TEST_F(DataCards, CardSelectionKeepsTheLayoutAndLeavesOutOtherSheets) {
  std::string csv = "Name\n";
  for (int i = 1; i <= 14; ++i) csv += "C" + std::to_string(i) + "\n";
  probe::command_result result =
      run("<cards data=\"m.csv\" template=\"face\"/>", {{"m.csv", csv}}, "--cards 2-3,13");
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<probe::word_box> words = probe::words_of(pdf());
  std::vector<std::string> texts;
  for (const auto &word : words) texts.push_back(word.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"C2-2-1-14", "C3-3-1-14", "C13-13-1-14"}));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].page, 1);
  EXPECT_EQ(words[2].page, 2);  // the third sheet; the second holds no chosen card
  EXPECT_EQ(probe::page_count(pdf()), 2);
  // Card 2 keeps its place: the right column of the first row.
  EXPECT_GT(words[0].x_min, probe::mm(15 + 63));
}

TEST(DataExample, MonstersRenderWithoutAWarning) {
  probe::temp_dir dir;
  std::string pdf = dir.file("monsters.pdf");
  probe::command_result result = probe::run("cd " + probe::shell_quote(TQ_SOURCE_DIR) + " && " +
                                            probe::program_command("examples/monsters/monsters.xml", pdf));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  // 20 rows, 33 copies: 6 sheets of six places, each with its back page.
  EXPECT_EQ(probe::page_count(pdf), 12);
  EXPECT_EQ(words_with(pdf, "Goblin").size(), 3u);
  EXPECT_TRUE(words_with(pdf, "Tin").empty());
}

struct fault_case {
  const char *name;
  std::string body;
  std::string data;  // written as m.csv
  const char *message;
  int faces;  // cards drawn
};

class DataFaults : public DataCards, public testing::WithParamInterface<fault_case> {};

TEST_P(DataFaults, NamesTheFileAndLineAndDrawsTheRest) {
  const fault_case &c = GetParam();
  probe::command_result result = run(c.body, {{"m.csv", c.data}});
  EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  EXPECT_EQ(words_with(pdf(), "R").size(), static_cast<size_t>(c.faces)) << result.output;
}

const char kFace[] = "<card template=\"face\"/><cards data=\"m.csv\" template=\"face\"/>";

INSTANTIATE_TEST_SUITE_P(
    Messages, DataFaults,
    testing::Values(
        fault_case{"MissingFile", "<card template=\"face\"/><cards data=\"none.csv\"/>", "",
                   "[WARN] tq_read_conf: Unable to find data file 'none.csv' [line 1].", 0},
        fault_case{"UnterminatedQuote", kFace, "Name\nR1\n\"R2\nR3\n",
                   "[WARN] tq_read_conf: Unterminated quote in 'm.csv' at line 3. Row skipped.", 2},
        fault_case{"MoreCells", kFace, "Name\nR1,x\n",
                   "More cells than columns in 'm.csv' at line 2. Extra cells ignored.", 1},
        fault_case{"FewerCells", kFace, "Name,B\nR1\n",
                   "Fewer cells than columns in 'm.csv' at line 2. Missing cells left empty.", 1},
        // The valid "\xC3\xA9" makes it a UTF-8 file with a broken row, not a
        // windows-1252 one.
        fault_case{"InvalidUtf8", kFace, "Name\nR\xC3\xA9\n\xff\nR3\n",
                   "Invalid UTF-8 in 'm.csv' at line 3. Row skipped.", 2},
        fault_case{"BadCopies", "<cards data=\"m.csv\" template=\"face\" copies=\"$C\"/>",
                   "Name,C\nR1,1.5\nR2,-1\nR3,2\n", "Invalid copies for row 2 of 'm.csv' [line 1]. 1 used.",
                   4},
        fault_case{"UnsetTemplateVariable", "<cards data=\"m.csv\" template=\"face $Nope\"/>", "Name\nR1\n",
                   "[WARN] tq_process_card: Unset variable '$Nope' in template [line 1]. Skipped.", 1}),
    [](const testing::TestParamInfo<fault_case> &info) { return std::string(info.param.name); });

}  // namespace
