// Releasing the data rows a deck's `cards` elements were made from.
#include "deck_data.h"

void tq_free_deck_data(tq_deck_data *data) {
  delete data;
}
