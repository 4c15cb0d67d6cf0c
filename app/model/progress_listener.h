// Following a document as it is drawn: where it is (the page and the card
// out of the totals) and whom to tell. The run chooses the listener and the
// document only counts; the record lives in the model so that neither needs
// the other.
#pragma once

#include <cstdint>

struct tq_deck;
struct tq_main;

struct tq_progress_position {
  int64_t page;   // the page being drawn, from 1; 0 before the first
  int64_t pages;  // the pages of the whole document
  int64_t card;   // the card being drawn, from 1, counted over every deck drawn
  int64_t cards;  // the cards of every deck drawn
  // Once the document is drawn, the pictures rendered from it (--png,
  // --tts, --sheet): the one being rendered, from 1, out of those asked for
  // so far. 0 while the document is drawn.
  int64_t picture;
  int64_t pictures;
};

struct tq_progress_listener {
  // Called whenever a page begins or a card is about to be drawn; null for
  // none. Called often: a listener that shows something limits itself.
  void (*update)(const tq_progress_position &position, void *context);
  void *context;
  // Kept by the document as it draws: the latest position, and the deck of
  // the last card with the cards of the decks drawn before it.
  tq_progress_position position;
  const tq_deck *deck;
  int64_t cards_before;
  // Called once a face of a card has been drawn, while its page, its
  // variables and its data row are still in force: `card` counts from 0
  // within `deck`. Null for none; pictures of the cards name their files here.
  void (*face_drawn)(tq_main *main, const tq_deck *deck, int64_t card, bool back, void *context);
  void *face_context;
};
