// One sheet's cells into a data table, with the trimming and the budget
// every workbook reader shares.
#include "sheet_grid.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data.h"
#include "data_messages.h"

// Collects the cells of one sheet row by row and turns them into a table. start_row opens a row,
// and put and repeat_row work on the last row held, so they do nothing before the first one. What
// is kept is charged to a single budget through spend, and after one refused charge the grid
// ignores further rows and cells. fill does not look at that state, so too_large has to be asked
// separately.
#define YLOG_MODULE_NAME "data"

namespace {

// What a kept cell costs beyond its text, in the table it ends in.
constexpr size_t kCellCost = sizeof(tq_data_cell);

}  // namespace

bool tq_sheet_grid::spend(size_t bytes) {
  if (too_large_ || bytes > budget_) {
    too_large_ = true;
    return false;
  }
  budget_ -= bytes;
  return true;
}

void tq_sheet_grid::start_row(uint64_t index) {
  if (too_large_) return;
  // An empty row is dropped when the next one starts, so only the last row can be empty. Its
  // charge is not given back.
  if (!rows_.empty() && rows_.back().cells.empty()) rows_.pop_back();
  if (spend(sizeof(row))) rows_.push_back(row{index, {}});
}

void tq_sheet_grid::put(uint64_t column, std::string text, uint64_t repeat) {
  if (text.empty() || repeat == 0 || rows_.empty() || too_large_) return;
  std::vector<std::string> &cells = rows_.back().cells;
  if (column < cells.size()) return;  // a cell given twice keeps its first text
  uint64_t end = column + repeat;
  // With 2 cells held, column 4 and repeat 3 make end 7: five cells are charged, two of them blank
  // filler, plus the text three times. The first test catches a wrapped sum, and the division
  // bounds the cell count before it is multiplied.
  if (end < column || (end - cells.size()) > budget_ / kCellCost ||
      !spend((end - cells.size()) * kCellCost + repeat * text.size()))
    return void(too_large_ = true);
  cells.resize(column);
  for (uint64_t i = 0; i < repeat; ++i) cells.push_back(text);
}

void tq_sheet_grid::repeat_row(uint64_t count) {
  if (rows_.empty() || rows_.back().cells.empty() || too_large_) return;
  size_t bytes = sizeof(row);
  for (const std::string &cell : rows_.back().cells) bytes += kCellCost + cell.size();
  if (count > budget_ / bytes) return void(too_large_ = true);
  spend(count * bytes);
  // A copy, not a reference, because push_back may move the rows. Each copy is numbered from the
  // one before: row 4 repeated twice adds 5 and 6.
  row copy = rows_.back();
  for (uint64_t i = 1; i <= count; ++i) {
    copy.index = rows_.back().index + 1;
    rows_.push_back(copy);
  }
}

bool tq_sheet_grid::fill(tq_data_table *table) const {
  size_t first = 0;
  while (first < rows_.size() && rows_[first].cells.empty()) ++first;
  if (first == rows_.size()) {
    YLOG_SAY(kOpReadDeckData, kMsgNoColumnNames, table->file.c_str(), 1);
    return false;
  }
  table->columns = rows_[first].cells;
  size_t columns = table->columns.size();
  int number = 0;
  for (size_t r = first + 1; r < rows_.size(); ++r) {
    const row &source = rows_[r];
    if (source.cells.empty()) continue;
    int line = static_cast<int>(source.index + 1);
    // A longer row is cut to the header's width after a warning; a shorter one is filled up with
    // empty texts.
    if (source.cells.size() > columns) YLOG_SAY(kOpReadDeckData, kMsgMoreCells, table->file.c_str(), line);
    tq_data_row out{++number, line, {}};
    out.cells.reserve(columns);
    for (size_t c = 0; c < columns; ++c)
      out.cells.push_back(tq_data_read_cell(c < source.cells.size() ? source.cells[c] : std::string()));
    table->rows.push_back(std::move(out));
  }
  return true;
}

std::string tq_sheet_number_text(double value) {
  if (!std::isfinite(value)) return "";
  if (value == 0) return "0";  // no "-0"
  char text[32];
  snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string tq_sheet_value_text(const std::string &value) {
  double number;
  const char *end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, number);
  // The whole text must parse: "1.50" becomes "1.5", while "12 kg" and the out-of-range "1e999"
  // stay as they are.
  if (error != std::errc() || stop != end || value.empty()) return value;
  return tq_sheet_number_text(number);
}
