// Gathers, while the cards' PDF is drawn one card per page, what the preview
// shows of each card: its origin (deck, index, data row, templates), the
// digest of each face's page, and the WARN and ERR lines logged while it was
// drawn. Lines logged outside a card (reading the deck, loading fonts) are
// kept apart.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "preview_state.h"

// A face drawn: its card (an index into cards()), its page in the cards' PDF
// (from 0), the page's size and bleed in points, and the digest of what was
// drawn on it.
struct tq_collected_face {
  size_t card;
  bool back;
  int page;
  double width, height, bleed;
  uint64_t digest;
};

class tq_card_collector {
 public:
  // Starts observing the log; `deck_file` is the file that messages with a
  // "[line N]" are about.
  explicit tq_card_collector(std::string deck_file);
  // Stops observing the log.
  ~tq_card_collector();
  tq_card_collector(const tq_card_collector &) = delete;
  tq_card_collector &operator=(const tq_card_collector &) = delete;

  // Hooks the collector into `listener`, which the model must hold while
  // the document is drawn.
  void listen(tq_progress_listener *listener);

  // Ends the drawing: lines logged since the last face belong to no card.
  void finish();

  std::vector<tq_preview_card> &cards() { return cards_; }
  const std::vector<tq_collected_face> &faces() const { return faces_; }
  // Messages logged outside any card, and the ERR lines among all of them.
  const std::vector<tq_preview_message> &general() const { return general_; }
  const std::vector<tq_preview_message> &errors() const { return errors_; }
  // The WARN and ERR lines, as the watch's line counts them.
  unsigned long warnings() const { return warnings_; }

 private:
  static void position_changed(const tq_progress_position &position, void *context);
  static void face_drawn(tq_main *main, const tq_deck *deck, int64_t card, bool back, void *context);
  static void logged(unsigned level, const char *module, const char *text, void *context);
  // The entry of card `card` (from 0) of `deck`, made at its first face.
  size_t card_entry(tq_main *main, const tq_deck *deck, int64_t card);

  std::string deck_file_;
  tq_progress_listener *listener_ = nullptr;
  std::vector<tq_preview_card> cards_;
  std::vector<tq_collected_face> faces_;
  std::vector<tq_preview_message> general_, errors_;
  unsigned long warnings_ = 0;
  // The card being drawn, whose messages these are, while one is; the
  // render workers may log too, hence the lock.
  std::mutex lock_;
  bool drawing_ = false;
  const tq_deck *last_deck_ = nullptr;
  int last_deck_index_ = 0;
  int64_t last_card_ = -1;
  size_t last_entry_ = 0;
  std::vector<tq_preview_message> pending_;  // messages of the card being drawn, before its entry exists
};

// The line a message names with "[line N]", or 0.
int tq_message_line(const char *text);
// The file and line a message names: "[line N]" is line N of `deck_file`,
// "[templates.xml:N]" line N of that included file; line 0 and no file
// when it names none.
std::pair<std::string, int> tq_message_place(const char *text, const std::string &deck_file);
