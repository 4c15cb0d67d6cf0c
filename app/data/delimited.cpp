// CSV and TSV files: RFC 4180 quoting (a quoted cell may hold separators,
// line breaks and doubled quotes), LF, CRLF or CR line ends, an optional
// byte order mark, the first row naming the columns. Blank lines are passed
// over.
#include <vector>

#include "data.h"
#include "data_messages.h"
#include "data_text.h"

#define YLOG_MODULE_NAME "data"

namespace {

enum class record_status { kRecord, kBlank, kEnd, kUnterminated };

class delimited_reader {
 public:
  delimited_reader(std::string_view bytes, char separator) : in_(bytes), separator_(separator) {}

  int line() const { return line_; }

  // Reads the next record into `cells`, and into `quoted` whether each cell
  // was written in quotes; `start_line` is where it begins. An unterminated
  // quote consumes nothing: the reading goes on with the line after the
  // record's first one.
  record_status next(std::vector<std::string> *cells, std::vector<bool> *quoted, int *start_line) {
    *start_line = line_;
    cells->clear();
    quoted->clear();
    if (pos_ >= in_.size()) return record_status::kEnd;
    size_t start = pos_;
    if (line_end_length() > 0) {
      end_line();
      return record_status::kBlank;
    }
    for (;;) {
      cells->emplace_back();
      quoted->push_back(pos_ < in_.size() && in_[pos_] == '"');
      if (!read_cell(&cells->back())) {
        resume_after_line_of(start, *start_line);
        return record_status::kUnterminated;
      }
      if (pos_ < in_.size() && in_[pos_] == separator_) {
        ++pos_;
        continue;
      }
      if (pos_ < in_.size()) end_line();
      return record_status::kRecord;
    }
  }

 private:
  // 2 at CRLF, 1 at LF or at a CR alone (the line end of old Mac files),
  // else 0.
  size_t line_end_length() const {
    if (pos_ >= in_.size()) return 0;
    if (in_[pos_] == '\n') return 1;
    if (in_[pos_] != '\r') return 0;
    return pos_ + 1 < in_.size() && in_[pos_ + 1] == '\n' ? 2 : 1;
  }

  void end_line() {
    pos_ += line_end_length();
    ++line_;
  }

  bool at_cell_end() const { return pos_ >= in_.size() || in_[pos_] == separator_ || line_end_length() > 0; }

  // One cell up to the separator or the line end; false when a quote is not
  // closed before the end of the input.
  bool read_cell(std::string *cell) {
    if (pos_ < in_.size() && in_[pos_] == '"' && !read_quoted(cell)) return false;
    // Unquoted text, or what follows a closing quote, is taken as it stands.
    size_t from = pos_;
    while (!at_cell_end()) ++pos_;
    cell->append(in_.substr(from, pos_ - from));
    return true;
  }

  bool read_quoted(std::string *cell) {
    ++pos_;
    while (pos_ < in_.size()) {
      char c = in_[pos_++];
      if (c == '"') {
        if (pos_ >= in_.size() || in_[pos_] != '"') return true;
        ++pos_;
      } else if (c == '\r' && pos_ < in_.size() && in_[pos_] == '\n') {
        continue;  // a CRLF inside quotes is kept as a line feed
      } else if (c == '\r') {
        c = '\n';  // and so is a CR alone
        ++line_;
      } else if (c == '\n') {
        ++line_;
      }
      cell->push_back(c);
    }
    return false;
  }

  void resume_after_line_of(size_t start, int start_line) {
    pos_ = start;
    line_ = start_line;
    while (pos_ < in_.size() && line_end_length() == 0) ++pos_;
    if (pos_ < in_.size()) end_line();
  }

