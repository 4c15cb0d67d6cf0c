// Columns and rows of each deck, and the decks that cannot be printed.
#include "conf_support.h"
#include "model/cols_rows.h"

TEST_F(ConfTest, CountsFittingCardsAndDropsUnusableDecks) {
  tq_main *model = read("cols_rows.xml");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(tq_compute_cols_rows(model));
  ASSERT_EQ(model->decks.size(), 4u);
  struct {
    int line;
    int32_t columns;
    int32_t rows;
  } expected[] = {{2, 2, 3}, {3, 2, 2}, {6, 1, 1}, {7, 46340, 3}};
  for (uint32_t i = 0; i < 4; ++i) {
    const tq_deck *deck = deck_at(model, i);
    EXPECT_EQ(deck->place.line, expected[i].line);
    EXPECT_EQ(deck->columns, expected[i].columns) << "deck " << i;
    EXPECT_EQ(deck->rows, expected[i].rows) << "deck " << i;
  }
  EXPECT_EQ(logged("WARN", "No card in deck [line 4]. Deck skipped."), 1);
  EXPECT_EQ(logged("WARN", "Cards bigger than paper size [line 5]. Deck skipped."), 1);
}

TEST_F(ConfTest, NoUsableDeckIsAFailure) {
  tq_main *model = read("cols_rows_none.xml");
  ASSERT_NE(model, nullptr);
  // Failure comes with an emptied vector: the warning names the dropped deck, the error the end of
  // the run.
  EXPECT_FALSE(tq_compute_cols_rows(model));
  EXPECT_EQ(model->decks.size(), 0u);
  EXPECT_EQ(logged("WARN", "Cards bigger than paper size [line 2]. Deck skipped."), 1);
  EXPECT_EQ(logged("ERR", "No usable deck. Abort."), 1);
}
