// Whole runs whose messages say where the problem is: a deck that cannot be
// read, XML the reader recovers from in an included file, an unknown
// variable on every card of a data deck, an image id or a file taken from a
// data row, a column named like a built-in variable, a line break from a
// cell, and standard output that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A deck of 63 x 88 mm cards on A4 around `body`, with `resources` before
// the deck.
std::string deck_text(const std::string &body, const std::string &resources = "") {
  return "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/>" + resources +
         "<deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/>" + body +
         "</deck></brunhaven:tavro-quenel>\n";
}

// The lines of `text` that hold `part`.
std::vector<std::string> lines_with(const std::string &text, const std::string &part) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

size_t line_count(const std::string &text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The words of the PDF's first page, joined by blanks.
std::string page_text(const std::string &pdf) {
  std::string text;
  for (const probe::word_box &word : probe::words_of(pdf)) text += word.text + " ";
  return text;
}

// The number of images drawn in `pdf`, as pdfimages lists them.
size_t images_drawn(const std::string &pdf) {
  std::istringstream list(probe::run("pdfimages -list " + probe::shell_quote(pdf) + " 2>/dev/null").output);
  size_t count = 0;
  for (std::string line; std::getline(list, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    if (f.size() > 2 && f[2] == "image") count++;
  }
  return count;
}

class LocatedMessages : public testing::Test {
 protected:
  // Writes the deck and the files into `folder` of the test's directory and
  // runs the program there with `options`.
  probe::command_result run(const std::string &deck,
                            const std::vector<std::pair<std::string, std::string>> &files,
                            const std::string &options = "", const std::string &folder = ".") {
    std::filesystem::create_directories(dir_.file(folder));
    for (const auto &[name, text] : files) write(dir_.file(folder + "/" + name), text);
    write(dir_.file(folder + "/deck.xml"), deck);
    return probe::run("cd " + probe::shell_quote(dir_.file(folder)) + " && " +
                      probe::program_command("deck.xml", pdf()) + " " + options);
  }
  std::string pdf() const { return dir_.file("out.pdf"); }

  probe::temp_dir dir_;
};

}  // namespace

TEST_F(LocatedMessages, AMissingDeckIsOneLineWithTheSystemsReason) {
  for (const std::string &deck : {dir_.file("absent.xml"), dir_.path()}) {
    SCOPED_TRACE(deck);
    probe::command_result result = probe::run(probe::program_command(deck, pdf()));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(line_count(result.output), 1u) << result.output;
    std::string reason = deck == dir_.path() ? "Is a directory" : "No such file or directory";
    EXPECT_EQ(lines_with(result.output, "Cannot read '" + deck + "': " + reason).size(), 1u) << result.output;
    EXPECT_FALSE(std::filesystem::exists(pdf()));
  }
}

TEST_F(LocatedMessages, XmlProblemsOfAnIncludedFileNameThatFileLineAndColumn) {
  write(dir_.file("templates.xml"),
        "<brunhaven:tavro-quenel><templates>\n"
        "  <template id=\"t\">\n"
        "    <text x=\"1\" y=\"1\" width=\"20\" height=\"5\">Salt & pepper\n"
        "  </template>\n"
        "</templates></brunhaven:tavro-quenel>\n");
  probe::command_result result =
      run(deck_text("<card template=\"t\"/>", "<includes><include file=\"templates.xml\"/></includes>"), {});
  std::string file = "templates.xml";
  EXPECT_EQ(lines_with(result.output, file + ":3:50: '&' must start a reference (write &amp;)").size(), 1u)
      << result.output;
  EXPECT_EQ(lines_with(result.output, file + ":4:3: <text> opened at line 3 is not closed").size(), 1u)
      << result.output;
  // The '&' comes first, as it was read, and nothing is said about the
  // elements around the open <text> whose end tags were read.
  EXPECT_LT(result.output.find("'&' must start"), result.output.find("is not closed"));
  EXPECT_TRUE(lines_with(result.output, "<template>").empty()) << result.output;
}

TEST_F(LocatedMessages, AnUnknownVariableIsReportedOnceForItsLineWithTheClosestName) {
  std::string rows = "Name,Flavor\n";
  for (int i = 0; i < 12; i++) rows += "n" + std::to_string(i) + ",sweet\n";
  probe::command_result result = run(deck_text("<cards data=\"c.csv\">\n"
                                               "<text x=\"2\" y=\"2\" width=\"50\" height=\"8\" size=\"9\" "
                                               "color=\"#000000\"><value>$Flavr</value></text>\n"
                                               "<text x=\"2\" y=\"20\" width=\"50\" height=\"8\" size=\"9\" "
                                               "color=\"#000000\"><value>$Zzzzzz</value></text></cards>"),
                                     {{"c.csv", rows}});
  EXPECT_EQ(result.status, 0) << result.output;
  std::vector<std::string> said = lines_with(result.output, "Unknown variable");
  ASSERT_EQ(said.size(), 2u) << result.output;
  EXPECT_NE(said[0].find("Unknown variable (Flavr) [line 2]; did you mean $Flavor?"), std::string::npos)
      << said[0];
  EXPECT_NE(said[1].find("Unknown variable (Zzzzzz) [line 3]."), std::string::npos) << said[1];
  // The failure each caused is said with it, once, not once per card.
  EXPECT_LE(line_count(result.output), 4u) << result.output;
}

TEST_F(LocatedMessages, AnImageIdFromADataRowThatNoImageHasNamesTheCell) {
  std::string png = probe::read_file(probe::fixture("images/rgb8.png"));
  probe::command_result result =
      run(deck_text("<cards data=\"cards.csv\">"
                    "<image id=\"$Art\" x=\"5\" y=\"5\" width=\"20\" height=\"20\"/></cards>",
                    "<images><image id=\"dragon\" file=\"d.png\"/></images>"),
          {{"cards.csv", "Name,Art\nA,dragon\nB,dragn\n\"C\",\"two\nlines\"\n"}, {"d.png", png}});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(
      lines_with(result.output,
                 "No image 'dragn' (file cards.csv, row 2, column Art; did you mean 'dragon'?) [line 1].")
          .size(),
      1u)
      << result.output;
  // A line break of a cell is shown as \n: the message stays one line.
  EXPECT_EQ(lines_with(result.output, "No image 'two\\nlines' (file cards.csv, row 3, column Art) [line 1].")
                .size(),
            1u)
      << result.output;
  EXPECT_EQ(line_count(result.output), 2u) << result.output;
  EXPECT_EQ(images_drawn(pdf()), 1u);
}

TEST_F(LocatedMessages, AFileFromADataRowStaysInTheDecksFolderUnlessAnyPathIsAllowed) {
  std::string png = probe::read_file(probe::fixture("images/rgb8.png"));
  write(dir_.file("secret.png"), png);
  std::string rows =
      "Picture\nart/ok.png\nart/../art/ok.png\n../secret.png\n" + dir_.file("secret.png") + "\n";
  std::string deck = deck_text(
      "<cards data=\"c.csv\">"
      "<image file=\"$Picture\" x=\"5\" y=\"5\" width=\"20\" height=\"20\"/></cards>");
  std::filesystem::create_directories(dir_.file("deck/art"));
  write(dir_.file("deck/art/ok.png"), png);
  probe::command_result kept = run(deck, {{"c.csv", rows}}, "", "deck");
  EXPECT_EQ(kept.status, 0) << kept.output;
  for (const std::string &refused : {std::string("../secret.png"), dir_.file("secret.png")})
    EXPECT_EQ(lines_with(kept.output, "Image file '" + refused + "' (file c.csv, row ").size(), 1u)
        << kept.output;
  EXPECT_EQ(
      lines_with(kept.output, "is outside the deck's folder and image paths; --allow-any-path allows it")
          .size(),
      2u)
      << kept.output;
  EXPECT_EQ(images_drawn(pdf()), 2u);

  probe::command_result allowed = run(deck, {{"c.csv", rows}}, "--allow-any-path", "deck");
  EXPECT_EQ(allowed.status, 0) << allowed.output;
  EXPECT_EQ(allowed.output, "");
  EXPECT_EQ(images_drawn(pdf()), 4u);
}

TEST_F(LocatedMessages, AColumnNamedLikeABuiltInIsReadOnlyThroughVar) {
  probe::command_result result =
      run(deck_text("<cards data=\"c.csv\"><text x=\"2\" y=\"2\" width=\"60\" height=\"8\" size=\"8\" "
                    "color=\"#000000\">"
                    "<value precision=\"2\">\"pi=\" + string($PI) + \" col=\" + var(\"PI\") + \" row=\" + "
                    "string($ROW)</value></text></cards>"),
          {{"c.csv", "PI,ROW\npie,x\n"}}, "-D RED=blue");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(lines_with(result.output, "Column 'PI' of 'c.csv' is a built-in variable").size(), 1u)
      << result.output;
  EXPECT_EQ(lines_with(result.output, "Column 'ROW' of 'c.csv' is a built-in variable").size(), 1u)
      << result.output;
  EXPECT_EQ(lines_with(result.output, "-D RED=blue: 'RED' is a built-in variable").size(), 1u)
      << result.output;
  EXPECT_EQ(line_count(result.output), 3u) << result.output;
  std::string text = page_text(pdf());
  EXPECT_NE(text.find("pi=3.14 col=pie row=1.00"), std::string::npos) << text;
}

TEST_F(LocatedMessages, AFailedWriteToStandardOutputNamesTheReason) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  write(dir_.file("deck.xml"), deck_text("<card/>"));
  probe::command_result result = probe::run(std::string(TQ_BINARY) + " -i " +
                                            probe::shell_quote(dir_.file("deck.xml")) + " -o - >/dev/full");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      lines_with(result.output, "Unable to write the PDF to standard output: No space left on device").size(),
      1u)
      << result.output;
}

