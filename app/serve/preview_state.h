// What the preview shows after a render: every card with its pictures,
// origin and messages, the messages no card owns, and the summary. The
// server hands one state and its pictures out as a whole; a render makes a
// new one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A WARN or ERR line as the page shows it: its level ("warning" or
// "error"), its text, and the file and line it names (line 0 when none).
struct tq_preview_message {
  std::string level;
  std::string text;
  std::string file;
  int line = 0;
};

struct tq_preview_card {
  int deck = 0;       // from 1
  int64_t index = 0;  // from 1 within its deck
  std::string front;  // the picture names; `back` empty when the card has none
  std::string back;
  std::string templates;      // the card's `template` list as written
  std::string back_template;  // its `back` template, as written
  std::string data_file;      // for a card made from a data row: the file and the row
  int data_row = 0;
  std::vector<std::pair<std::string, std::string>> row;  // column and value, in column order
  std::vector<tq_preview_message> messages;
};

struct tq_preview_state {
  uint64_t version = 0;  // one more for each render
  bool ok = false;       // the last render drew the cards; else `errors` say why and `cards` are older
  std::string deck;      // the deck file
  std::vector<tq_preview_message> errors;   // of the last render, when it failed
  std::vector<tq_preview_message> general;  // messages of the last good render that no card owns
  std::vector<tq_preview_card> cards;
  int64_t pages = 0;           // pages of the PDF written beside the preview
  unsigned long warnings = 0;  // of the last good render
  double render_ms = 0;        // the whole render: PDF, cards' PDF and pictures
};

// PNG bytes by picture name, shared between the states that show them.
using tq_picture_store = std::map<std::string, std::shared_ptr<const std::string>>;

// The state as the page reads it (state.json).
std::string tq_preview_state_json(const tq_preview_state &state);
