// Whole runs that read cards from the other places designers keep them: the
// monsters example from its XLSX and ODS copies, a windows-1252 CSV with
// semicolons, a workbook past the size limit, and URLs with the cache that
// --offline uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_probe.h"
#include "http_server.h"

namespace {

// Swaps only the first occurrence of `from` and hands back the text unchanged when there is none,
// so a caller that depends on the swap has to check for `from` beforehand.
std::string replaced(std::string text, const std::string &from, const std::string &to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Searching backwards from position 0 can match only at the start of a word, which makes this a
// starts-with test. Words come back as the PDF splits them, so a printed value with a space in it
// yields just its first part.
std::vector<std::string> words_with(const std::string &pdf, const std::string &prefix) {
  std::vector<std::string> found;
  for (const probe::word_box &word : probe::words_of(pdf))
    if (word.text.rfind(prefix, 0) == 0) found.push_back(word.text);
  return found;
}

TEST(DataSources, MonstersFromTheirWorkbookCopiesGiveTheSamePdf) {
  probe::temp_dir dir;
  // The same input and date give the same bytes.
  std::string from_root = "cd " + probe::shell_quote(TQ_SOURCE_DIR) + " && SOURCE_DATE_EPOCH=1700000000 ";
  std::string deck = probe::read_file(std::string(TQ_SOURCE_DIR) + "/examples/monsters/monsters.xml");
  // Without this check a reworded example would pass through `replaced` untouched, and the loop
  // below would compare the CSV deck with itself and pass.
  ASSERT_NE(deck.find("data=\"monsters.csv\""), std::string::npos);
  probe::command_result csv =
      probe::run(from_root + probe::program_command("examples/monsters/monsters.xml", dir.file("csv.pdf")));
  ASSERT_EQ(csv.status, 0) << csv.output;
  for (const std::string format : {"xlsx", "ods"}) {
    std::string copy = dir.file(format + ".xml");
    // The unnamed stream is closed at the end of this statement, so the deck is complete on disk
    // before the program reads it.
    std::ofstream(copy) << replaced(deck, "data=\"monsters.csv\"", "data=\"monsters." + format + "\"");
    probe::command_result result =
        probe::run(from_root + probe::program_command(copy, dir.file(format + ".pdf")));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "") << format;
    // Comparing inside EXPECT_TRUE keeps a mismatch from dumping two whole PDFs into the test log.
    EXPECT_TRUE(probe::read_file(dir.file(format + ".pdf")) == probe::read_file(dir.file("csv.pdf")))
        << format << " gives another PDF than the CSV";
  }
}

class DataSourceRuns : public testing::Test {
 protected:
  // `cards` has to begin with an opening cards tag and leave it open: the text appended here
  // becomes its last child, and the closing tag follows. Each row then prints one marker, for
  // example N:Alpha:1 for Name Alpha and Cost 1. A second call in the same test overwrites
  // deck.xml but finds the same cache.
  probe::command_result run(const std::string &cards, const std::string &options = "") {
    std::ofstream(dir_.file("deck.xml"))
        << "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/><deck><paper "
           "type=\"a4\"/>"
           "<cardsize width=\"63\" height=\"88\"/>" +
               cards +
               "<text x=\"2\" y=\"60\" width=\"59\" height=\"6\" size=\"9\" color=\"#000000\">"
               "<value precision=\"0\">\"N:\" + $Name + \":\" + string($Cost)</value></text></cards></deck>"
               "</brunhaven:tavro-quenel>";
    // Pointing the cache into the temporary directory keeps runs away from the user's own cache,
    // while later runs of the same test still see what earlier ones stored.
    return probe::run("cd " + probe::shell_quote(dir_.path()) +
                      " && XDG_CACHE_HOME=" + probe::shell_quote(dir_.file("cache")) + " " +
                      probe::program_command("deck.xml", pdf()) + " " + options);
  }
  std::string pdf() const { return dir_.file("out.pdf"); }
  probe::temp_dir dir_;
};

TEST_F(DataSourceRuns, ReadsAWindows1252CsvWithSemicolonsWithoutAttributes) {
  // Byte E9 is é and byte 80 is the euro sign in windows-1252. Neither is valid UTF-8 where it
  // stands here, and the PDF must give them back as C3 A9 and E2 82 AC.
  std::ofstream(dir_.file("m.csv")) << "Name;Cost\nCaf\xe9;1\n\x80uro;2\n";
  probe::command_result result = run("<cards data=\"m.csv\">");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words_with(pdf(), "N:"), (std::vector<std::string>{"N:Caf\xC3\xA9:1", "N:\xE2\x82\xACuro:2"}));
  // The encoding note is informational: the plain run above must stay silent, and only --verbose
  // shows it.
  std::string verbose = run("<cards data=\"m.csv\">", "--verbose").output;
  EXPECT_NE(verbose.find("[INFO] tq_read_conf: 'm.csv' is not UTF-8: read as windows-1252 [line 1]."),
            std::string::npos)
      << verbose;
}

