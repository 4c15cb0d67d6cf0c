// Where everything of a deck lands on its pages, worked out once per deck:
// the page, the margins, card and gap sizes and the bleed in points, the part
// of the page that holds one side's cards, how front and back pages (or the
// two halves of a fold page) are drawn, and from these the place of every
// card. Imposition, marks and the fold line read it; nothing converts a
// deck's lengths to points again.
#pragma once

#include <cstdint>

#include "measure.h"

struct tq_deck;
struct tq_main;

struct tq_point {
  double x, y;
};

// A rectangle on a page: its lower-left corner and its size, in points.
struct tq_box {
  double x, y, width, height;
};

// A deck's lengths, each in the unit it was given in.
struct tq_deck_lengths {
  tq_measure paper_width, paper_height;
  tq_measure margin_width, margin_height;
  tq_measure card_width, card_height;
  tq_measure space_width, space_height;
  tq_measure bleed;
};

// The part of a page that holds the cards of one side, in points: the whole
// page, or in the fold layout the half beyond the fold.
struct tq_sheet {
  double width, height;                // W, H
  double margin_width, margin_height;  // MW, MH
  double card_width, card_height;      // CW, CH
  double space_width, space_height;    // SW, SH
};

// How the card places of a side are mirrored: not (fronts), columns (backs
// of a duplex sheet before any half turn, and of a fold sheet folded left to
// right) or rows (backs of a fold sheet folded top to bottom).
enum tq_mirror { TQ_MIRROR_NONE, TQ_MIRROR_COLUMNS, TQ_MIRROR_ROWS };

// The cards of one side and how they are drawn on their page: the side's
// frame starts at `origin`; within the page the whole content is first
// moved by `offset`, then, with `half_turn`, turned half a turn about the
// page's centre, so that (x, y) lands at (W - x, H - y). With `turn_cards`
// each card alone is turned half a turn about the centre of its place.
struct tq_layout_side {
  bool back;
  tq_mirror mirror;
  tq_point origin;  // (0, 0) but for the halves of a fold page
  bool half_turn;   // backs of sheets turned over top to bottom
  tq_point offset;  // the back offset of a duplex back page
  bool turn_cards;  // backs of a sheet folded top to bottom
};

// The cut marks' lengths in points, each meaningful only where the deck's
// `tq_marks` sets it.
struct tq_mark_lengths {
  double length, distance, width;
};

struct tq_deck_layout {
  // The lengths as laid out, in their own units: what the deck's expressions
  // see as $PAGE, $CARD, $MARGIN, $SPACE and $CARD_BLEED. A page of one card
  // and the room made for the bleed change them from what the deck says.
  tq_deck_lengths lengths;
  double page_width, page_height;  // the PDF page
  tq_sheet sheet;                  // where one side's cards lie
  double bleed;                    // art beyond the trim line on every side
  bool per_card;                   // the page is one card and its bleed
  // Front and back on one page, on the two halves of `sheet`'s size either
  // side of the fold line, which runs across the paper's longer side.
  bool fold;
  tq_point fold_from, fold_to;
  bool back_pages;  // each front page has a back page (never with `fold`)
  tq_layout_side front, back;
  tq_mark_lengths marks;
  // With a cutting machine's registration marks, the strips along the left
  // and right, and the bottom and top, edges of the page that hold nothing
  // but the marks: the margins are at least these plus the bleed.
  double clear_width, clear_height;
};

// A cutting machine's registration marks, in points: Silhouette's square and
// L-shaped corner marks `length` long and `thickness` thick, `inset` inside
// the paper's edges; Cricut's frame of `thickness` round its largest printable
// area of `area_width` by `area_height` (turned with the paper), centred.
struct tq_registration {
  const char *machine;  // as messages name it
  double inset, length, thickness;
  double area_width, area_height;
  double gap;  // the least gap between cards the machine cuts cleanly
};

// The registration marks of a mark style; null for a style without them.
const tq_registration *tq_registration_of(int32_t style);

// The machine's printable area on a page of the given size, when it has one
// (Cricut), else the page inside the inset of the marks (Silhouette).
tq_box tq_registration_area(const tq_registration &registration, double page_width, double page_height);

// Lays `deck` out on its paper as the deck and `main` (back side, back
// offset, default unit) say: fills `deck->layout`, `columns` and `rows`. A
// page of one card becomes the card and its bleed; otherwise the gaps and
// margins are raised, with an INFO line, to hold the bleed.
void tq_lay_out_deck(const tq_main *main, tq_deck *deck);

// Lower-left corner of the place of the `index`-th card of a sheet (counted
// left to right, top to bottom) in the frame of `side`: where imposition
// draws it.
tq_point tq_card_place(const tq_deck *deck, const tq_layout_side &side, int index);

// The trim rectangle of the `index`-th card of a sheet on the page of `side`,
// in page coordinates: its place moved, turned and offset as the side is
// drawn. Grow it by `layout.bleed` on every side for the card's art.
tq_box tq_card_box_on_page(const tq_deck *deck, const tq_layout_side &side, int index);
