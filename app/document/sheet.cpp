// Card places on a sheet: fronts fill rows from the top left, backs mirror
// the columns so that each back lands behind its front.
#include "sheet.h"

namespace {

double points(tq_measure m) {
  return tq_measure_convert(m, TQ_POINT);
}

}  // namespace

tq_sheet tq_deck_sheet(const tq_deck *deck) {
  return tq_sheet{points(deck->paper_width),   points(deck->paper_height), points(deck->margin_width),
                  points(deck->margin_height), points(deck->card_width),   points(deck->card_height),
                  points(deck->space_width),   points(deck->space_height)};
}

tq_point tq_card_place(const tq_sheet &sheet, int columns, int rows, int index, tq_mirror mirror) {
  int col = index % columns;
  int row_from_bottom = rows - 1 - index / columns;
  double y = sheet.margin_height + row_from_bottom * (sheet.card_height + sheet.space_height);
  if (mirror == TQ_MIRROR_ROWS) y = sheet.height - y - sheet.card_height;
  if (mirror == TQ_MIRROR_COLUMNS) {
    double x = sheet.width - sheet.margin_width - (col + 1) * sheet.card_width - col * sheet.space_width;
    return tq_point{x, y};
  }
  return tq_point{sheet.margin_width + col * (sheet.card_width + sheet.space_width), y};
}
