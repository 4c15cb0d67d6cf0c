// The variables that the document publishes while drawing, as a card writes
// them: deck index and count, card count, the paper, card, margin and gap
// sizes under their three names each, and a variable carried from card to
// card and deck to deck. Read back with pdftotext.
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

std::string page_text(const std::string &pdf, int page) {
  std::string text;
  for (const probe::word_box &word : probe::words_of(pdf, page))
    text += (text.empty() ? "" : " ") + word.text;
  return text;
}

struct deck_case {
  int page;
  const char *written;
};

// drawn_vars.xml: an a4 deck of three 60 by 80 mm cards with margins of 12
// by 14 mm and gaps of 3 by 4 mm, a deck without cards that is skipped, and
// an a5 deck of two 63 by 88 mm cards with 10 mm margins and no gaps.
const deck_case kDecks[] = {
    {1, "D1 T2 N3 3 3 P210x297 210x297 210x297 C60x80 60x80 60x80 M12x14 12x14 12x14 S3x4 3x4 3x4 K40"},
    {2, "D2 T2 N2 2 2 P148x210 148x210 148x210 C63x88 63x88 63x88 M10x10 10x10 10x10 S0x0 0x0 0x0 K41"},
};

TEST(DrawingVariables, EachDeckSeesItsOwnValuesAndEarlierVariables) {
  probe::temp_dir dir;
  std::string pdf = dir.file("out.pdf");
  probe::command_result result = probe::run_deck("drawn_vars.xml", pdf);
  ASSERT_EQ(result.status, 0) << result.output;
  // The deck without cards is the only warning: every variable was found.
  EXPECT_NE(result.output.find("No card in deck [line 22]. Deck skipped."), std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("[WARN]"), result.output.rfind("[WARN]")) << result.output;
  ASSERT_EQ(probe::page_count(pdf), 2);
  for (const deck_case &deck : kDecks)
    EXPECT_EQ(page_text(pdf, deck.page), deck.written) << "page " << deck.page;
}

}  // namespace
