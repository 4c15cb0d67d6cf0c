// Whole runs with `when` conditions and with data values printed as they
// were written: what each card draws, which rows make cards (and so the
// counts and $CARD_INDEX), and the texts of cells and -D values read back
// with pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

// One text line per card at the top of a 63 x 88 mm card.
std::string line_text(const std::string &content, const std::string &attributes = "") {
  return "<text x=\"2\" y=\"78\" width=\"59\" height=\"8\" size=\"9\" color=\"#000000\"" + attributes + ">" +
         content + "</text>";
}

std::string deck_text(const std::string &templates, const std::string &body) {
  return "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/><templates>" + templates +
         "</templates><deck><paper type=\"a4\"/><cardsize width=\"63\" height=\"88\"/>" + body +
         "</deck></brunhaven:tavro-quenel>";
}

class ConditionsAndValues : public testing::Test {
 protected:
  probe::command_result run(const std::string &deck, const std::string &data = "",
                            const std::string &options = "", const std::string &data_name = "d.csv") {
    std::ofstream(dir_.file("deck.xml"), std::ios::binary) << deck;
    if (!data.empty()) std::ofstream(dir_.file(data_name), std::ios::binary) << data;
    return probe::run("cd " + probe::shell_quote(dir_.path()) + " && " +
                      probe::program_command("deck.xml", pdf()) + " " + options);
  }
  std::string pdf() const { return dir_.file("out.pdf"); }
  // The words of the PDF, sorted: the cards' order on the sheet is not
  // what these tests look at.
  std::vector<std::string> words() const {
    std::vector<std::string> found;
    for (const probe::word_box &word : probe::words_of(pdf())) found.push_back(word.text);
    std::sort(found.begin(), found.end());
    return found;
  }

  probe::temp_dir dir_;
};

using words_list = std::vector<std::string>;

TEST_F(ConditionsAndValues, WhenDecidesWhatEachCardDraws) {
  // The keyword line is drawn only where the row has a keyword; the rare
  // template only on rare cards; the second card element not at all.
  std::string templates =
      "<template id=\"rare\" when=\"$Rarity == &quot;rare&quot;\"><text x=\"2\" y=\"40\" width=\"59\" "
      "height=\"8\" size=\"9\" color=\"#000000\">RARE</text></template>";
  std::string body = "<cards data=\"d.csv\" template=\"rare\">" +
                     line_text("<value>\"Unit\" + if(empty($Keyword), \"\", \"-\" + $Keyword)</value>") +
                     "<text x=\"2\" y=\"60\" width=\"59\" height=\"8\" size=\"9\" color=\"#000000\" "
                     "when=\"not(empty($Keyword))\">"
                     "Has<value>$Keyword</value></text></cards>"
                     "<card when=\"1 == 2\">" +
                     line_text("Hidden") + "</card><card>" +
                     line_text("Shown", " when=\"$CARD_INDEX == 4\"") + "</card>";
  probe::command_result result =
      run(deck_text(templates, body), "Name,Keyword,Rarity\nA,,common\nB,Flying,rare\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words(), (words_list{"HasFlying", "RARE", "Shown", "Unit", "Unit-Flying"}));
}

TEST_F(ConditionsAndValues, WhenOnCardsLeavesRowsOutOfTheDeck) {
  // Only the core rows make cards, so the deck counts two cards and
  // numbers them 1 and 2.
  std::string body = "<cards data=\"d.csv\" when=\"$Set == &quot;core&quot;\">" +
                     line_text(
                         "<value precision=\"0\">$Name + \"-\" + $CARD_INDEX + \"/\" + "
                         "$NBR_CARDS_IN_DECK</value>") +
                     "</cards>";
  probe::command_result result = run(deck_text("", body), "Name,Set\nA,core\nB,promo\nC,core\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(words(), (words_list{"A-1/2", "C-2/2"}));
}

TEST_F(ConditionsAndValues, AConditionThatFailsDrawsNothingAndSaysWhere) {
  std::string body = "<card>" + line_text("Kept") + line_text("Lost", " when=\"&quot;a&quot; &lt; 3\"") +
                     "</card><cards data=\"d.csv\" when=\"$Nope == 1\">" + line_text("Row") + "</cards>";
  probe::command_result result = run(deck_text("", body), "Name\nA\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(words(), (words_list{"Kept"}));
  EXPECT_NE(result.output.find("Cannot compare \"a\" (string) with 3.000000 (scalar)."), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Expression error ('when' parameter) [line 1]."), std::string::npos);
  EXPECT_NE(result.output.find("Condition 'when' fails for row 1 of 'd.csv' [line 1]. Row left out."),
            std::string::npos)
      << result.output;
}

TEST_F(ConditionsAndValues, CellsPrintAsWrittenAndComputeAsNumbers) {
  // Year is a number as written; Code a quoted CSV text; Tag a column made
  // text by text-columns; Size a length as written.
  std::string body =
      "<cards data=\"d.csv\" text-columns=\"Tag\">" +
      line_text(
          "<value>$Year</value>&amp;nbsp;<value>$Year + 1</value>&amp;nbsp;"
          "<value precision=\"0\">$Year + 1</value>&amp;nbsp;<value>$Code</value>&amp;nbsp;"
          "<value>$Lead</value>&amp;nbsp;<value>$Plus</value>&amp;nbsp;<value>$Size</value>"
          "&amp;nbsp;<value>$Tag</value>&amp;nbsp;<value>\"x\" + $Year</value>"
          "&amp;nbsp;<value>string($Year * 1)</value>") +
      "<text x=\"2\" y=\"60\" width=\"59\" height=\"8\" size=\"9\" color=\"#000000\" "
      "when=\"$Code == &quot;42&quot; and $Tag == &quot;0012&quot; and $Size == 3mm\">Typed</text>"
      "</cards>";
  probe::command_result result =
      run(deck_text("", body), "Year,Code,Lead,Plus,Size,Tag\n1984,\"42\",007,+1,3mm,0012\n");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words(), (words_list{"+1", "0012", "007", "1984", "1984.000000", "1985", "1985.000000", "3mm",
                                 "42", "Typed", "x1984"}));
}

TEST_F(ConditionsAndValues, JsonStringsAreTextsAndDefinesKeepTheirText) {
  std::string body = "<cards data=\"d.json\">" +
                     line_text(
                         "<value>$N</value>&amp;nbsp;<value>$S</value>&amp;nbsp;<value>$D</value>"
                         "&amp;nbsp;<value>$D + 1</value>") +
                     "<text x=\"2\" y=\"60\" width=\"59\" height=\"8\" size=\"9\" color=\"#000000\" "
                     "when=\"$S == &quot;12&quot; and $N == 1.5\">Typed</text></cards>";
  probe::command_result result =
      run(deck_text("", body), "[{\"N\": 1.5, \"S\": \"12\"}]", "-D D=0.50", "d.json");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(words(), (words_list{"0.50", "1.5", "1.500000", "12", "Typed"}));
}

TEST_F(ConditionsAndValues, AnUnknownTextColumnIsReported) {
  probe::command_result result = run(deck_text("", "<cards data=\"d.csv\" text-columns=\"Year, Nope\">" +
                                                       line_text("<value>$Year</value>") + "</cards>"),
                                     "Year\n1984\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("No column 'Nope' in 'd.csv' for text-columns [line 1]."), std::string::npos)
      << result.output;
  EXPECT_EQ(words(), (words_list{"1984"}));
}

}  // namespace