  std::string_view in_;
  char separator_;
  size_t pos_ = 0;
  int line_ = 1;
};

bool all_utf8(const std::vector<std::string> &cells) {
  for (const std::string &cell : cells)
    if (!tq_data_is_utf8(cell)) return false;
  return true;
}

bool has_nul(const std::vector<std::string> &cells) {
  for (const std::string &cell : cells)
    if (cell.find('\0') != std::string::npos) return true;
  return false;
}

// Two columns of one name: the second can never be read by that name.
void warn_about_duplicate_columns(const tq_data_table *table, int line) {
  const std::vector<std::string> &columns = table->columns;
  for (size_t later = 1; later < columns.size(); ++later) {
    for (size_t earlier = 0; earlier < later; ++earlier) {
      if (columns[earlier] != columns[later]) continue;
      YLOG_SAY(kOpReadDeckData, kMsgDuplicateColumn, columns[later].c_str(), static_cast<int>(earlier + 1),
               static_cast<int>(later + 1), table->file.c_str(), line);
      break;
    }
  }
}

// Reads the header; false after a warning when the file has none.
bool read_header(delimited_reader &reader, tq_data_table *table) {
  std::vector<std::string> cells;
  std::vector<bool> quoted;
  int line;
  record_status status;
  while ((status = reader.next(&cells, &quoted, &line)) == record_status::kBlank) {
  }
  if (status == record_status::kEnd) {
    YLOG_SAY(kOpReadDeckData, kMsgNoColumnNames, table->file.c_str(), line);
    return false;
  }
  if (status == record_status::kUnterminated) {
    YLOG_SAY(kOpReadDeckData, kMsgHeaderUnterminatedQuote, table->file.c_str(), line);
    return false;
  }
  if (!all_utf8(cells) || has_nul(cells)) {
    YLOG_SAY(kOpReadDeckData, has_nul(cells) ? kMsgHeaderNul : kMsgHeaderInvalidUtf8, table->file.c_str(),
             line);
    return false;
  }
  table->columns = std::move(cells);
  warn_about_duplicate_columns(table, line);
  return true;
}

// Adds the row read at `line`, padded or cut to the number of columns. A
// cell written in quotes is a text, whatever it looks like.
void add_row(tq_data_table *table, std::vector<std::string> &cells, const std::vector<bool> &quoted,
             int number, int line) {
  size_t columns = table->columns.size();
  if (cells.size() > columns)
    YLOG_SAY(kOpReadDeckData, kMsgMoreCells, table->file.c_str(), line);
  else if (cells.size() < columns)
    YLOG_SAY(kOpReadDeckData, kMsgFewerCells, table->file.c_str(), line);
  cells.resize(columns);
  tq_data_row row{number, line, {}};
  row.cells.reserve(columns);
  for (size_t i = 0; i < columns; ++i)
    row.cells.push_back(i < quoted.size() && quoted[i] ? tq_data_text_cell(cells[i])
                                                       : tq_data_read_cell(cells[i]));
  table->rows.push_back(std::move(row));
}

}  // namespace

bool tq_data_read_delimited(std::string_view bytes, char separator, tq_data_table *table) {
  delimited_reader reader(tq_data_skip_bom(bytes), separator);
  if (!read_header(reader, table)) return false;
  std::vector<std::string> cells;
  std::vector<bool> quoted;
  int line, number = 0;
  for (;;) {
    record_status status = reader.next(&cells, &quoted, &line);
    if (status == record_status::kEnd) break;
    if (status == record_status::kBlank) continue;
    ++number;
    if (status == record_status::kUnterminated)
      YLOG_SAY(kOpReadDeckData, kMsgRowUnterminatedQuote, table->file.c_str(), line);
    else if (!all_utf8(cells))
      YLOG_SAY(kOpReadDeckData, kMsgRowInvalidUtf8, table->file.c_str(), line);
    else if (has_nul(cells))
      YLOG_SAY(kOpReadDeckData, kMsgRowNul, number, table->file.c_str(), line);
    else
      add_row(table, cells, quoted, number, line);
  }
  return true;
}