TEST_F(DataSourceRuns, RefusesAWorkbookThatUnpacksPastTheLimit) {
  std::string bomb = probe::fixture("data/bomb.xlsx");
  probe::command_result result = run("<cards data=\"" + bomb + "\">");
  EXPECT_EQ(result.status, 1) << result.output;  // no usable deck
  EXPECT_NE(result.output.find(
                "[WARN] tq_read_conf: '" + bomb +
                "' holds more than 200000000 bytes of data (--max-data-size) [line 1]. File skipped."),
            std::string::npos)
      << result.output;
  // A limit of 1 still admits this small workbook, so the option's unit is larger than a byte.
  result = run("<cards data=\"" + probe::fixture("data/kinds.xlsx") + "\" sheet=\"Monsters\">",
               "--max-data-size 1");
  EXPECT_EQ(result.status, 0) << result.output;
  // The names go on after a space, so the cost lands in a later word and the marker word ends
  // without it.
  EXPECT_EQ(words_with(pdf(), "N:"), (std::vector<std::string>{"N:Cave", "N:Ancient"}));
  EXPECT_EQ(run("<cards data=\"m.csv\">", "--max-data-size 0").status, 1);
}

TEST_F(DataSourceRuns, StyledCellsDrawInTheirFacesWithMarkupOnCards) {
  // The rule cells of the fixture hold a bold and an italic run. Read as
  // markup they are drawn in Helvetica's bold and oblique faces; without
  // markup="yes" on `cards` the cell is plain and only Helvetica is used.
  auto fonts_of = [](const std::string &markup) {
    // The text element always asks for markup; only the attribute on `cards` varies, so any change
    // in fonts comes from how the cell was read.
    return "<cards data=\"" + probe::fixture("data/styled.xlsx") + "\"" + markup +
           "><text x=\"2\" y=\"20\" width=\"59\" height=\"30\" size=\"9\" color=\"#000000\" "
           "markup=\"yes\"><value>$Rule</value></text>";
  };
  for (bool markup : {false, true}) {
    // The deck's own text prints $Cost, which this sheet lacks.
    probe::command_result result = run(fonts_of(markup ? " markup=\"yes\"" : ""), "-D Cost=1");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "");
    std::string fonts = probe::run("pdffonts " + probe::shell_quote(pdf()) + " 2>&1").output;
    // The space after the name stops Helvetica-BoldOblique from counting as the bold face.
    EXPECT_EQ(fonts.find("Helvetica-Bold ") != std::string::npos, markup) << fonts;
    EXPECT_EQ(fonts.find("Helvetica-Oblique ") != std::string::npos, markup) << fonts;
    // A word from the rule itself must appear, otherwise an empty text would satisfy the plain
    // case.
    EXPECT_NE(words_with(pdf(), "exhausted"), std::vector<std::string>{}) << markup;
    EXPECT_EQ(words_with(pdf(), "<"), std::vector<std::string>{}) << "tags printed as text";
  }
}

TEST_F(DataSourceRuns, UsesTheCacheOfAUrlOffline) {
  local_http_server server;
  if (server.port() == 0) GTEST_SKIP() << "python3 could not start the local HTTP server";
  std::string url = server.url("/cards.csv");
  // This online run fills the cache that the offline run below reads.
  probe::command_result result = run("<cards data=\"" + url + "\">");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words_with(pdf(), "N:"), (std::vector<std::string>{"N:Alpha:1", "N:Beta:2"}));
  // With the server gone, the second run can get its rows only from the cache.
  server.stop();
  result = run("<cards data=\"" + url + "\">", "--offline");
  ASSERT_EQ(result.status, 0) << result.output;
  // The match stops after "from " because the rest of the message is not checked.
  EXPECT_NE(result.output.find("[WARN] tq_read_conf: Offline: cached copy of '" + url + "' from "),
            std::string::npos)
      << result.output;
  EXPECT_EQ(words_with(pdf(), "N:"), (std::vector<std::string>{"N:Alpha:1", "N:Beta:2"}));
  // This address was not requested earlier in the test, so the fresh cache holds no copy and the
  // run fails instead of warning.
  result = run("<cards data=\"" + server.url("/typed") + "\">", "--offline");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("[ERR] tq_read_conf: Unable to fetch '" + server.url("/typed") +
                               "': offline, and no copy in the cache [line 1]."),
            std::string::npos)
      << result.output;
}

}  // namespace
