// The cards chosen on the command line for a proof (--cards 3-7,12): ranges
// of card numbers, counted from 1 in each deck as CARD_INDEX counts them.
#pragma once

#include <cstdint>
#include <vector>

struct tq_card_range {
  int64_t first;
  int64_t last;
};

using tq_card_selection = std::vector<tq_card_range>;

// Reads "3-7,12": numbers from 1 and ranges of them, separated by commas.
// False for anything else, an empty text or a range that runs backwards.
bool tq_parse_card_selection(const char *text, tq_card_selection *selection);
// True when card `number` is chosen; every card is when `selection` is null.
bool tq_card_is_selected(const tq_card_selection *selection, int64_t number);
// True when one of the cards `first` to `last` is chosen.
bool tq_cards_are_selected(const tq_card_selection *selection, int64_t first, int64_t last);