TEST_F(LocatedMessages, CopiesThatAreNoWholeExpressionAreReportedForEachRowAndOneIsUsed) {
  struct copies_case {
    const char *copies;
    size_t cards;
  };
  // Two rows; a sound count is used as written, anything else gives one card
  // per row and one warning per row.
  const copies_case cases[] = {{"", 2},      {"  ", 2},  {")", 2},
                               {"+", 2},     {"3 +", 2}, {"()", 2},
                               {"(2", 2},    {"2", 4},   {"plus(1, 3) - 2", 4},
                               {"$N + 0", 3}};
  for (const copies_case &c : cases) {
    SCOPED_TRACE(std::string("copies=\"") + c.copies + "\"");
    probe::command_result result = run(deck_text(std::string("<cards data=\"c.csv\" copies=\"") + c.copies +
                                                 "\"><text x=\"2\" y=\"2\" width=\"50\" height=\"8\" "
                                                 "size=\"9\" color=\"#000000\">card</text></cards>"),
                                       {{"c.csv", "N\n1\n2\n"}});
    EXPECT_EQ(result.status, 0) << result.output;
    bool sound = c.cards != 2;
    EXPECT_EQ(lines_with(result.output, "Invalid copies for row ").size(), sound ? 0u : 2u) << result.output;
    if (!sound) {
      EXPECT_EQ(lines_with(result.output, "Invalid copies for row 2 of 'c.csv' [line 1]. 1 used.").size(), 1u)
          << result.output;
    }
    EXPECT_EQ(probe::page_count(pdf()), 1);
    size_t drawn = 0;
    for (const probe::word_box &word : probe::words_of(pdf()))
      if (word.text == "card") drawn++;
    EXPECT_EQ(drawn, c.cards);
  }
}

