// ODS workbooks (OpenDocument spreadsheets): content.xml holds every sheet
// as a table. A first pass names the tables and reads the text styles; the
// second reads the chosen table, whose rows and cells may be repeated (as a
// whole sheet's empty tail usually is), whose merged cells leave covered
// cells behind, and whose text may have styled spans (kept as markup when
// asked).
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "rich_text.h"
#include "sheet_grid.h"
#include "workbook.h"
#include "xml_events.h"
#include "zip_archive.h"

namespace {

// What a text style sets; what it leaves unset comes from the span around.
struct span_style {
  std::optional<bool> bold, italic, underline, strikeout;

  tq_run_style inside(const tq_run_style &outer) const {
    return tq_run_style{bold.value_or(outer.bold), italic.value_or(outer.italic),
                        underline.value_or(outer.underline), strikeout.value_or(outer.strikeout)};
  }
};

// A weight of 600 and more, or "bold", is bold.
bool bold_weight(const std::string &weight) {
  return weight == "bold" || atoi(weight.c_str()) >= 600;
}

// The names of the tables, and the text styles of the automatic styles by
// name.
class content_outline : public tq_xml_events {
 public:
  std::vector<std::string> names;
  std::unordered_map<std::string, span_style> text_styles;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "table:table") {
      names.push_back(attribute(attributes, count, "table:name"));
    } else if (name == "style:style") {
      style_ = attribute(attributes, count, "style:family") == "text"
                   ? &text_styles[attribute(attributes, count, "style:name")]
                   : nullptr;
    } else if (name == "style:text-properties" && style_) {
      read_properties(attributes, count);
    }
  }
  void close(std::string_view name) override {
    if (name == "style:style") style_ = nullptr;
  }
  void text(const char *) override {}

 private:
  void read_properties(const char *const *attributes, size_t count) {
    if (has_attribute(attributes, count, "fo:font-weight"))
      style_->bold = bold_weight(attribute(attributes, count, "fo:font-weight"));
    if (has_attribute(attributes, count, "fo:font-style"))
      style_->italic = attribute(attributes, count, "fo:font-style") != "normal";
    if (has_attribute(attributes, count, "style:text-underline-style"))
      style_->underline = attribute(attributes, count, "style:text-underline-style") != "none";
    // LibreOffice writes a line through as a type, others as a style.
    for (const char *line_through : {"style:text-line-through-style", "style:text-line-through-type"})
      if (has_attribute(attributes, count, line_through))
        style_->strikeout = attribute(attributes, count, line_through) != "none";
  }

  span_style *style_ = nullptr;
};

uint64_t repeat_count(const std::string &text) {
  uint64_t count = strtoull(text.c_str(), nullptr, 10);
  return count == 0 ? 1 : count;
}

// The cells of the table at `position` into the grid. A cell's text is its
// value for numbers, booleans and dates, else its paragraphs joined by line
// breaks, with its spans styled by `styles`; annotations and covered cells
// give nothing.
class table_part : public tq_xml_events {
 public:
  table_part(tq_sheet_grid *grid, size_t position, const std::unordered_map<std::string, span_style> &styles,
             bool markup)
      : grid_(grid), position_(position), styles_(styles), text_(markup) {}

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
      if (paragraphs_++ > 0) line_break();
    } else if (name == "text:span") {
      auto style = styles_.find(attribute(attributes, count, "text:style-name"));
      spans_.push_back(style == styles_.end() ? style_now() : style->second.inside(style_now()));
    } else if (name == "text:s") {
      append(std::string(repeat_count(attribute(attributes, count, "text:c")), ' '));
    } else if (name == "text:tab") {
      append("\t");
    } else if (name == "text:line-break") {
      line_break();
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
      grid_->put(next_column_,
                 covered_         ? std::string()
                 : value_.empty() ? text_.text()
                                  : value_,
                 cell_repeat_);
      next_column_ += cell_repeat_;
    } else if (name == "office:annotation") {
      --hidden_;
    } else if (name == "text:p" || name == "text:h") {
      --in_paragraph_;
    } else if (name == "text:span" && !spans_.empty()) {
      spans_.pop_back();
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
    spans_.clear();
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
    if (hidden_ == 0 && in_paragraph_ > 0) text_.append(text, style_now());
  }
  void line_break() {
    if (hidden_ == 0 && in_paragraph_ > 0) text_.line_break();
  }
  tq_run_style style_now() const { return spans_.empty() ? tq_run_style{} : spans_.back(); }

  tq_sheet_grid *grid_;
  size_t position_, tables_ = 0;
  const std::unordered_map<std::string, span_style> &styles_;
  tq_rich_text text_;
  std::vector<tq_run_style> spans_;
  bool in_table_ = false, covered_ = false;
  int depth_ = 0, hidden_ = 0, paragraphs_ = 0, in_paragraph_ = 0;
  uint64_t next_row_ = 0, next_column_ = 0, row_repeat_ = 1, cell_repeat_ = 1;
  std::string value_;
};

}  // namespace

tq_workbook_status tq_data_read_ods(std::string_view bytes, const tq_workbook_request &request,
                                    tq_data_table *table) {
  tq_zip_archive archive(bytes, request.budget);
  std::string content;
  tq_zip_status status = archive.read("content.xml", &content);
  if (status == tq_zip_status::kTooLarge) return tq_workbook_status::kTooLarge;
  content_outline names;
  if (status != tq_zip_status::kOk || !names.parse(content) || names.names.empty())
    return tq_workbook_status::kNotAWorkbook;
  long index = tq_sheet_index(names.names, request.sheet);
  if (index < 0) return tq_workbook_status::kNoSuchSheet;
  tq_sheet_grid grid(archive.remaining());
  table_part cells(&grid, static_cast<size_t>(index), names.text_styles, request.markup);
  cells.parse(content);
  if (grid.too_large()) return tq_workbook_status::kTooLarge;
  return grid.fill(table) ? tq_workbook_status::kOk : tq_workbook_status::kEmpty;
}
