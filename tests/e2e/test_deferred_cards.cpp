// Cards whose content stays in the deck file until their sheet is drawn: the
// same PDF and messages whether the deck comes from a file or standard
// input, and no PDF at all when the file changes before a card is read back.
#include <fstream>

#include "document/document.h"
#include "document_probe.h"
#include "model/cols_rows.h"
#include "model/conf.h"
#include "reader/reader.h"
#include "ylog.h"

namespace {

// Twelve cards on two sheets of nine, each card with its own word; the fifth
// card has a misspelt attribute. `changed` alters the word of the last card
// without moving any byte.
std::string deck_text(bool changed = false) {
  std::string text =
      "<brunhaven:tavro-quenel><unit base=\"mm\"/><back side=\"width\"/><deck><paper type=\"a4\"/>"
      "<cardsize width=\"63\" height=\"88\"/>\n";
  for (int i = 1; i <= 12; i++) {
    std::string word = "word" + std::to_string(i + 100);
    if (changed && i == 12) word = "WORD" + std::to_string(i + 100);
    text +=
        "<card>\n  <text x=\"5\" y=\"40\" width=\"50\" height=\"10\" size=\"12\" color=\"#000000\" "
        "font=\"Helvetica\"" +
        std::string(i == 5 ? " colr=\"red\"" : "") + ">" + word + "</text>\n</card>\n";
  }
  return text + "</deck></brunhaven:tavro-quenel>\n";
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The output of a run without the time stamps that start each line.
std::string without_times(const std::string &output) {
  std::string kept;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    size_t message = line.find(" (");
    kept += (message == std::string::npos ? line : line.substr(message)) + "\n";
  }
  return kept;
}

class DeferredCards : public testing::Test {
 protected:
  void SetUp() override { std::ofstream(deck) << deck_text(); }

  probe::temp_dir dir;
  std::string deck = dir.file("deck.xml");
};

std::vector<std::string> &captured() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

TEST_F(DeferredCards, StandardInputGivesTheSamePdfAndMessagesAsTheFile) {
  std::string program = std::string("SOURCE_DATE_EPOCH=0 ") + TQ_BINARY;
  std::string from_file = dir.file("file.pdf"), piped = dir.file("piped.pdf"),
              redirected = dir.file("redir.pdf");
  probe::command_result file_run = probe::run(program + " -i " + deck + " -o " + from_file);
  probe::command_result pipe_run = probe::run("cat " + deck + " | " + program + " -i - -o " + piped);
  probe::command_result redirect_run = probe::run(program + " -i - -o " + redirected + " < " + deck);
  for (const probe::command_result *run : {&file_run, &pipe_run, &redirect_run}) {
    EXPECT_EQ(run->status, 0) << run->output;
    EXPECT_TRUE(has(run->output,
                    "[WARN] tq_read_conf: Unknown attribute 'colr' on text [line 15]; did you mean "
                    "'color'?"))
        << run->output;
  }
  EXPECT_EQ(without_times(pipe_run.output), without_times(file_run.output));
  EXPECT_EQ(without_times(redirect_run.output), without_times(file_run.output));
  EXPECT_EQ(probe::read_file(piped), probe::read_file(from_file));
  EXPECT_EQ(probe::read_file(redirected), probe::read_file(from_file));
  // Two sheets, front and back: every card's word on the front pages.
  EXPECT_EQ(probe::page_count(from_file), 4);
  std::string words;
  for (const probe::word_box &word : probe::words_of(from_file)) words += word.text + " ";
  for (int i = 101; i <= 112; i++) EXPECT_TRUE(has(words, "word" + std::to_string(i))) << words;
}

TEST_F(DeferredCards, ADeckChangedDuringTheRunWritesNoPdf) {
  captured().clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback([](const char *line) { captured().push_back(line); });
  tq_main *model = tq_init(deck.c_str(), nullptr);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(tq_compute_cols_rows(model));
  // The first sheet is read back as it was; the second holds the change.
  std::ofstream(deck) << deck_text(true);
  EXPECT_FALSE(tq_create_document(dir.file("out.pdf").c_str(), model));
  tq_free_main(model);
  ylog_reset(YLOG_WARN);
  std::string lines;
  for (const std::string &line : captured()) lines += line;
  EXPECT_TRUE(has(lines, "[ERR] ydom_node_load: File '" + deck +
                             "' changed while it was in use: the content of element 'card' [line 35] is no "
                             "longer there."))
      << lines;
  EXPECT_TRUE(has(lines, "[ERR] tq_process_deck: Card [line 35] could not be read again. No PDF written."))
      << lines;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"deck.xml"});
}
