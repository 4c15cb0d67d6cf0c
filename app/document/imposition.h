// Imposition: the pages of one deck, with page boxes, band and cut marks, and
// every card drawn at the place its deck's layout gives it.
#pragma once

#include "page_marks.h"

// The sheets the deck's cards fill, drawn or not.
int64_t tq_deck_sheet_count(const tq_deck *deck);
// A proof of chosen cards (--cards) leaves out the sheets that hold none of
// them; true for a sheet that is drawn.
bool tq_sheet_is_drawn(const tq_main *main, const tq_deck *deck, int64_t sheet);
// The pages tq_process_deck writes for the deck: those of the sheets that
// hold a selected card, one or two per sheet; 0 for a deck it skips.
int64_t tq_deck_page_count(const tq_main *main, const tq_deck *deck);
// Draws the deck's sheets: for each, front and back page in the order that
// `back_reverse` asks. The content of a sheet's cards is read back from the
// deck's file before its first page and released after its last. A deck
// without columns or rows is skipped with a warning. False when a card
// cannot be read back, which ends the document.
bool tq_process_deck(tq_main *main, tq_deck *deck);
// The front page of sheet `sheet` (from 0) holding up to `per_page` cards.
void tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// The back page of that sheet; nothing when the deck has no back pages.
void tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// Begins a page of the deck's page size whose four boxes are the whole page;
// a page of one card has the card as its trim box.
void tq_begin_page(tq_main *main, const tq_deck *deck);
// With `hidden_card_template` set: a last page, the size of a page of the
// first deck with places, holding that template drawn alone as a card at the
// first place, with the deck's variables; `hidden_card_page` says which.
void tq_process_hidden_card(tq_main *main);
// Turns the page half a turn about its centre: (x, y) is drawn at (W-x, H-y).
// Applying it twice restores the frame.
void tq_back_transform(tq_main *main, const tq_deck *deck);
