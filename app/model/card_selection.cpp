// Reading and asking the --cards list: ranges of card numbers, kept in the
// order written, tested one card or one run of cards at a time.
#include "card_selection.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Reads a number from 1 at *cursor; false when there is none.
bool read_number(const char **cursor, int64_t *number) {
  const char *p = *cursor;
  if (*p < '0' || *p > '9') return false;
  char *end;
  errno = 0;
  long long value = strtoll(p, &end, 10);
  if (errno != 0 || value < 1) return false;
  *number = value;
  *cursor = end;
  return true;
}

}  // namespace

bool tq_parse_card_selection(const char *text, tq_card_selection *selection) {
  selection->clear();
  const char *p = text ? text : "";
  for (;;) {
    tq_card_range range;
    if (!read_number(&p, &range.first)) return false;
    range.last = range.first;
    if (*p == '-' && (++p, !read_number(&p, &range.last))) return false;
    if (range.last < range.first) return false;
    selection->push_back(range);
    if (*p != ',') return *p == '\0';
    ++p;
  }
}

bool tq_card_is_selected(const tq_card_selection *selection, int64_t number) {
  return tq_cards_are_selected(selection, number, number);
}

bool tq_cards_are_selected(const tq_card_selection *selection, int64_t first, int64_t last) {
  if (!selection) return true;
  for (const tq_card_range &range : *selection)
    if (range.first <= last && first <= range.last) return true;
  return false;
}