// An element of an included file is placed in that file, named as the deck
// wrote it; an element of the main deck keeps "[line N]".
TEST_F(LocatedMessages, AnIncludedElementsMessagesNameItsFile) {
  std::filesystem::create_directories(dir_.file("parts"));
  write(dir_.file("parts/templates.xml"),
        "<brunhaven:tavro-quenel><templates>\n"
        "  <template id=\"t\">\n"
        "    <text x=\"1\" y=\"1\" width=\"20\" height=\"5\" size=\"8\" color=\"#000000\" "
        "align=\"sideways\">T</text>\n"
        "    <box x=\"1\" y=\"10\" width=\"$Nope\" height=\"5\" fill-color=\"#000000\"/>\n"
        "    <circle x=\"5\" y=\"5\" radius=\"2\" fill-color=\"#000000\" colr=\"#000000\"/>\n"
        "  </template>\n"
        "</templates></brunhaven:tavro-quenel>\n");
  probe::command_result result = run(deck_text("<card template=\"t\"><text x=\"1\" y=\"30\" width=\"20\" "
                                               "height=\"5\" size=\"8\" color=\"#000000\" "
                                               "align=\"upward\">M</text></card>",
                                               "<includes><include file=\"parts/templates.xml\"/></includes>"
                                               "<images><image id=\"x\"/></images>"),
                                     {});
  EXPECT_EQ(result.status, 0) << result.output;
  const char *expected[] = {
      "Invalid align value 'sideways' [parts/templates.xml:3].",
      "Unknown variable (Nope) [parts/templates.xml:4].",
      "Unknown attribute 'colr' on circle [parts/templates.xml:5]",
      "Invalid align value 'upward' [line 1].",
      "Empty image declaration [line 1].",
  };
  for (const char *text : expected)
    EXPECT_EQ(lines_with(result.output, text).size(), 1u) << text << "\n" << result.output;
  EXPECT_TRUE(lines_with(result.output, "[line 3]").empty()) << result.output;
  EXPECT_TRUE(lines_with(result.output, dir_.path()).empty()) << "an include is named as written\n"
                                                              << result.output;
}

