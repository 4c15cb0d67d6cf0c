// The pages of a deck and the place of each card on them.
#include "imposition.h"

#include <cstdint>
#include <string>

#include "data/data.h"
#include "document.h"
#include "document_messages.h"
#include "draw/draw.h"
#include "pdflib.h"
#include "progress.h"

#define YLOG_MODULE_NAME "document"

namespace {

tq_measure in_points(double value) {
  return tq_measure{TQ_POINT, value};
}

int card_count(const tq_deck *deck) {
  return static_cast<int>(deck->cards.size());
}

// A band that cannot be painted (a malformed colour, a gradient whose stops
// do not evaluate) gives no band; say so once per deck rather than once per
// page, and drop it so that its pages neither try nor warn again.
void drop_unpaintable_bands(tq_main *main, tq_deck *deck) {
  bool backs = main->back_side != TQ_BACK_NONE;
  for (tq_optional_text *band : {&deck->hidden_odd, &deck->hidden_even}) {
    if (!*band || tq_band_is_paintable(main, (*band)->c_str())) continue;
    if (band == &deck->hidden_odd || backs)
      YLOG_SAY(kOpDrawMarks, kMsgBadBandColour, (*band)->c_str(), tq_location_text(deck->place).c_str());
    band->reset();
  }
}

// The sheets needed for every card of the deck; the column and row counts
// are capped so that their product fits an int.
int64_t sheet_count(const tq_deck *deck) {
  int per_page = deck->columns * deck->rows;
  return (card_count(deck) + static_cast<int64_t>(per_page) - 1) / per_page;
}

// A fold sheet is one page; otherwise a sheet has a front page and, unless
// back pages are off, a back page.
int pages_per_sheet(const tq_deck *deck) {
  return deck->layout.back_pages ? 2 : 1;
}

// Turns what follows half a turn about the centre of the card place at
// `place`: (x, y) is drawn at (2 cx - x, 2 cy - y).
void turn_card_place(PDF *pdf, const tq_sheet &sheet, tq_point place) {
  double cx = place.x + sheet.card_width / 2, cy = place.y + sheet.card_height / 2;
  PDF_translate(pdf, cx, cy);
  PDF_rotate(pdf, 180);
  PDF_translate(pdf, -cx, -cy);
}

// A card at `place`; with a bleed, clipped to its bleed rectangle so that
// neighbours never paint over each other.
void draw_card(tq_main *main, tq_deck *deck, ydom_node_t *card, tq_point place, const tq_layout_side &side) {
  const tq_deck_layout &layout = deck->layout;
  bool back = side.back;
  if (side.turn_cards) {
    PDF_save(main->pdf);
    turn_card_place(main->pdf, layout.sheet, place);
  }
  double bleed = layout.bleed;
  if (bleed > 0) {
    PDF_save(main->pdf);
    PDF_rect(main->pdf, place.x - bleed, place.y - bleed, layout.sheet.card_width + 2 * bleed,
             layout.sheet.card_height + 2 * bleed);
    PDF_clip(main->pdf);
  }
  if (back)
    tq_process_card_back(main, deck, card, in_points(place.x), in_points(place.y));
  else
    tq_process_card(main, deck, card, in_points(place.x), in_points(place.y));
  if (bleed > 0) PDF_restore(main->pdf);
  if (side.turn_cards) PDF_restore(main->pdf);
}

// Card `n` (0-based) of `deck` as warnings of the PDF layer about its text
// name it: "card 3 of deck 1", "back of card 3 of deck 1", with the file and
// row of a card made from a data row.
std::string card_context(tq_main *main, const tq_deck *deck, int64_t n, bool back) {
  const tq_expr_value *deck_index = tq_expr_find_var(main, "DECK_INDEX", sizeof "DECK_INDEX" - 1);
  int deck_number =
      deck_index && deck_index->kind == TQ_EXPR_SCALAR ? static_cast<int>(deck_index->scalar) : 0;
  std::string context = std::string(back ? "back of card " : "card ") + std::to_string(n + 1) + " of deck " +
                        std::to_string(deck_number);
  std::string file;
  int row = 0;
  if (tq_data_card_origin(deck, n, &file, &row)) context += ", file " + file + ", row " + std::to_string(row);
  return context;
}

// The cards of sheet `sheet_index` at their places on one side. The back of
// a card sees CARD_INDEX one below its front.
void draw_cards(tq_main *main, tq_deck *deck, const tq_layout_side &side, int sheet_index, int per_page) {
  int64_t first = static_cast<int64_t>(sheet_index) * per_page;
  for (int i = 0; i < per_page && first + i < card_count(deck); ++i) {
    int64_t n = first + i;
    if (!tq_card_is_selected(main->card_selection.get(), n + 1)) continue;
    tq_progress_card(main, deck, n);
    tq_point place = tq_card_place(deck, side, i);
    tq_expr_set_scalar(main, "CARD_INDEX", static_cast<double>(side.back ? n : n + 1));
    tq_data_enter_card(main, deck, n);
    if (main->preflight) tq_preflight_face_begins(main, deck, n, side, tq_card_box_on_page(deck, side, i));
    PDF_set_parameter(main->pdf, "warningcontext", card_context(main, deck, n, side.back).c_str());
    draw_card(main, deck, static_cast<ydom_node_t *>(deck->cards[n]), place, side);
    PDF_set_parameter(main->pdf, "warningcontext", "");
    tq_progress_face_drawn(main, deck, n, side.back);
  }
}

// Band, marks and cards of one side, in the side's frame; a page of one card
// has neither band nor marks.
void draw_side(tq_main *main, tq_deck *deck, const tq_layout_side &side, int sheet_index, int per_page) {
  bool moved = side.origin.x != 0 || side.origin.y != 0;
  if (moved) {
    PDF_save(main->pdf);
    PDF_translate(main->pdf, side.origin.x, side.origin.y);
  }
  if (!deck->layout.per_card) tq_draw_marks(main, deck, side);
  draw_cards(main, deck, side, sheet_index, per_page);
  if (moved) PDF_restore(main->pdf);
}

// One front or back page of a sheet. A back page for sheets turned top to
// bottom is drawn half a turn round, and the whole back page is then moved by
// the back offset that corrects the printer's duplex misalignment.
void process_page(tq_main *main, tq_deck *deck, const tq_layout_side &side, int sheet_index, int per_page) {
  bool offset = side.offset.x != 0 || side.offset.y != 0;
  tq_begin_page(main, deck);
  if (offset) {
    PDF_save(main->pdf);
    PDF_translate(main->pdf, side.offset.x, side.offset.y);
  }
  if (side.half_turn) tq_back_transform(main, deck);
  if (!side.back && !deck->layout.per_card) tq_draw_registration_marks(main, deck);
  draw_side(main, deck, side, sheet_index, per_page);
  if (side.half_turn) tq_back_transform(main, deck);
  if (offset) PDF_restore(main->pdf);
  PDF_end_page_ext(main->pdf, "");
}

// A fold sheet: fronts on one half, their backs mirrored about the fold on
// the other, and the dashed fold line between them. Folded along the line,
// each back lands behind its front, upright when turned over the fold.
void process_fold_page(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  tq_begin_page(main, deck);
  tq_draw_registration_marks(main, deck);
  draw_side(main, deck, deck->layout.front, sheet_index, per_page);
  draw_side(main, deck, deck->layout.back, sheet_index, per_page);
  tq_draw_fold_line(main, deck->layout);
  PDF_end_page_ext(main->pdf, "");
}

// Reads back the content of the sheet's chosen cards, which stays in the
// deck's file until the sheet is drawn (or releases it, `load` false, once
// all the sheet's pages are done). False when a card cannot be read back.
bool load_sheet_cards(tq_main *main, tq_deck *deck, int sheet_index, int per_page, bool load) {
  int64_t first = static_cast<int64_t>(sheet_index) * per_page;
  for (int64_t n = first; n < first + per_page && n < card_count(deck); ++n) {
    if (!tq_card_is_selected(main->card_selection.get(), n + 1)) continue;
    auto *card = static_cast<ydom_node_t *>(deck->cards[n]);
    if (!load) {
      ydom_node_unload(card);
    } else if (!ydom_node_load(card)) {
      YLOG_SAY(kOpProcessDeck, kMsgCardNotReadAgain, tq_location_text(card).c_str());
      return false;
    }
  }
  return true;
}

// How many cards, sheets and pages the deck makes, for a --verbose run.
void say_deck_sheets(const tq_deck *deck, int per_page, int64_t sheets) {
  long long cards = card_count(deck);
  if (deck->layout.back_pages)
    YLOG_SAY(kOpProcessDeck, kMsgDeckSheetsWithBacks, cards, per_page, static_cast<long long>(sheets),
             static_cast<long long>(2 * sheets));
  else
    YLOG_SAY(kOpProcessDeck, kMsgDeckSheets, cards, per_page, static_cast<long long>(sheets));
}

// Begins a page of the deck's page size, uncounted by the progress.
void begin_uncounted_page(tq_main *main, const tq_deck *deck) {
  const tq_deck_layout &layout = deck->layout;
  double width = layout.page_width, height = layout.page_height;
  pdf_optlist options;
  for (const char *box : {"artbox", "bleedbox", "cropbox"}) options.numbers(box, {0, 0, width, height});
  // A page of one card is the card and its bleed; its trim box is the card.
  double trim = layout.per_card ? layout.bleed : 0;
  options.numbers("trimbox", {trim, trim, width - trim, height - trim});
  PDF_begin_page_ext(main->pdf, width, height, options.c_str());
}

// The first deck that has places for cards.
tq_deck *first_deck_with_places(tq_main *main) {
  for (const std::unique_ptr<tq_deck> &deck : main->decks)
    if (deck->columns > 0 && deck->rows > 0) return deck.get();
  return nullptr;
}

}  // namespace

