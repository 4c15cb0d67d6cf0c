// JSON files: an array of objects, one row each. The array is first cut
// into the texts of its elements, each with the line it starts on, so that a
// bad element is reported at its line and skipped while the others are read.
// Columns are the keys in the order they first appear; a row without a key
// has the empty text there.
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "data.h"
#include "data_messages.h"
#include "data_text.h"

#define YLOG_MODULE_NAME "data"

namespace {

using json = nlohmann::ordered_json;

// Deeper elements are refused before the parser sees them, so that nothing
// that walks a value can exhaust the stack.
constexpr int kMaxDepth = 64;

struct element_text {
  std::string_view text;
  int line;
  bool too_deep;
};

class array_splitter {
 public:
  explicit array_splitter(std::string_view in) : in_(in) {}

  // Cuts the top-level array into its elements; false when the text is not
  // an array. The last element runs to the end of the text when the array
  // is not closed, and fails to parse there.
  bool split(std::vector<element_text> *elements) {
    skip_blanks();
    if (pos_ >= in_.size() || in_[pos_] != '[') return false;
    ++pos_;
    int depth = 1;
    start_element();
    while (pos_ < in_.size() && depth > 0) {
      char c = in_[pos_];
      if (c == '"') {
        skip_string();
        continue;
      }
      if (c == '\n') ++line_;
      if (c == '[' || c == '{') too_deep_ |= ++depth > kMaxDepth;
      if ((c == ']' || c == '}') && --depth == 0) break;
      if ((c == ',' && depth == 1)) {
        end_element(elements, false);
        ++pos_;
        start_element();
        continue;
      }
      if (start_ == std::string_view::npos && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        start_ = pos_;
        start_line_ = line_;
      }
      ++pos_;
    }
    end_element(elements, true);
    if (depth == 0) {
      ++pos_;
      skip_blanks();
      if (pos_ < in_.size()) trailing_line_ = line_;
    }
    return true;
  }

  // The line of the first text after the array's closing ']', 0 when there
  // is none.
  int trailing_line() const { return trailing_line_; }

 private:
  void skip_blanks() {
    while (pos_ < in_.size() &&
           (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\r' || in_[pos_] == '\n')) {
      if (in_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  void skip_string() {
    if (start_ == std::string_view::npos) {
      start_ = pos_;
      start_line_ = line_;
    }
    ++pos_;
    while (pos_ < in_.size() && in_[pos_] != '"') {
      if (in_[pos_] == '\\') ++pos_;
      if (pos_ < in_.size() && in_[pos_] == '\n') ++line_;
      ++pos_;
    }
    ++pos_;
  }

  void start_element() {
    start_ = std::string_view::npos;
    start_line_ = line_;
    too_deep_ = false;
  }

  // An empty last element is the end of the array ("[]" or "[1,]" alike).
  void end_element(std::vector<element_text> *elements, bool last) {
    if (start_ == std::string_view::npos) {
      if (!last) elements->push_back({std::string_view(), start_line_, false});
      return;
    }
    size_t end = std::min(pos_, in_.size());
    elements->push_back({in_.substr(start_, end - start_), start_line_, too_deep_});
  }

  std::string_view in_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t start_ = std::string_view::npos;
  int start_line_ = 1;
  bool too_deep_ = false;
  int trailing_line_ = 0;
};

tq_data_cell cell_of(const json &value) {
  if (value.is_number()) return tq_data_cell{TQ_EXPR_SCALAR, value.get<double>(), {}, {}, value.dump()};
  if (value.is_boolean()) return tq_data_cell{TQ_EXPR_SCALAR, value.get<bool>() ? 1.0 : 0.0, {}, {}, {}};
  if (value.is_string()) return tq_data_text_cell(value.get_ref<const std::string &>());
  if (value.is_null()) return tq_data_read_cell("");
  return tq_data_read_cell(value.dump());
}

// The object of one element, or a discarded value after a warning.
json parse_row(const tq_data_table &table, const element_text &element) {
  if (!tq_data_is_utf8(element.text)) {
    YLOG_SAY(kOpReadDeckData, kMsgRowInvalidUtf8, table.file.c_str(), element.line);
    return json(json::value_t::discarded);
  }
  json value = element.too_deep ? json(json::value_t::discarded) : json::parse(element.text, nullptr, false);
  if (value.is_discarded()) {
    YLOG_SAY(kOpReadDeckData, kMsgInvalidJson, table.file.c_str(), element.line);
  } else if (!value.is_object()) {
    YLOG_SAY(kOpReadDeckData, kMsgJsonRowNotObject, table.file.c_str(), element.line);
    value = json(json::value_t::discarded);
  }
  return value;
}

// The index of the column `key`, added when it is new.
size_t column_of(tq_data_table *table, std::unordered_map<std::string, size_t> *known,
                 const std::string &key) {
  auto [place, added] = known->emplace(key, table->columns.size());
  if (added) table->columns.push_back(key);
  return place->second;
}

}  // namespace

bool tq_data_read_json(std::string_view bytes, tq_data_table *table) {
  std::vector<element_text> elements;
  array_splitter splitter(tq_data_skip_bom(bytes));
  if (!splitter.split(&elements)) {
    YLOG_SAY(kOpReadDeckData, kMsgJsonNotArray, table->file.c_str(), 1);
    return false;
  }
  if (splitter.trailing_line())
    YLOG_SAY(kOpReadDeckData, kMsgJsonTrailingText, table->file.c_str(), splitter.trailing_line());
  std::vector<json> objects;
  objects.reserve(elements.size());
  for (const element_text &element : elements) objects.push_back(parse_row(*table, element));
  // Columns first, so that every row gets a cell for each of them.
  std::vector<std::vector<size_t>> places(objects.size());
  std::unordered_map<std::string, size_t> known;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].is_discarded()) continue;
    for (auto item = objects[i].begin(); item != objects[i].end(); ++item)
      places[i].push_back(column_of(table, &known, item.key()));
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].is_discarded()) continue;
    tq_data_row row{static_cast<int32_t>(i + 1), elements[i].line,
                    std::vector<tq_data_cell>(table->columns.size(), tq_data_read_cell(""))};
    size_t k = 0;
    for (auto item = objects[i].begin(); item != objects[i].end(); ++item)
      row.cells[places[i][k++]] = cell_of(*item);
    table->rows.push_back(std::move(row));
  }
  return true;
}
