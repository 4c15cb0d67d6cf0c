// The pages of a deck and the place of each card on them.
#include "imposition.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "draw/draw.h"
#include "pdflib.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "document"

namespace {

double points(tq_measure m) {
  return tq_measure_convert(m, TQ_POINT);
}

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
    YLOG_AS("tq_draw_marks", WARN, "Invalid hidden-ditch colour '%s' [line %d]. No band drawn.",
            deck->hidden_odd, deck->line);
  if (main->back_side != TQ_BACK_NONE && deck->hidden_even &&
      !tq_parse_band_color(deck->hidden_even, &unused))
    YLOG_AS("tq_draw_marks", WARN, "Invalid hidden-ditch colour '%s' [line %d]. No band drawn.",
            deck->hidden_even, deck->line);
}

}  // namespace

tq_sheet tq_deck_sheet(const tq_deck *deck) {
  return tq_sheet{points(deck->paper_width),   points(deck->paper_height), points(deck->margin_width),
                  points(deck->margin_height), points(deck->card_width),   points(deck->card_height),
                  points(deck->space_width),   points(deck->space_height)};
}

tq_point tq_card_place(const tq_sheet &sheet, int columns, int rows, int index, bool back) {
  int col = index % columns;
  int row_from_bottom = rows - 1 - index / columns;
  double y = sheet.margin_height + row_from_bottom * (sheet.card_height + sheet.space_height);
  if (back) {
    double x = sheet.width - sheet.margin_width - (col + 1) * sheet.card_width - col * sheet.space_width;
    return tq_point{x, y};
  }
  return tq_point{sheet.margin_width + col * (sheet.card_width + sheet.space_width), y};
}

int tq_begin_page(tq_main *main, tq_deck *deck) {
  tq_sheet sheet = tq_deck_sheet(deck);
  char options[320];
  snprintf(options, sizeof options,
           "artbox {0.0 0.0 %f %f} bleedbox {0.0 0.0 %f %f} cropbox {0.0 0.0 %f %f} trimbox {0.0 0.0 %f %f}",
           sheet.width, sheet.height, sheet.width, sheet.height, sheet.width, sheet.height, sheet.width,
           sheet.height);
  PDF_begin_page_ext(main->pdf, sheet.width, sheet.height, options);
  return 1;
}

int tq_back_transform(tq_main *main, tq_deck *deck) {
  tq_sheet sheet = tq_deck_sheet(deck);
  PDF_rotate(main->pdf, 180);
  PDF_translate(main->pdf, -sheet.width, -sheet.height);
  return 1;
}

int tq_process_front_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  tq_sheet sheet = tq_deck_sheet(deck);
  tq_begin_page(main, deck);
  tq_draw_marks(main, deck, 0);
  int64_t first = static_cast<int64_t>(sheet_index) * per_page;
  for (int i = 0; i < per_page && first + i < card_count(deck); ++i) {
    int64_t n = first + i;
    tq_point place = tq_card_place(sheet, deck->columns, deck->rows, i, false);
    tq_expr_set_scalar(main, "CARD_INDEX", static_cast<double>(n + 1));
    tq_process_card(main, deck, static_cast<ydom_node_t *>(deck->cards[n]), in_points(place.x),
                    in_points(place.y));
  }
  PDF_end_page_ext(main->pdf, "");
  return 1;
}

int tq_process_back_pages(tq_main *main, tq_deck *deck, int sheet_index, int per_page) {
  if (main->back_side == TQ_BACK_NONE) return 1;
  bool half_turn = main->back_side == TQ_BACK_WIDTH;
  tq_sheet sheet = tq_deck_sheet(deck);
  tq_begin_page(main, deck);
  if (half_turn) tq_back_transform(main, deck);
  tq_draw_marks(main, deck, main->back_side);
  int64_t first = static_cast<int64_t>(sheet_index) * per_page;
  for (int i = 0; i < per_page && first + i < card_count(deck); ++i) {
    int64_t n = first + i;
    tq_point place = tq_card_place(sheet, deck->columns, deck->rows, i, true);
    // The back of a card sees the index one below its front.
    tq_expr_set_scalar(main, "CARD_INDEX", static_cast<double>(n));
    tq_process_card_back(main, deck, static_cast<ydom_node_t *>(deck->cards[n]), in_points(place.x),
                         in_points(place.y));
  }
  if (half_turn) tq_back_transform(main, deck);
  PDF_end_page_ext(main->pdf, "");
  return 1;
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