bool tq_sheet_is_drawn(const tq_main *main, const tq_deck *deck, int64_t sheet) {
  int per_page = deck->columns * deck->rows;
  int64_t first = sheet * per_page + 1;
  return tq_cards_are_selected(main->card_selection.get(), first, first + per_page - 1);
}

int64_t tq_deck_sheet_count(const tq_deck *deck) {
  return sheet_count(deck);
}

void tq_begin_page(tq_main *main, const tq_deck *deck) {
  begin_uncounted_page(main, deck);
  tq_progress_page(main);
  tq_preflight_page(main);
}

void tq_process_hidden_card(tq_main *main) {
  tq_deck *deck = first_deck_with_places(main);
  if (main->hidden_card_template.empty() || !deck) return;
  // Pages begun so far, counted by the progress: the new page's index.
  main->hidden_card_page = main->progress ? main->progress->position.page : -1;
  tq_set_deck_variables(main, deck, 1);
  tq_expr_set_scalar(main, "CARD_INDEX", 0);
  begin_uncounted_page(main, deck);
  const tq_point place = tq_card_place(deck, deck->layout.front, 0);
  uint32_t next = 0;
  while (ydom_node_t *found = tq_find_template(main, main->hidden_card_template.c_str(), &next))
    draw_card(main, deck, found, place, deck->layout.front);
  PDF_end_page_ext(main->pdf, "");
}

