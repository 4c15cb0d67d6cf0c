// Imposition: the pages of one deck, with page boxes, band and cut marks, and
// the place of every card on the front and back pages.
#pragma once

#include "page_marks.h"
#include "sheet.h"

// The pages tq_process_deck writes for the deck: those of the sheets that
// hold a selected card, one or two per sheet; 0 for a deck it skips.
int64_t tq_deck_page_count(const tq_main *main, const tq_deck *deck);
// Draws the deck's sheets: for each, front and back page in the order that
// `back_reverse` asks. The content of a sheet's cards is read back from the
// deck's file before its first page and released after its last. 1, -7 when
// the deck has no columns or rows, 0 when a card cannot be read back.
int tq_process_deck(tq_main *main, tq_deck *deck);
// The front page of sheet `sheet` (from 0) holding up to `per_page` cards.
int tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// The back page of that sheet; nothing when back pages are off.
int tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet, int per_page);
// Begins a page of the deck's paper size whose four boxes are the whole page.
int tq_begin_page(tq_main *main, tq_deck *deck);
// Turns the page half a turn about its centre: (x, y) is drawn at (W-x, H-y).
// Applying it twice restores the frame.
int tq_back_transform(tq_main *main, tq_deck *deck);
