// The print-shop check: what a print service's own preflight would reject,
// gathered while the document is drawn and reported in one block after it.
// The run makes the record only when it checks something (--preflight, or a
// deck of one card per page); without it nothing is gathered or said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deck_layout.h"

struct tq_deck;
struct tq_main;

// The resolution a print service expects of raster images when the run sets
// no `min-dpi` of its own.
inline constexpr double kTqPrintDpi = 300;

// A card face as it lies in the written PDF: its page (from 0) and its trim
// box there, in points.
struct tq_preflight_face {
  int deck;      // from 1
  int64_t card;  // from 1 within its deck
  bool back;
  int page;
  double page_height;
  tq_box trim;
  double bleed;
  bool turned;  // drawn half a turn round on its page: its sides swap
};

// One finding about a face and how many faces of the same deck and side had
// the same one (texts and edges are found on every card a template draws).
struct tq_preflight_finding {
  std::string what;  // a text's start, an image's file, the edges without art
  int deck;
  int64_t card;
  bool back;
  double measure;  // a text's distance to the trim in mm, an image's dpi
  double limit;    // the safe distance in mm, the dpi expected
  int64_t others = 0;
  int64_t last_card = 0;  // the last card counted
};

struct tq_preflight {
  bool every_deck = false;  // --preflight: sheet decks are checked too
  std::vector<std::string> unembedded_fonts;
  std::vector<tq_preflight_finding> low_images, close_texts, short_art;
  std::vector<tq_preflight_face> faces;  // of checked decks with a bleed, for the edge scan
  bool edges_unchecked = false;          // the PDF could not be rendered (encrypted)
  // The face being drawn; `current` is false outside the faces of checked decks.
  int pages = 0;
  bool current = false;
  tq_preflight_face face{};
  const tq_deck *deck = nullptr;
};

// Starts the check on `main` when `asked` or one of its decks is laid out
// one card per page; otherwise leaves the model without one.
void tq_preflight_start(tq_main *main, bool asked);

// The imposition's notes: a page begins; the face of card `index` (from 0)
// of `deck` is about to be drawn on `side`, with its trim box `trim` on the page.
void tq_preflight_page(tq_main *main);
void tq_preflight_face_begins(tq_main *main, const tq_deck *deck, int64_t index, const tq_layout_side &side,
                              const tq_box &trim);

// The check of the face being drawn, or null when it is not checked.
tq_preflight *tq_preflight_checking(tq_main *main);

// Notes a finding about `face`, merged with the same finding on an earlier
// face of the same deck and side.
void tq_preflight_note(std::vector<tq_preflight_finding> *list, const tq_preflight_face &face,
                       const std::string &what, double measure, double limit);

// The safe distance of the face's deck in points (`<cardsize safe>`, 3 mm
// by default).
double tq_preflight_safe_distance(const tq_preflight &check);

// Logs the block: a heading and one WARN per finding, or one INFO line
// when nothing was found. Returns the number of findings.
int64_t tq_preflight_report(const tq_main *main);
