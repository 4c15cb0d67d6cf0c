// The cards of a `cards` element: one per data row and copy, counted when
// the deck is read so that totals, columns, rows and pages include them, and
// the variables each of them sets before it is drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data.h"
#include "data_messages.h"
#include "expr/expr.h"

#define YLOG_MODULE_NAME "data"

namespace {

// A row asking for more copies than this is taken as a mistake: one copy.
constexpr double kMaxCopies = 10000;

// While it lives, the model's expression context is a copy of the real one,
// so that the row variables set to count copies leave no trace.
class scratch_context {
 public:
  explicit scratch_context(tq_main *main) : main_(main), kept_(std::move(main->expr)) {
    main_->expr = tq_expr_context{};
    if (tq_expr_open_context(main_) != TQ_OK) return;
    main_->expr.precision = kept_.precision;
    for (const auto &value : kept_.variables) tq_expr_set_value(main_, value->name.c_str(), *value);
    for (const auto &func : kept_.functions)
      tq_expr_add_func(main_, func->name.c_str(), func->arity, func->fn);
  }
  ~scratch_context() {
    tq_expr_free(main_);
    main_->expr = std::move(kept_);
  }
  scratch_context(const scratch_context &) = delete;
  scratch_context &operator=(const scratch_context &) = delete;

 private:
  tq_main *main_;
  tq_expr_context kept_;
};

void set_row_variables(tq_main *main, const tq_data_table &table, const tq_data_row &row, uint32_t copy) {
  tq_expr_set_scalar(main, "ROW", row.number);
  tq_expr_set_scalar(main, "COPY", copy);
  for (size_t i = 0; i < table.variable_keys.size(); ++i)
    if (!table.variable_keys[i].empty())
      tq_data_set_variable(main, table.variable_keys[i].c_str(), row.cells[i]);
}

// Finds the variable each column of `table` sets, once for all its rows, and
// warns once for each column named like a built-in variable.
void key_columns(tq_data_table &table, tq_location place) {
  table.variable_keys.clear();
  for (const std::string &column : table.columns)
    table.variable_keys.push_back(column.empty() ? std::string() : tq_data_variable_key(column));
  for (const std::string &column : table.columns)
    if (tq_expr_is_builtin_name(column))
      YLOG_SAY(kOpReadDeckData, kMsgBuiltinColumn, column.c_str(), table.file.c_str(), column.c_str(),
               column.c_str(), tq_location_text(place).c_str());
}

// Whether `text` can be a whole expression: not blank, its parentheses
// paired, no empty group and no operator waiting for an operand at its
// end. The expression reader takes a missing operand as 0, so without this
// `copies=""`, `")"`, `"+"` or `"3 +"` would give 0 copies and drop every
// row without a word.
bool is_whole_expression(std::string_view text) {
  int depth = 0;
  char last = 0, before_open = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      last = c;
      continue;
    }
    if (quoted || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '(') {
      depth++;
      before_open = last;
    } else if (c == ')') {
      bool is_call = (before_open >= 'a' && before_open <= 'z') || (before_open >= 'A' && before_open <= 'Z');
      if (--depth < 0 || (last == '(' && !is_call)) return false;
    }
    last = c;
  }
  return last != 0 && depth == 0 && !quoted && !strchr("+-*/%(,=<>!&|", last);
}

// The copies of `row`: the whole scalar >= 0 that `copies` gives, else 1
// after a warning naming the row.
uint32_t copies_of(tq_main *main, const char *copies, const tq_data_table &table, const tq_data_row &row,
                   tq_location place) {
  if (!copies) return 1;
  if (!is_whole_expression(copies)) {
    YLOG_SAY(kOpReadDeckData, kMsgInvalidCopies, row.number, table.file.c_str(),
             tq_location_text(place).c_str());
    return 1;
  }
  std::string text = std::string("(") + copies + ")";
  tq_expr_value value;
  bool whole = tq_eval_attribute(main, text.c_str(), &value, main->default_unit) == TQ_OK &&
               value.kind == TQ_EXPR_SCALAR && value.scalar >= 0 && value.scalar <= kMaxCopies &&
               std::floor(value.scalar) == value.scalar;
  if (whole) return static_cast<uint32_t>(value.scalar);
  YLOG_SAY(kOpReadDeckData, kMsgInvalidCopies, row.number, table.file.c_str(),
           tq_location_text(place).c_str());
  return 1;
}

// Whether `row` makes cards: its `when` condition holds (true without one);
// a condition that cannot be decided leaves the row out after a warning.
bool row_is_wanted(tq_main *main, const char *when, const tq_data_table &table, const tq_data_row &row,
                   tq_location place) {
  if (!when) return true;
  std::optional<bool> holds = tq_eval_condition(main, when);
  if (!holds)
    YLOG_SAY(kOpReadDeckData, kMsgInvalidWhenRow, row.number, table.file.c_str(),
             tq_location_text(place).c_str());
  return holds.value_or(false);
}

}  // namespace

