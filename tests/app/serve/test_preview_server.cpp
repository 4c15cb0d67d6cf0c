// The preview's server in the process: what it serves with and without its
// token, the state of a real render, and renders after an edit and after a
// break in the deck.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "model/model.h"
#include "pdf_probe.h"
#include "reader/reader.h"
#include "serve/serve.h"

namespace {

// Runs a real preview server in the test process and talks to it over HTTP on the loopback
// address. The fixture writes a deck and its CSV file, starts the server and splits its URL into a
// port and a token path. Tests then render, read state.json and follow the picture names in it
// back to the server. To test a change they overwrite a file and render again, and the version in
// the state counts those renders. The stream in write_text is a temporary, so the file is closed
// before the next statement runs.
void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Three cards from a CSV; the second draws an empty circle, an error that
// does not stop the card.
const char kDeck[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<brunhaven:tavro-quenel>
  <unit base="mm"/>
  <fonts default="Helvetica"/>
  <deck>
    <paper type="a4"/>
    <cardsize width="40" height="50"/>
    <cards data="cards.csv" template="frame"/>
  </deck>
  <templates>
    <template id="frame">
      <box x="1" y="1" width="38" height="48" line-width="1" line-color="#336699" fill-color="#eef3f8"/>
      <text x="3" y="20" width="34" height="10" size="9" font="Helvetica" color="#000000"><value>$Name</value></text>
      <circle when="$Cost == 2"/>
    </template>
  </templates>
</brunhaven:tavro-quenel>
)";

// Cost is 2 in Bee's row alone, so the template's circle is drawn for the second card and not for
// the others.
const char kCards[] = "Name,Cost\nAnt,1\nBee,2\nCat,3\n";

class PreviewServer : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body, so no test runs with a
  // half-parsed URL.
  void SetUp() override {
    write_text(dir_.file("deck.xml"), kDeck);
    write_text(dir_.file("cards.csv"), kCards);
    ASSERT_TRUE(server_.start(tq_serve_options{}, dir_.file("deck.xml")));
    // "http://127.0.0.1:PORT/t/<32 hex digits>/"
    const std::string &url = server_.url();
    const std::string prefix = "http://127.0.0.1:";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    size_t slash = url.find('/', prefix.size());
    ASSERT_NE(slash, std::string::npos) << url;
    port_ = std::stoi(url.substr(prefix.size(), slash - prefix.size()));
    base_ = url.substr(slash);
    // 3 characters for "/t/", 32 for the token and 1 for the closing slash.
    ASSERT_EQ(base_.size(), 3u + 32 + 1) << url;
    EXPECT_EQ(base_.substr(0, 3), "/t/");
    // The search starts behind "/t/", so the first character that is not a hex digit must be the
    // closing slash at index 35.
    EXPECT_EQ(base_.find_first_not_of("0123456789abcdef", 3), base_.size() - 1) << url;
  }

  // Tests read the state as soon as this returns, so the server has to finish and publish the
  // render before then. The lambda borrows both local strings by reference and relies on the same
  // condition.
  void render() {
    // The data file is found through the deck's folder as include path.
    const std::string deck = dir_.file("deck.xml");
    const std::string folder = dir_.path();
    server_.render([&deck, &folder] { return tq_init(deck.c_str(), folder.c_str()); }, 1, 0);
  }

  // Each request gets its own client, so no connection is carried over. A transport failure gives
  // an empty result, which callers must test before using the arrow.
  httplib::Result get(const std::string &path) {
    httplib::Client client("127.0.0.1", port_);
    return client.Get(path.c_str());
  }

  // ASSERT macros need a void function, so a failed request is recorded with EXPECT and JSON null
  // is returned. A body that is not JSON makes parse throw.
  nlohmann::json state() {
    httplib::Result result = get(base_ + "state.json");
    EXPECT_TRUE(result);
    if (!result) return nullptr;
    EXPECT_EQ(result->status, 200);
    return nlohmann::json::parse(result->body);
  }

  // Declared before the server so that it is destroyed after it: the folder outlives the server
  // that reads from it.
  probe::temp_dir dir_;
  tq_preview_server server_;
  int port_ = 0;
  std::string base_;
};

