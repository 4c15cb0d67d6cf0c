// The faces of the cards as they are drawn into the cards' PDF, one page
// each, with the file name each picture gets from the name pattern.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/model.h"

struct tq_card_face {
  int deck;              // from 1
  int64_t card;          // from 1 within its deck
  bool back;             // the back of the card, else its front
  int page;              // its page in the cards' PDF, from 0
  double width, height;  // its page, in points
  double bleed;          // around the card on its page, in points
  std::string name;      // the picture's file name without ".png", unique
};

// The name pattern used when none is given: "1-1-front", "1-1-back", ...
inline constexpr const char kDefaultPictureName[] = "$DECK_INDEX-$CARD_INDEX-$FACE";

// Gathers the faces while the cards' PDF is drawn, through the model's
// progress listener.
class tq_face_collector {
 public:
  explicit tq_face_collector(const char *pattern) : pattern_(pattern ? pattern : kDefaultPictureName) {}
  // Hooks the collector into `listener`, which the model must hold while
  // the document is drawn.
  void listen(tq_progress_listener *listener);
  std::vector<tq_card_face> &faces() { return faces_; }
  // Logs what naming found, once the drawing is over: each name used twice
  // and each variable no card has.
  void report() const;

 private:
  static void face_drawn(tq_main *main, const tq_deck *deck, int64_t card, bool back, void *context);
  std::string unique(const std::string &name);

  std::string pattern_;
  std::vector<tq_card_face> faces_;
  std::unordered_map<std::string, int> uses_;
  std::set<std::string> unknown_;                             // variables named by the pattern and missing
  std::vector<std::pair<std::string, std::string>> renamed_;  // a name used twice and the one given instead
  const tq_deck *deck_ = nullptr;
  int deck_index_ = 0;
};

// `pattern` with each "$NAME" or "${NAME}" replaced by the text of that
// variable or data column: DECK_INDEX, CARD_INDEX (the card's number on both
// faces) and FACE ("front" or "back") are the face's own. A pattern without
// $FACE gets "-back" on backs. Names that no card has are added to `unknown`
// and left as written. The result is a safe file name.
std::string tq_picture_name(const tq_main *main, std::string_view pattern, int deck, int64_t card, bool back,
                            std::set<std::string> *unknown);

// `name` with every character unsafe in a file name (path separators,
// characters Windows refuses, control characters) replaced by "_", and a
// leading dot too, so that no name hides or climbs out of its folder.
std::string tq_safe_file_name(std::string_view name);
