// Whole runs of texts with `fit` and `valign`: every word of a fitted text
// is on the page, a text cut at its box is a WARN naming the card and the
// first words cut and fails a --strict run, and valign places the lines, as
// pdftotext -bbox reads them back.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

const char kRule[] =
    "When this creature enters the battlefield each opponent sacrifices a creature with the greatest "
    "power among creatures they control then you may return a card from your graveyard";

std::string deck_text(const std::string &body) {
  return "<brunhaven:tavro-quenel><unit base=\"mm\"/><fonts default=\"Helvetica\"/><deck><paper type=\"a4\"/>"
         "<cardsize width=\"63\" height=\"88\"/>" +
         body + "</deck></brunhaven:tavro-quenel>";
}

// A text in a 40 x 20 mm box at the card's lower left.
std::string boxed(const std::string &attributes, const std::string &content = kRule) {
  return "<text x=\"10\" y=\"10\" width=\"40\" height=\"20\" size=\"12\" color=\"#000000\" " + attributes +
         ">" + content + "</text>";
}

class TextFittingRuns : public testing::Test {
 protected:
  probe::command_result run(const std::string &body, const std::string &options = "") {
    std::ofstream(dir_.file("deck.xml"), std::ios::binary) << deck_text(body);
    if (!data_.empty()) std::ofstream(dir_.file("d.csv"), std::ios::binary) << data_;
    return probe::run("cd " + probe::shell_quote(dir_.path()) + " && " +
                      probe::program_command("deck.xml", pdf()) + " " + options);
  }
  std::string pdf() const { return dir_.file("out.pdf"); }
  std::string text() const {
    std::string joined;
    for (const probe::word_box &word : probe::words_of(pdf()))
      joined += (joined.empty() ? "" : " ") + word.text;
    return joined;
  }

  probe::temp_dir dir_;
  std::string data_;
};

TEST_F(TextFittingRuns, AShrunkTextKeepsEveryWord) {
  probe::command_result result = run("<card>" + boxed("fit=\"shrink\"") + "</card>", "--strict");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(text(), kRule);
}

TEST_F(TextFittingRuns, ACutTextIsAWarningNamingTheCardAndFailsStrict) {
  data_ = "Name,Rule\nImp,\nOgre,\"" + std::string(kRule) + "\"\n";
  probe::command_result result = run(
      "<cards data=\"d.csv\">" + boxed("fit=\"shrink\" min-size=\"9\"", "<value>$Rule</value>") + "</cards>",
      "--strict");
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(
      result.output.find("[WARN] tq_put_text: Text does not fit its box in deck 1, card 2, 'd.csv' row 2 "
                         "[line 1]; cut from \""),
      std::string::npos)
      << result.output;
  // The quoted words start where the page's text stops.
  std::string written = text();
  size_t quote = result.output.find("cut from \"") + 10;
  std::string cut = result.output.substr(quote, result.output.find('"', quote) - quote);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(std::string(kRule).find(cut), written.size() + 1) << written << " | " << cut;
}

TEST_F(TextFittingRuns, OverflowWithoutFitStaysInfoButFailsStrict) {
  probe::command_result plain = run("<card>" + boxed("") + "</card>");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.output, "");  // INFO is not shown
  probe::command_result strict = run("<card>" + boxed("") + "</card>", "--strict");
  EXPECT_EQ(strict.status, 2) << strict.output;
  probe::command_result none = run("<card>" + boxed("fit=\"none\"") + "</card>");
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.output.find("Text does not fit its box in deck 1, card 1 [line 1]; cut from \""),
            std::string::npos)
      << none.output;
}

TEST_F(TextFittingRuns, ValignPlacesTheLinesInTheBox) {
  // One word in a 40 mm high box: its glyphs at the top, in the middle or
  // at the bottom of the box (y from the page's top in pdftotext).
  auto word_top = [&](const std::string &valign) {
    std::string attributes = valign.empty() ? "" : "valign=\"" + valign + "\"";
    probe::command_result result =
        run("<card><text x=\"10\" y=\"10\" width=\"40\" height=\"40\" size=\"10\" color=\"#000000\" " +
            attributes + ">Word</text></card>");
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<probe::word_box> words = probe::words_of(pdf());
    return words.size() == 1 ? words[0].y_min : -1.0;
  };
  double top = word_top(""), same = word_top("top"), middle = word_top("middle"), bottom = word_top("bottom");
  const double box = 40 / 25.4 * 72, size = 10;
  EXPECT_DOUBLE_EQ(top, same);
  EXPECT_NEAR(bottom - top, box - size, 0.5);
  EXPECT_NEAR(middle - top, (box - size) / 2, 0.5);
}

