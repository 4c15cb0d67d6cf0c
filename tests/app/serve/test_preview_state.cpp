// The preview's state as the page reads it, and the board that keeps the
// last good cards when a render fails.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "serve/card_collector.h"
#include "serve/preview_board.h"
#include "serve/preview_render.h"
#include "serve/preview_state.h"

namespace {

tq_preview_state good_state() {
  tq_preview_state state;
  state.ok = true;
  state.deck = "deck.xml";
  tq_preview_card card;
  card.deck = 1;
  card.index = 2;
  card.front = "1-2-front-00000000000000aa.png";
  card.templates = "frame, title";
  card.data_file = "cards.csv";
  card.data_row = 2;
  card.row = {{"Name", "Goblin \"Ed\""}, {"Cost", "3"}};
  card.messages.push_back({"warning", "Empty circle [line 7].", "deck.xml", 7});
  state.cards.push_back(card);
  state.general.push_back({"warning", "Font not found.", "", 0});
  state.pages = 4;
  state.warnings = 2;
  state.render_ms = 12.5;
  return state;
}

// Parsing the JSON back keeps the test independent of key order and spacing. Some names differ
// from the struct: render_ms becomes "renderMs", and data_file and data_row move into a "data"
// object.
TEST(PreviewState, JsonHoldsEveryFieldThePageReads) {
  nlohmann::json json = nlohmann::json::parse(tq_preview_state_json(good_state()));
  EXPECT_EQ(json["ok"], true);
  EXPECT_EQ(json["deck"], "deck.xml");
  EXPECT_EQ(json["pages"], 4);
  EXPECT_EQ(json["warnings"], 2);
  EXPECT_DOUBLE_EQ(json["renderMs"].get<double>(), 12.5);
  ASSERT_EQ(json["cards"].size(), 1u);
  const nlohmann::json &card = json["cards"][0];
  EXPECT_EQ(card["deck"], 1);
  EXPECT_EQ(card["index"], 2);
  EXPECT_EQ(card["front"], "1-2-front-00000000000000aa.png");
  // good_state() sets no back picture; the key is still written, with an empty text.
  EXPECT_EQ(card["back"], "");
  EXPECT_EQ(card["templates"], "frame, title");
  EXPECT_EQ(card["data"]["file"], "cards.csv");
  EXPECT_EQ(card["data"]["row"], 2);
  // Pairs in an array keep the columns in order, which a JSON object would not promise.
  EXPECT_EQ(card["row"][0][0], "Name");
  EXPECT_EQ(card["row"][0][1], "Goblin \"Ed\"");
  EXPECT_EQ(card["messages"][0]["text"], "Empty circle [line 7].");
  EXPECT_EQ(card["messages"][0]["file"], "deck.xml");
  EXPECT_EQ(card["messages"][0]["line"], 7);
  EXPECT_EQ(json["general"][0]["text"], "Font not found.");
  EXPECT_TRUE(json["errors"].empty());
}

TEST(PreviewState, TextsThatAreNotUtf8StillGiveJson) {
  tq_preview_state state = good_state();
  // In UTF-8 the byte e9 opens a three-byte sequence, and nothing follows it here. It must come
  // out as the replacement character U+FFFD, the bytes ef bf bd, since the JSON library by default
  // throws on such text.
  state.cards[0].row[0].second = "caf\xe9";  // Latin-1
  nlohmann::json json = nlohmann::json::parse(tq_preview_state_json(state));
  EXPECT_EQ(json["cards"][0]["row"][0][1], "caf\xef\xbf\xbd");
}

TEST(PreviewBoard, AFailedRenderKeepsTheLastGoodCardsWithItsErrors) {
  tq_preview_board board;
  // Before the first publish the state is the JSON word null, which a reader can still parse.
  EXPECT_EQ(board.state_json(), "null");
  tq_picture_store pictures;
  pictures["1-2-front-00000000000000aa.png"] = std::make_shared<const std::string>("png bytes");
  board.publish(good_state(), pictures);
  EXPECT_EQ(board.version(), 1u);

  tq_preview_state failed;
  failed.ok = false;
  failed.deck = "deck.xml";
  failed.errors.push_back({"error", "Mismatched tag [line 3].", "deck.xml", 3});
  // The empty picture store must not replace the old one, or the names in the kept cards would
  // lead nowhere.
  board.publish(failed, {});
  // A failed render also raises the version, so whoever waits for a newer one learns of the
  // errors.
  EXPECT_EQ(board.version(), 2u);
  nlohmann::json json = nlohmann::json::parse(board.state_json());
  EXPECT_EQ(json["ok"], false);
  EXPECT_EQ(json["errors"][0]["text"], "Mismatched tag [line 3].");
  ASSERT_EQ(json["cards"].size(), 1u) << "the cards of the render before";
  EXPECT_EQ(json["cards"][0]["front"], "1-2-front-00000000000000aa.png");
  std::shared_ptr<const std::string> png = board.picture("1-2-front-00000000000000aa.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(*png, "png bytes");
  // Same shape but another card number: an unknown name gives a null pointer.
  EXPECT_FALSE(board.picture("1-3-front-00000000000000aa.png"));
}

TEST(PreviewBoard, WaitsEndAtTheNextVersionOrAtClose) {
  tq_preview_board board;
  // The wait returns the current version, so a result equal to the one passed in means nothing new
  // arrived.
  EXPECT_EQ(board.wait_after(0, std::chrono::milliseconds(1)), 0u) << "nothing published: the wait times out";
  board.publish(good_state(), {});
  EXPECT_EQ(board.wait_after(0, std::chrono::hours(1)), 1u) << "a newer version ends the wait at once";
  board.close();
  EXPECT_TRUE(board.closed());
  // Version 1 is already known to this caller, so only the close can end the wait before the hour
  // is over.
  EXPECT_EQ(board.wait_after(1, std::chrono::hours(1)), 1u) << "closing ends every wait";
  // The empty line at the end is what completes a server-sent event.
  EXPECT_EQ(tq_render_event(7), "event: render\ndata: 7\n\n");
}

TEST(PreviewNames, PictureNamesAndMessageLines) {
  // The hash is padded to 16 lower-case hex digits: abc gets 13 zeros in front, while ~0ULL fills
  // all 16 places.
  EXPECT_EQ(tq_face_picture_name(1, 12, false, 0xabcULL), "1-12-front-0000000000000abc.png");
  EXPECT_EQ(tq_face_picture_name(3, 1, true, ~0ULL), "3-1-back-ffffffffffffffff.png");
  EXPECT_EQ(tq_message_line("Empty box declaration [line 12]."), 12);
  // 0 means that the message names no line.
  EXPECT_EQ(tq_message_line("Font 'x' not found."), 0);
}

TEST(PreviewNames, MessagePlacesNameTheMainDeckOrTheInclude) {
  struct Case {
    const char *text;
    std::string file;
    int line;
  } cases[] = {
      {"Empty box declaration [line 12].", "deck.xml", 12},
      {"Empty box declaration [parts/templates.xml:22].", "parts/templates.xml", 22},
      {"No image 'x' (cards.csv row 7, column Art) [t.xml:3].", "t.xml", 3},
      {"Font 'x' not found.", "", 0},
      {"Odd [a:b] text [c:] and [:4]", "", 0},
  };
  for (const Case &c : cases) {
    auto [file, line] = tq_message_place(c.text, "deck.xml");
    EXPECT_EQ(file, c.file) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
  }
}

}  // namespace
