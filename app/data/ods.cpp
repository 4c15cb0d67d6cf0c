// ODS workbooks (OpenDocument spreadsheets): content.xml holds every sheet
// as a table. A first pass names the tables; the second reads the chosen
// one, whose rows and cells may be repeated (as a whole sheet's empty tail
// usually is) and whose merged cells leave covered cells behind.
#include <cstdlib>
#include <vector>

#include "sheet_grid.h"
#include "workbook.h"
#include "xml_events.h"
#include "zip_archive.h"

namespace {

class table_names : public tq_xml_events {
 public:
  std::vector<std::string> names;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "table:table") names.push_back(attribute(attributes, count, "table:name"));
  }
  void close(std::string_view) override {}
  void text(const char *) override {}
};

uint64_t repeat_count(const std::string &text) {
  uint64_t count = strtoull(text.c_str(), nullptr, 10);
  return count == 0 ? 1 : count;
}

// The cells of the table at `position` into the grid. A cell's text is its
// value for numbers, booleans and dates, else its paragraphs joined by line
// feeds; annotations and covered cells give nothing.
class table_part : public tq_xml_events {
 public:
  table_part(tq_sheet_grid *grid, size_t position) : grid_(grid), position_(position) {}

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "table:table") {
      in_table_ = tables_++ == position_;
      depth_ = 0;
    }
    if (!in_table_) return;
    ++depth_;
    if (name == "table:table-row") {
      row_repeat_ = repeat_count(attribute(attributes, count, "table:number-rows-repeated"));
      grid_->start_row(next_row_);
      next_column_ = 0;
    } else if (name == "table:table-cell" || name == "table:covered-table-cell") {
      start_cell(name == "table:covered-table-cell", attributes, count);
    } else if (name == "office:annotation") {
      ++hidden_;
    } else if (name == "text:p" || name == "text:h") {
      ++in_paragraph_;
      if (paragraphs_++ > 0) append("\n");
    } else if (name == "text:s") {
      append(std::string(repeat_count(attribute(attributes, count, "text:c")), ' '));
    } else if (name == "text:tab") {
      append("\t");
    } else if (name == "text:line-break") {
      append("\n");
    }
    if (grid_->too_large()) stop();
  }

  void close(std::string_view name) override {
    if (!in_table_) return;
    if (--depth_ == 0) in_table_ = false;
    if (name == "table:table-row") {
      grid_->repeat_row(row_repeat_ - 1);
      next_row_ += row_repeat_;
    } else if (name == "table:table-cell" || name == "table:covered-table-cell") {
      grid_->put(next_column_, covered_ ? std::string() : value_.empty() ? text_ : value_, cell_repeat_);
      next_column_ += cell_repeat_;
    } else if (name == "office:annotation") {
      --hidden_;
    } else if (name == "text:p" || name == "text:h") {
      --in_paragraph_;
    }
  }

  void text(const char *text) override {
    if (in_table_) append(decoded(text));
  }

 private:
  void start_cell(bool covered, const char *const *attributes, size_t count) {
    covered_ = covered;
    cell_repeat_ = repeat_count(attribute(attributes, count, "table:number-columns-repeated"));
    text_.clear();
    value_.clear();
    paragraphs_ = 0;
    std::string type = attribute(attributes, count, "office:value-type");
    if (type == "float" || type == "percentage" || type == "currency")
      value_ = tq_sheet_value_text(attribute(attributes, count, "office:value"));
    else if (type == "boolean")
      value_.assign(1, attribute(attributes, count, "office:boolean-value") == "true" ? '1' : '0');
    else if (type == "date")
      value_ = attribute(attributes, count, "office:date-value");
  }

  // Text counts inside paragraphs only: what stands between the elements
  // of a table is layout.
  void append(const std::string &text) {
    if (hidden_ == 0 && in_paragraph_ > 0) text_ += text;
  }

  tq_sheet_grid *grid_;
  size_t position_, tables_ = 0;
  bool in_table_ = false, covered_ = false;
  int depth_ = 0, hidden_ = 0, paragraphs_ = 0, in_paragraph_ = 0;
  uint64_t next_row_ = 0, next_column_ = 0, row_repeat_ = 1, cell_repeat_ = 1;
  std::string text_, value_;
};

}  // namespace

tq_workbook_status tq_data_read_ods(std::string_view bytes, const std::string &sheet, size_t budget,
                                    tq_data_table *table) {
  tq_zip_archive archive(bytes, budget);
  std::string content;
  tq_zip_status status = archive.read("content.xml", &content);
  if (status == tq_zip_status::kTooLarge) return tq_workbook_status::kTooLarge;
  table_names names;
  if (status != tq_zip_status::kOk || !names.parse(content) || names.names.empty())
    return tq_workbook_status::kNotAWorkbook;
  long index = tq_sheet_index(names.names, sheet);
  if (index < 0) return tq_workbook_status::kNoSuchSheet;
  tq_sheet_grid grid(archive.remaining());
  table_part cells(&grid, static_cast<size_t>(index));
  cells.parse(content);
  if (grid.too_large()) return tq_workbook_status::kTooLarge;
  return grid.fill(table) ? tq_workbook_status::kOk : tq_workbook_status::kEmpty;
}