// The lines pdftotext finds in a narrow box holding one long word.
std::vector<std::string> lines_of(const std::string &pdf) {
  std::vector<std::string> lines;
  for (const probe::word_box &word : probe::words_of(pdf)) lines.push_back(word.text);
  return lines;
}

// The lines of a word broken at syllables joined back: every line but the
// last ends with a hyphen, and each break falls at one of `breaks` (the
// characters before it).
std::string joined_syllables(const std::vector<std::string> &lines, const std::set<size_t> &breaks) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (i + 1 < lines.size()) {
      EXPECT_EQ(line.back(), '-') << line;
      line.pop_back();
    }
    joined += line;
    if (i + 1 < lines.size()) {
      EXPECT_EQ(breaks.count(joined.size()), 1u) << joined;
    }
  }
  return joined;
}

// in|com|pre|hen|si|bil|i|ties
const std::set<size_t> kIncomprehensibilities = {2, 5, 8, 11, 13, 16, 17};

TEST_F(TextFittingRuns, LongWordsBreakWithAHyphen) {
  const std::string word = "Incomprehensibilities";
  auto narrow = [&](const std::string &attributes, const std::string &content) {
    probe::command_result result =
        run("<card><text x=\"10\" y=\"10\" width=\"16\" height=\"60\" size=\"12\" color=\"#000000\" " +
            attributes + ">" + content + "</text></card>");
    EXPECT_EQ(result.status, 0) << result.output;
    return lines_of(pdf());
  };
  // With a language: at syllables (in|com|pre|hen|si|bil|i|ties), each
  // line but the last ending with a hyphen.
  std::vector<std::string> syllables = narrow("lang=\"en-US\"", word);
  ASSERT_GE(syllables.size(), 2u);
  EXPECT_EQ(joined_syllables(syllables, kIncomprehensibilities), word);

  // Without a language but with fit: at the last character that fits.
  std::vector<std::string> cut = narrow("fit=\"none\"", word);
  ASSERT_GE(cut.size(), 2u);
  EXPECT_EQ(cut[0].back(), '-');
  // Without either, as before: no hyphen.
  std::vector<std::string> plain = narrow("", word);
  ASSERT_GE(plain.size(), 2u);
  EXPECT_NE(plain[0].back(), '-');

  // A soft hyphen breaks the word there with a hyphen, and prints nothing
  // where the line does not break.
  EXPECT_EQ(narrow("", "Tavro&amp;shy;Quenel"), (std::vector<std::string>{"Tavro-", "Quenel"}));
  probe::command_result wide =
      run("<card><text x=\"10\" y=\"10\" width=\"50\" height=\"20\" size=\"12\" color=\"#000000\">"
          "Tavro&amp;shy;Quenel &#173;</text></card>");
  ASSERT_EQ(wide.status, 0) << wide.output;
  EXPECT_EQ(lines_of(pdf()), (std::vector<std::string>{"TavroQuenel"}));
}