TEST_F(PreviewServer, ServesOnlyWithItsToken) {
  render();
  // Right length and right alphabet, so it is refused for its value and not for its shape.
  const std::string wrong = "/t/" + std::string(32, '0') + "/";
  struct check {
    std::string path;
    int status;
  };
  const check checks[] = {
      {base_, 200},
      {base_ + "app.js", 200},
      {base_ + "style.css", 200},
      {base_ + "state.json", 200},
      {"/", 403},
      {"/state.json", 403},
      {wrong, 403},
      {wrong + "state.json", 403},
      {base_ + "nothing.js", 404},
      {base_ + "../deck.xml", 404},
      {base_ + "%2e%2e/%2e%2e/etc/passwd", 404},
      {base_ + "card/1-1-front-0000000000000000.png", 404},  // a name no render made
      {base_ + std::string(300, 'a'), 414},
      {"/" + std::string(10000, 'a'), 414},
  };
  for (const check &c : checks) {
    httplib::Result result = get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path.substr(0, 80);
    if (c.status != 200) {
      // A refusal must not carry the preview page in its body.
      EXPECT_EQ(result->body.find("<html"), std::string::npos);
    }
  }
  httplib::Result page = get(base_);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  // The script's address is relative and the page's path ends in a slash, so the browser asks for
  // it under the token too.
  EXPECT_NE(page->body.find("<script src=\"app.js\">"), std::string::npos);
  httplib::Client client("127.0.0.1", port_);
  // The path is valid and carries the token, so the 405 is about the method alone.
  httplib::Result posted = client.Post((base_ + "state.json").c_str(), "x", "text/plain");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 405);
}

TEST_F(PreviewServer, StateNamesEachCardWithItsRowTemplatesAndWarnings) {
  render();
  nlohmann::json json = state();
  ASSERT_TRUE(json.is_object());
  EXPECT_EQ(json["ok"], true);
  EXPECT_EQ(json["version"], 1);
  ASSERT_EQ(json["cards"].size(), 3u);
  const char *names[] = {"Ant", "Bee", "Cat"};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json &card = json["cards"][i];
    EXPECT_EQ(card["deck"], 1);
    EXPECT_EQ(card["index"], i + 1);
    EXPECT_EQ(card["templates"], "frame");
    // A row is a list of name and value pairs, so [0][1] is the value in the first column. Decks,
    // cards and data rows count from 1, and the CSV header is not counted.
    EXPECT_EQ(card["row"][0][1], names[i]);
    EXPECT_EQ(card["data"]["row"], i + 1);
    EXPECT_EQ(card["back"], "");
    // Only the second card warns, with the deck's file and line.
    ASSERT_EQ(card["messages"].size(), i == 1 ? 1u : 0u) << card.dump();
    httplib::Result png = get(base_ + "card/" + card["front"].get<std::string>());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
    // The PNG signature holds no zero byte, so comparing with a C string covers all eight bytes.
    EXPECT_EQ(png->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  const nlohmann::json &warning = json["cards"][1]["messages"][0];
  EXPECT_EQ(warning["level"], "error");
  EXPECT_EQ(warning["text"], "Empty circle declaration [line 14].");
  EXPECT_EQ(warning["file"], dir_.file("deck.xml"));
  EXPECT_EQ(warning["line"], 14) << warning.dump();
  EXPECT_TRUE(json["general"].empty()) << json["general"].dump();
  // The count includes a message of level "error", as that is the sole message here.
  EXPECT_EQ(json["warnings"], 1);
}

TEST_F(PreviewServer, AnEditChangesOnlyTheEditedCardsPicture) {
  render();
  nlohmann::json before = state();
  write_text(dir_.file("cards.csv"), "Name,Cost\nAnt,1\nBees,2\nCat,3\n");
  render();
  nlohmann::json after = state();
  ASSERT_EQ(after["cards"].size(), 3u);
  EXPECT_EQ(after["version"], 2);
  // Names stand in for pictures: an unchanged card keeps its name across renders, while a changed
  // picture gets a new one.
  EXPECT_EQ(after["cards"][0]["front"], before["cards"][0]["front"]);
  EXPECT_NE(after["cards"][1]["front"], before["cards"][1]["front"]);
  EXPECT_EQ(after["cards"][2]["front"], before["cards"][2]["front"]);
  httplib::Result png = get(base_ + "card/" + after["cards"][1]["front"].get<std::string>());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
}

TEST_F(PreviewServer, ABrokenDeckShowsItsErrorAndKeepsTheCards) {
  render();
  nlohmann::json before = state();
  // The first 200 characters end before the deck and the root element are closed, so the XML is
  // not well formed.
  write_text(dir_.file("deck.xml"), std::string(kDeck).substr(0, 200));
  render();
  nlohmann::json broken = state();
  EXPECT_EQ(broken["ok"], false);
  ASSERT_FALSE(broken["errors"].empty());
  // The whole array is compared, so rows and messages must survive the failed render as well as
  // picture names.
  EXPECT_EQ(broken["cards"], before["cards"]);
  httplib::Result png = get(base_ + "card/" + before["cards"][0]["front"].get<std::string>());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200) << "the old pictures are still served";
}

}  // namespace
