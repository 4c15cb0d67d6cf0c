// Cards made from data rows: the tables read for a deck's `cards` elements
// and, for every card of the deck, the row and copy it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr_table.h"

// One cell, already read with the cell kind rules: a scalar, a measure, a
// colour or a string (`text`).
struct tq_data_cell {
  int32_t kind;  // tq_expr_kind: scalar, measure, string or color
  double scalar;
  tq_measure measure;
  tq_expr_color color;
  std::string text;
};

struct tq_data_row {
  int32_t number;                   // 1-based among the data rows of the file, bad rows counted
  int32_t line;                     // line of the file where the row starts
  std::vector<tq_data_cell> cells;  // one per column
};

// The rows of one data file, in file order, with the names of its columns.
struct tq_data_table {
  std::string file;  // as found, for messages
  std::vector<std::string> columns;
  // The variable each column sets, found once when its cards are added: the
  // column's name, or for a name of a built-in variable the key that only
  // var() reads (empty for a column without a name).
  std::vector<std::string> variable_keys;
  std::vector<tq_data_row> rows;
};

// What card n of a deck stands for; `table` is kNoTable for a `card` element.
struct tq_data_card {
  static constexpr uint32_t kNoTable = UINT32_MAX;
  uint32_t table;
  uint32_t row;
  uint32_t copy;  // 1-based
};

// Owned by a deck that has `cards` elements: the tables read for them and
// one entry per card of the deck, in the order of its card list.
struct tq_deck_data {
  std::vector<std::unique_ptr<tq_data_table>> tables;
  std::vector<tq_data_card> cards;
};
