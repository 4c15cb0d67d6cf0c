// The pages of a deck and the place of each card on them.
#include "imposition.h"

#include <algorithm>
#include <cstdint>

#include "draw/draw.h"
#include "pdflib.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "document"

namespace {

tq_measure in_points(double value) {
  return tq_measure{TQ_POINT, value};
}

int card_count(const tq_deck *deck) {
  return static_cast<int>(yvect_count(deck->cards));
}

// A malformed band colour gives no band; say so once per deck rather than
// once per page.
void warn_bad_band_colors(const tq_main *main, const tq_deck *deck) {
  tq_rgb unused;
  if (deck->hidden_odd && !tq_parse_band_color(deck->hidden_odd, &unused))
    YLOG(WARN, "Invalid hidden-ditch colour '%s' [line %d]. No band drawn.", deck->hidden_odd, deck->line);
  if (main->back_side != TQ_BACK_NONE && deck->hidden_even &&
      !tq_parse_band_color(deck->hidden_even, &unused))
    YLOG(WARN, "Invalid hidden-ditch colour '%s' [line %d]. No band drawn.", deck->hidden_even, deck->line);
}

// The cards of sheet `sheet_index` at their front or back places. The back
// of a card sees CARD_INDEX one below its front.
void draw_cards(tq_main *main, tq_deck *deck, int sheet_index, int per_page, bool back) {
  tq_sheet sheet = tq_deck_sheet(deck);
  int64_t first = static_cast<int64_t>(sheet_index) * per_page;
  for (int i = 0; i < per_page && first + i < card_count(deck); ++i) {
    int64_t n = first + i;
    tq_point place = tq_card_place(sheet, deck->columns, deck->rows, i, back);
    ydom_node_t *card = static_cast<ydom_node_t *>(deck->cards[n]);
    tq_expr_set_scalar(main, "CARD_INDEX", static_cast<double>(back ? n : n + 1));
    if (back)
      tq_process_card_back(main, deck, card, in_points(place.x), in_points(place.y));
    else
      tq_process_card(main, deck, card, in_points(place.x), in_points(place.y));
  }
}

// One front or back page of a sheet: boxes, band and marks, cards. A back
// page for sheets turned top to bottom is drawn half a turn round.
int process_page(tq_main *main, tq_deck *deck, int sheet_index, int per_page, bool back) {
  bool half_turn = back && main->back_side == TQ_BACK_WIDTH;
  tq_begin_page(main, deck);
  if (half_turn) tq_back_transform(main, deck);
  tq_draw_marks(main, deck, back ? main->back_side : 0);
  draw_cards(main, deck, sheet_index, per_page, back);
  if (half_turn) tq_back_transform(main, deck);
  PDF_end_page_ext(main->pdf, "");
  return 1;
}

}  // namespace

int tq_begin_page(tq_main *main, tq_deck *deck) {
  tq_sheet sheet = tq_deck_sheet(deck);
  pdf_optlist options;
  for (const char *box : {"artbox", "bleedbox", "cropbox", "trimbox"})
    options.numbers(box, {0, 0, sheet.width, sheet.height});
  PDF_begin_page_ext(main->pdf, sheet.width, sheet.height, options.c_str());
  return 1;
}

int tq_back_transform(tq_main *main, tq_deck *deck) {
  tq_sheet sheet = tq_deck_sheet(deck);
  PDF_rotate(main->pdf, 180);
  PDF_translate(main->pdf, -sheet.width, -sheet.height);
  return 1;
}

int tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  return process_page(main, deck, sheet_index, per_page, false);
}

int tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  if (main->back_side == TQ_BACK_NONE) return 1;
  return process_page(main, deck, sheet_index, per_page, true);
}

int tq_process_deck(tq_main *main, tq_deck *deck) {
  if (deck->columns <= 0 || deck->rows <= 0) {
    YLOG(WARN, "Cards bigger than paper size [line %d]. Deck skipped.", deck->line);
    return -7;
  }
  warn_bad_band_colors(main, deck);
  // The column and row counts are capped so that their product fits an int.
  int per_page = deck->columns * deck->rows;
  int64_t sheets = (card_count(deck) + static_cast<int64_t>(per_page) - 1) / per_page;
  for (int sheet = 0; sheet < sheets; ++sheet) {
    if (main->back_reverse) {
      tq_process_back_pages(main, deck, sheet, per_page);
      tq_process_front_pages(main, deck, sheet, per_page);
    } else {
      tq_process_front_pages(main, deck, sheet, per_page);
      tq_process_back_pages(main, deck, sheet, per_page);
    }
  }
  return 1;
}