// Marked-up text fits, aligns and hyphenates as plain text does: the same
// words wrapped in a `span` that changes nothing go through the styled
// layout and must land where the plain text lands, glyph for glyph.
TEST_F(TextFittingRuns, MarkedUpTextFitsAndAlignsLikePlainText) {
  struct styled_case {
    const char *attributes;
    std::string content;
  };
  const std::string word = "Incomprehensibilities";
  const styled_case cases[] = {
      {"fit=\"shrink\"", kRule},
      {"fit=\"line\"", "A title far too long for its box"},
      {"fit=\"line\" max-scale=\"80%\"", "A title a bit too long"},
      {"fit=\"shrink\" valign=\"bottom\"", "Short rule text"},
      {"valign=\"middle\"", "Two lines<br/>of text"},
      {"lang=\"en-US\"", word + " " + word},
      {"fit=\"none\" align=\"center\"", word},
      {"", "Tavro&amp;shy;Quenel &amp;shy;"},
      {"lang=\"en-US\" align=\"justify\"", "An incomprehensible incomprehensible rule"},
  };
  auto boxes_of = [&](const std::string &attributes, const std::string &content) {
    probe::command_result result =
        run("<card><text x=\"10\" y=\"10\" width=\"30\" height=\"25\" size=\"12\" color=\"#000000\" " +
            attributes + ">" + content + "</text></card>");
    EXPECT_EQ(result.status, 0) << result.output;
    return probe::words_of(pdf());
  };
  for (const styled_case &c : cases) {
    std::vector<probe::word_box> plain = boxes_of(c.attributes, c.content);
    std::vector<probe::word_box> styled = boxes_of(c.attributes, "<span>" + c.content + "</span>");
    ASSERT_EQ(plain.size(), styled.size()) << c.attributes;
    ASSERT_FALSE(plain.empty()) << c.attributes;
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].text, styled[i].text) << c.attributes;
      EXPECT_NEAR(plain[i].x_min, styled[i].x_min, 0.01) << c.attributes << " " << plain[i].text;
      EXPECT_NEAR(plain[i].x_max, styled[i].x_max, 0.01) << c.attributes << " " << plain[i].text;
      EXPECT_NEAR(plain[i].y_min, styled[i].y_min, 0.01) << c.attributes << " " << plain[i].text;
      EXPECT_NEAR(plain[i].y_max, styled[i].y_max, 0.01) << c.attributes << " " << plain[i].text;
    }
  }
}

TEST_F(TextFittingRuns, BoldRunsShrinkToOneLineAndKeepEveryWord) {
  // The bold title is wider than the regular one, so it fits on one line
  // at a smaller size; both stay on one baseline and keep every word.
  auto title = [&](const std::string &content) {
    probe::command_result result =
        run("<card><text x=\"10\" y=\"10\" width=\"40\" height=\"20\" size=\"20\" color=\"#000000\" "
            "fit=\"line\">" +
                content + "</text></card>",
            "--strict");
    EXPECT_EQ(result.status, 0) << result.output;
    return probe::words_of(pdf());
  };
  std::vector<probe::word_box> regular = title("Lord of the Northern Marches");
  std::vector<probe::word_box> bold = title("<b>Lord</b> of the <b>Northern Marches</b>");
  ASSERT_EQ(bold.size(), 5u);
  ASSERT_EQ(regular.size(), 5u);
  EXPECT_EQ(text(), "Lord of the Northern Marches");
  for (const probe::word_box &word : bold) EXPECT_NEAR(word.y_max, bold[0].y_max, 0.5) << word.text;
  const double bold_height = bold[1].y_max - bold[1].y_min,
               regular_height = regular[1].y_max - regular[1].y_min;
  EXPECT_LT(bold_height, regular_height);
  EXPECT_LT(bold.back().x_max - bold.front().x_min, probe::mm(40) + 0.01);
}

TEST_F(TextFittingRuns, ACutMarkedUpTextQuotesTheFirstWordsCut) {
  probe::command_result result = run(
      "<card>" + boxed("fit=\"shrink\" min-size=\"10\"", "<b>Taunt.</b> " + std::string(kRule)) + "</card>",
      "--strict");
  EXPECT_EQ(result.status, 2) << result.output;
  const std::string marker = "Text does not fit its box in deck 1, card 1 [line 1]; cut from \"";
  size_t quote = result.output.find(marker);
  ASSERT_NE(quote, std::string::npos) << result.output;
  quote += marker.size();
  std::string cut = result.output.substr(quote, result.output.find('"', quote) - quote);
  ASSERT_FALSE(cut.empty());
  const std::string whole = "Taunt. " + std::string(kRule);
  EXPECT_EQ(whole.find(cut), text().size() + 1) << text() << " | " << cut;
}

TEST_F(TextFittingRuns, AWordAcrossRunsIsHyphenatedWhole) {
  // "in|com|pre|hen|si|bil|i|ties" with its first syllables in bold: the
  // lines break at syllables of the whole word, each ending with a hyphen.
  probe::command_result result =
      run("<card><text x=\"10\" y=\"10\" width=\"16\" height=\"60\" size=\"12\" color=\"#000000\" "
          "lang=\"en-US\"><b>Incompre</b>hensibilities</text></card>");
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<std::string> lines = lines_of(pdf());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(joined_syllables(lines, kIncomprehensibilities), "Incomprehensibilities");
}

}  // namespace