// The warning about a character no font has names the card it was first
// met on, and the data row of a card made from one.
TEST_F(LocatedMessages, AMissingCharacterNamesTheCard) {
  probe::command_result result = run(deck_text("<card><text x=\"2\" y=\"2\" width=\"50\" height=\"8\" "
                                               "size=\"9\" color=\"#000000\">plain</text></card>"
                                               "<cards data=\"c.csv\"><text x=\"2\" y=\"2\" width=\"50\" "
                                               "height=\"8\" size=\"9\" color=\"#000000\">"
                                               "<value>$Word</value></text></cards>"),
                                     {{"c.csv", "Word\nfine\n\xe4\xb8\xad\n"}});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(lines_with(result.output,
                       "No font has the character U+4E2D of a text in font 'Helvetica' "
                       "(card 3 of deck 1, file c.csv, row 2).")
                .size(),
            1u)
      << result.output;
  EXPECT_EQ(line_count(result.output), 1u) << result.output;
}

// A value taken from a data cell that cannot be used names the cell.
TEST_F(LocatedMessages, AValueFromADataCellNamesItsFileRowAndColumn) {
  // Row 1 is sound; row 2 has a bad width, row 3 a bad x.
  probe::command_result lengths =
      run(deck_text("<cards data=\"c.csv\"><box x=\"$X + 1mm\" y=\"2\" width=\"$W\" height=\"5\" "
                    "fill-color=\"#000000\"/></cards>"),
          {{"c.csv", "W,X\n5mm,2mm\nlots,3mm\n6mm,left\n"}});
  EXPECT_EQ(lengths.status, 0) << lengths.output;
  for (const char *said : {"Expression error ('width' parameter; file c.csv, row 2, column W) [line 1].",
                           "Expression error ('x' parameter; file c.csv, row 3, column X) [line 1]."})
    EXPECT_EQ(lines_with(lengths.output, said).size(), 1u) << said << "\n" << lengths.output;
  EXPECT_EQ(line_count(lengths.output), 2u) << lengths.output;

  probe::command_result result = run(deck_text("<cards data=\"c.csv\" template=\"$T\"/>",
                                               "<templates><template id=\"front\"><text x=\"2\" y=\"2\" "
                                               "width=\"30\" height=\"5\" size=\"8\" color=\"#000000\">"
                                               "F</text></template></templates>"),
                                     {{"c.csv", "T\nfront\nfrnt\n"}});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(
      lines_with(result.output, "No template 'frnt' found (file c.csv, row 2, column T) [line 1].").size(),
      1u)
      << result.output;
}

// A deck in Latin-1 that declares no encoding: its texts are converted to
// UTF-8 before their references are decoded, so both spellings of a
// character print it and name the same template.
TEST_F(LocatedMessages, AnUndeclaredLatin1DeckReadsItsReferencesAsTheSameCharacters) {
  probe::command_result result =
      run(deck_text("<card template=\"t&#233;\"><text x=\"2\" y=\"2\" width=\"50\" height=\"8\" size=\"9\" "
                    "color=\"#000000\">"
                    "caf\xe9 &#233;</text></card>",
                    "<templates><template id=\"t\xe9\"><text x=\"2\" y=\"20\" width=\"50\" height=\"8\" "
                    "size=\"9\" color=\"#000000\">templ\xe9</text></template></templates>"),
          {});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  std::string text = page_text(pdf());
  EXPECT_NE(text.find("caf\xc3\xa9 \xc3\xa9"), std::string::npos) << text;
  EXPECT_NE(text.find("templ\xc3\xa9"), std::string::npos) << text;
}