void tq_back_transform(tq_main *main, const tq_deck *deck) {
  PDF_rotate(main->pdf, 180);
  PDF_translate(main->pdf, -deck->layout.page_width, -deck->layout.page_height);
}

void tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  process_page(main, deck, deck->layout.front, sheet_index, per_page);
}

void tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  if (deck->layout.back_pages) process_page(main, deck, deck->layout.back, sheet_index, per_page);
}

bool tq_process_deck(tq_main *main, tq_deck *deck) {
  if (deck->columns <= 0 || deck->rows <= 0) {
    YLOG_SAY(kOpProcessDeck, kMsgDeckWithoutPlaces, tq_location_text(deck->place).c_str());
    return true;
  }
  drop_unpaintable_bands(main, deck);
  int per_page = deck->columns * deck->rows;
  int64_t sheets = sheet_count(deck);
  say_deck_sheets(deck, per_page, sheets);
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (!tq_sheet_is_drawn(main, deck, sheet)) continue;
    if (!load_sheet_cards(main, deck, sheet, per_page, true)) return false;
    if (deck->layout.fold) {
      process_fold_page(main, deck, sheet, per_page);
    } else if (main->back_reverse) {
      tq_process_back_pages(main, deck, sheet, per_page);
      tq_process_front_pages(main, deck, sheet, per_page);
    } else {
      tq_process_front_pages(main, deck, sheet, per_page);
      tq_process_back_pages(main, deck, sheet, per_page);
    }
    load_sheet_cards(main, deck, sheet, per_page, false);
  }
  return true;
}

int64_t tq_deck_page_count(const tq_main *main, const tq_deck *deck) {
  if (deck->columns <= 0 || deck->rows <= 0) return 0;
  int64_t sheets = sheet_count(deck), drawn = 0;
  for (int sheet = 0; sheet < sheets; ++sheet) drawn += tq_sheet_is_drawn(main, deck, sheet) ? 1 : 0;
  return drawn * pages_per_sheet(deck);
}
