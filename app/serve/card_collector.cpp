// The preview's view of a drawing: cards and faces from the progress
// listener, messages from the log's observer.
#include "card_collector.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/data.h"
#include "pdflib.h"
#include "ylog.h"

namespace {

// The card's data row, column by column; empty for a card of a `card`
// element.
std::vector<std::pair<std::string, std::string>> row_of(const tq_deck *deck, int64_t card) {
  std::vector<std::pair<std::string, std::string>> row;
  // A deck without data and an index outside its data cards both give an empty row.
  if (!deck->data || card < 0 || static_cast<size_t>(card) >= deck->data->cards.size()) return row;
  const tq_data_card &origin = deck->data->cards[static_cast<size_t>(card)];
  // kNoTable is no index into the tables, so it is ruled out before the lookup below.
  if (origin.table == tq_data_card::kNoTable) return row;
  const tq_data_table &table = *deck->data->tables[origin.table];
  const tq_data_row &cells = table.rows[origin.row];
  // Stops at the shorter of the two: five columns and three cells give three pairs.
  for (size_t i = 0; i < table.columns.size() && i < cells.cells.size(); ++i)
    row.emplace_back(table.columns[i], cells.cells[i].text);
  return row;
}

std::string attribute_text(const ydom_node_t *node, const char *name) {
  // An absent attribute and an empty one both come out as an empty string.
  tq_owned_text text(tq_node_attribute(node, name));
  return text ? text.get() : "";
}

}  // namespace

int tq_message_line(const char *text) {
  const char *at = strstr(text, "[line ");
  return at ? atoi(at + strlen("[line ")) : 0;
}

std::pair<std::string, int> tq_message_place(const char *text, const std::string &deck_file) {
  if (int line = tq_message_line(text)) return {deck_file, line};
  // Tries each bracket until one holds a name, a colon and digits: "[x] bad [a.xml:7]" passes over
  // "[x]" and gives a.xml and 7.
  for (const char *open = strchr(text, '['); open; open = strchr(open + 1, '[')) {
    const char *close = strchr(open, ']');
    if (!close) break;
    std::string_view inside(open + 1, static_cast<size_t>(close - open - 1));
    // The last colon splits, so a file name may hold colons itself: "a:b.xml:7" gives a:b.xml and
    // 7.
    size_t colon = inside.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == inside.size()) continue;
    std::string_view digits = inside.substr(colon + 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    return {std::string(inside.substr(0, colon)), atoi(std::string(digits).c_str())};
  }
  return {{}, 0};
}

tq_card_collector::tq_card_collector(std::string deck_file) : deck_file_(std::move(deck_file)) {
  // Registered once the members are built, because logged() may use them through this pointer from
  // here on.
  ylog_set_observer(logged, this);
}

tq_card_collector::~tq_card_collector() {
  ylog_set_observer(nullptr, nullptr);
}

void tq_card_collector::listen(tq_progress_listener *listener) {
  // Kept because face_drawn reads the page number from it: the listener must live until the last
  // face is drawn.
  listener_ = listener;
  listener->update = position_changed;
  listener->context = this;
  listener->face_drawn = face_drawn;
  listener->face_context = this;
}

void tq_card_collector::finish() {
  std::lock_guard<std::mutex> hold(lock_);
  drawing_ = false;
  // Lines are still pending when a card was begun but its face never finished, as when drawing
  // fails; they are kept as general messages instead of being lost.
  general_.insert(general_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void tq_card_collector::position_changed(const tq_progress_position &position, void *context) {
  auto *self = static_cast<tq_card_collector *>(context);
  std::lock_guard<std::mutex> hold(self->lock_);
  // A page of one card begins, or its card is about to be drawn: what is
  // logged until its face is done is that card's.
  if (position.card > 0) self->drawing_ = true;
}

size_t tq_card_collector::card_entry(tq_main *main, const tq_deck *deck, int64_t card) {
  if (deck != last_deck_) {
    last_deck_ = deck;
    // The deck's number is its place in main->decks counted from 1, searched for only when the
    // deck changes.
    for (size_t i = 0; i < main->decks.size(); ++i)
      if (main->decks[i].get() == deck) last_deck_index_ = static_cast<int>(i + 1);
  }
  // A back follows its front at once: the same entry.
  if (card == last_card_ && !cards_.empty() && cards_[last_entry_].deck == last_deck_index_)
    return last_entry_;
  tq_preview_card entry;
  entry.deck = last_deck_index_;
  entry.index = card + 1;
  const ydom_node_t *node = static_cast<const ydom_node_t *>(deck->cards[static_cast<size_t>(card)]);
  entry.templates = attribute_text(node, "template");
  entry.back_template = attribute_text(node, "back");
  tq_data_card_origin(deck, card, &entry.data_file, &entry.data_row);
  entry.row = row_of(deck, card);
  // Growing the vector may move its entries, so faces and last_entry_ refer to a card by index,
  // never by pointer.
  cards_.push_back(std::move(entry));
  last_card_ = card;
  last_entry_ = cards_.size() - 1;
  return last_entry_;
}

void tq_card_collector::face_drawn(tq_main *main, const tq_deck *deck, int64_t card, bool back,
                                   void *context) {
  auto *self = static_cast<tq_card_collector *>(context);
  size_t entry = self->card_entry(main, deck, card);
  const tq_deck_layout &layout = deck->layout;
  // The listener counts pages from 1, the collected faces from 0: page 1 is stored as 0.
  int page = static_cast<int>(self->listener_->position.page) - 1;
  self->faces_.push_back({entry, back, page, layout.page_width, layout.page_height, layout.bleed,
                          PDF_page_content_digest(main->pdf)});
  // Taken only after the calls above: a line logged on this thread with the lock held would enter
  // logged(), which takes the same non-recursive mutex.
  std::lock_guard<std::mutex> hold(self->lock_);
  std::vector<tq_preview_message> &messages = self->cards_[entry].messages;
  // Appended, not assigned, since the entry of a card with a back already holds the messages of
  // its front.
  messages.insert(messages.end(), self->pending_.begin(), self->pending_.end());
  self->pending_.clear();
  self->drawing_ = false;
}

void tq_card_collector::logged(unsigned level, const char *, const char *text, void *context) {
  auto *self = static_cast<tq_card_collector *>(context);
  auto [file, line] = tq_message_place(text, self->deck_file_);
  tq_preview_message message{level >= YLOG_ERR ? "error" : "warning", text, std::move(file), line};
  std::lock_guard<std::mutex> hold(self->lock_);
  // An error is copied here because the message itself is moved into one of the two lists below,
  // so it appears in both places.
  if (level >= YLOG_ERR) self->errors_.push_back(message);
  ++self->warnings_;
  (self->drawing_ ? self->pending_ : self->general_).push_back(std::move(message));
}