void tq_data_keep_as_text(tq_data_table *table, std::string_view columns, tq_location place) {
  size_t start = 0;
  while (start < columns.size()) {
    size_t end = columns.find(',', start);
    if (end == std::string_view::npos) end = columns.size();
    std::string name(columns.substr(start, end - start));
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    start = end + 1;
    if (name.empty()) continue;
    auto column = std::find(table->columns.begin(), table->columns.end(), name);
    if (column == table->columns.end()) {
      YLOG_SAY(kOpReadDeckData, kMsgUnknownTextColumn, name.c_str(), table->file.c_str(),
               tq_location_text(place).c_str());
      continue;
    }
    size_t index = static_cast<size_t>(column - table->columns.begin());
    for (tq_data_row &row : table->rows) row.cells[index] = tq_data_text_cell(row.cells[index].text);
  }
}

void tq_data_add_cards(tq_main *main, tq_deck *deck, ydom_node_t *element,
                       std::unique_ptr<tq_data_table> table, std::vector<ydom_node_t *> *cards) {
  tq_deck_data *data = deck->data.get();
  uint32_t index = static_cast<uint32_t>(data->tables.size());
  char *copies = tq_node_attribute(element, "copies");
  tq_owned_text when(tq_node_attribute(element, "when"));
  key_columns(*table, tq_location_of(element));
  {
    scratch_context scratch(main);
    for (uint32_t r = 0; r < table->rows.size(); ++r) {
      const tq_data_row &row = table->rows[r];
      set_row_variables(main, *table, row, 1);
      if (!row_is_wanted(main, when.get(), *table, row, tq_location_of(element))) continue;
      uint32_t count = copies_of(main, copies, *table, row, tq_location_of(element));
      for (uint32_t copy = 1; copy <= count; ++copy) {
        cards->push_back(element);
        data->cards.push_back(tq_data_card{index, r, copy});
      }
    }
  }
  free(copies);
  data->tables.push_back(std::move(table));
}

bool tq_data_card_origin(const tq_deck *deck, int64_t index, std::string *file, int *row) {
  if (!deck->data || index < 0 || static_cast<uint64_t>(index) >= deck->data->cards.size()) return false;
  const tq_data_card &card = deck->data->cards[index];
  if (card.table == tq_data_card::kNoTable) return false;
  const tq_data_table &table = *deck->data->tables[card.table];
  *file = table.file;
  *row = table.rows[card.row].number;
  return true;
}

void tq_data_enter_card(tq_main *main, const tq_deck *deck, int64_t index) {
  if (!deck->data || index < 0 || static_cast<uint64_t>(index) >= deck->data->cards.size()) return;
  const tq_data_card &card = deck->data->cards[index];
  if (card.table == tq_data_card::kNoTable) return;
  const tq_data_table &table = *deck->data->tables[card.table];
  set_row_variables(main, table, table.rows[card.row], card.copy);
}

namespace {

// The data card being drawn (the deck's card CARD_INDEX), or null for a card
// of a `card` element.
const tq_data_card *drawing_row_card(const tq_main *main, const tq_deck *deck) {
  const tq_expr_value *index = tq_expr_find_var(main, "CARD_INDEX", sizeof "CARD_INDEX" - 1);
  if (!deck || !deck->data || !index || index->kind != TQ_EXPR_SCALAR) return nullptr;
  const double n = index->scalar - 1;
  if (!(n >= 0) || n >= static_cast<double>(deck->data->cards.size())) return nullptr;
  const tq_data_card &card = deck->data->cards[static_cast<size_t>(n)];
  return card.table == tq_data_card::kNoTable ? nullptr : &card;
}

}  // namespace

bool tq_data_drawing_row_card(const tq_main *main, const tq_deck *deck) {
  return drawing_row_card(main, deck) != nullptr;
}

std::string tq_data_cell_origin_in(const tq_main *main, const tq_deck *deck, std::string_view text) {
  if (text.find('$') == std::string_view::npos || !drawing_row_card(main, deck)) return "";
  for (size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
    size_t end = at + 1;
    while (end < text.size() && tq_data_is_variable_name(text.substr(end, 1))) ++end;
    std::string origin =
        end > at + 1 ? tq_data_cell_origin(main, deck, text.substr(at + 1, end - at - 1)) : "";
    if (!origin.empty()) return origin;
  }
  return "";
}

std::string tq_data_cell_origin(const tq_main *main, const tq_deck *deck, std::string_view column) {
  const tq_data_card *card = drawing_row_card(main, deck);
  if (!card) return "";
  const tq_data_table &table = *deck->data->tables[card->table];
  for (const std::string &name : table.columns)
    if (name == column)
      return "file " + table.file + ", row " + std::to_string(table.rows[card->row].number) + ", column " +
             name;
  return "";
}
