// The cells of one sheet of a workbook as the readers meet them, row by
// row, turned into a data table: empty trailing rows and columns left out,
// and every cell kept counted against a budget of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

class tq_sheet_grid {
 public:
  explicit tq_sheet_grid(size_t budget) : budget_(budget) {}

  // Starts the row of 0-based `index`, which is past the rows before.
  void start_row(uint64_t index);
  // Puts `text` at 0-based `column` of the current row, `repeat` times to
  // the right; an empty text keeps nothing.
  void put(uint64_t column, std::string text, uint64_t repeat = 1);
  // Copies the current row to the `count` rows below it, when it holds
  // anything.
  void repeat_row(uint64_t count);
  // True once the cells kept passed the budget: the grid then keeps nothing
  // more.
  bool too_large() const { return too_large_; }

  // The first row with a cell names the columns (up to its last non-empty
  // cell); the others with a cell are rows, each with `line` its 1-based
  // number in the sheet. False, after a warning, when no row has a cell.
  bool fill(tq_data_table *table) const;

 private:
  struct row {
    uint64_t index;
    std::vector<std::string> cells;
  };
  bool spend(size_t bytes);

  std::vector<row> rows_;
  size_t budget_;
  bool too_large_ = false;
};

// A number as a spreadsheet shows it in general format: at most fifteen
// significant digits, no trailing zeros, no ".0" for a whole number.
std::string tq_sheet_number_text(double value);
// A cell text that is a number, in that form; other texts as they are.
std::string tq_sheet_value_text(const std::string &value);
