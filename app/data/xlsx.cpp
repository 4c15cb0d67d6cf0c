// XLSX workbooks (Office Open XML): the workbook part lists the sheets, its
// relationships give each sheet's part, shared strings and cell styles
// (which say which numbers are dates) are read first, then the chosen
// sheet's cells in one pass.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "sheet_grid.h"
#include "workbook.h"
#include "xml_events.h"
#include "zip_archive.h"

namespace {

// The sheets of xl/workbook.xml in order, and its date system.
class workbook_part : public tq_xml_events {
 public:
  std::vector<std::string> names, relations;
  bool date1904 = false;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "sheet") {
      names.push_back(attribute(attributes, count, "name"));
      relations.push_back(attribute(attributes, count, "r:id"));
    } else if (name == "workbookPr") {
      std::string value = attribute(attributes, count, "date1904", "0");
      date1904 = value == "1" || value == "true";
    }
  }
  void close(std::string_view) override {}
  void text(const char *) override {}
};

// The target of one relationship of xl/_rels/workbook.xml.rels.
class relations_part : public tq_xml_events {
 public:
  explicit relations_part(std::string id) : id_(std::move(id)) {}
  std::string target;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "Relationship" && attribute(attributes, count, "Id") == id_)
      target = attribute(attributes, count, "Target");
  }
  void close(std::string_view) override {}
  void text(const char *) override {}

 private:
  std::string id_;
};

// The texts of xl/sharedStrings.xml: each `si` is the text of its runs,
// phonetic guides left out. An empty string costs more than its few bytes
// of XML, so the strings are counted against the budget left.
class shared_strings_part : public tq_xml_events {
 public:
  explicit shared_strings_part(size_t budget) : budget_(budget) {}
  std::vector<std::string> strings;
  bool too_large = false;

  void open(std::string_view name, const char *const *, size_t) override {
    if (name == "si") {
      if ((strings.size() + 1) * sizeof(std::string) > budget_) {
        too_large = true;
        return stop();
      }
      strings.emplace_back();
    }
    if (name == "rPh") in_phonetic_ = true;
    if (name == "t") in_text_ = true;
  }
  void close(std::string_view name) override {
    if (name == "rPh") in_phonetic_ = false;
    if (name == "t") in_text_ = false;
  }
  void text(const char *text) override {
    if (in_text_ && !in_phonetic_ && !strings.empty()) strings.back() += decoded(text);
  }

 private:
  size_t budget_;
  bool in_phonetic_ = false, in_text_ = false;
};

// Built-in number formats 14 to 22 and 45 to 47 show dates and times.
bool builtin_date_format(long id) {
  return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

// A custom format code shows a date when, outside quoted texts and
// bracketed parts, it holds a day or a year.
bool date_format_code(const std::string &code) {
  bool quoted = false, bracketed = false;
  for (char c : code) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') bracketed = true;
    if (c == ']') bracketed = false;
    if (!bracketed && (c == 'd' || c == 'D' || c == 'y' || c == 'Y')) return true;
  }
  return false;
}

// For each cell style of xl/styles.xml (the `s` of a cell), whether it shows
// a date.
class styles_part : public tq_xml_events {
 public:
  std::vector<bool> is_date;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "numFmt") {
      long id = atol(attribute(attributes, count, "numFmtId", "0").c_str());
      custom_dates_[id] = date_format_code(attribute(attributes, count, "formatCode"));
    } else if (name == "cellXfs") {
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_) {
      long id = atol(attribute(attributes, count, "numFmtId", "0").c_str());
      auto custom = custom_dates_.find(id);
      is_date.push_back(custom != custom_dates_.end() ? custom->second : builtin_date_format(id));
    }
  }
  void close(std::string_view name) override {
    if (name == "cellXfs") in_cell_formats_ = false;
  }
  void text(const char *) override {}

 private:
  std::unordered_map<long, bool> custom_dates_;
  bool in_cell_formats_ = false;
};

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
void civil_from_days(long days, int *year, int *month, int *day) {
  days += 719468;
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long doe = days - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

// A date serial as an ISO date, with the time when it has one. The 1900
// system counts a 29 February 1900 that never was, so its serials from 61
// on start a day earlier than those before.
std::string iso_date(double serial, bool date1904) {
  if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return tq_sheet_number_text(serial);
  long whole = static_cast<long>(std::floor(serial));
  long seconds = std::lround((serial - whole) * 86400);
  if (seconds == 86400) ++whole, seconds = 0;
  long epoch_offset = date1904 ? -24107 : (whole < 61 ? -25568 : -25569);  // serial of 1970-01-01
  int year, month, day;
  civil_from_days(whole + epoch_offset, &year, &month, &day);
  char text[40];
  if (seconds == 0)
    snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  else
    snprintf(text, sizeof text, "%04d-%02d-%02dT%02ld:%02ld:%02ld", year, month, day, seconds / 3600,
             seconds / 60 % 60, seconds % 60);
  return text;
}

// "BC12" to 0-based column 54 and row 11; false for a reference that is not
// letters then digits or that lies past any sheet.
bool read_reference(const std::string &reference, uint64_t *column, uint64_t *row) {
  size_t i = 0;
  uint64_t letters = 0, digits = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && letters < 1e6; ++i)
    letters = letters * 26 + (reference[i] - 'A' + 1);
  size_t digit_start = i;
  for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && digits < 1e9; ++i)
    digits = digits * 10 + (reference[i] - '0');
  if (letters == 0 || digits == 0 || i != reference.size() || digit_start == i) return false;
  *column = letters - 1;
  *row = digits - 1;
  return true;
}

// The cells of one worksheet part into the grid.
class sheet_part : public tq_xml_events {
 public:
  sheet_part(tq_sheet_grid *grid, const std::vector<std::string> &strings, const std::vector<bool> &dates,
             bool date1904)
      : grid_(grid), strings_(strings), dates_(dates), date1904_(date1904) {}

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "row") {
      uint64_t index = next_row_;
      std::string number = attribute(attributes, count, "r");
      if (!number.empty()) index = std::max<uint64_t>(next_row_, strtoull(number.c_str(), nullptr, 10) - 1);
      grid_->start_row(index);
      next_row_ = index + 1;
      next_column_ = 0;
    } else if (name == "c") {
      uint64_t column = next_column_, row;
      read_reference(attribute(attributes, count, "r"), &column, &row);
      column_ = std::max(column, next_column_);
      type_ = attribute(attributes, count, "t", "n");
      style_ = strtoul(attribute(attributes, count, "s", "0").c_str(), nullptr, 10);
      value_.clear();
    } else if (name == "v" || name == "t") {
      in_value_ = true;
    } else if (name == "rPh") {
      in_phonetic_ = true;
    }
    if (grid_->too_large()) stop();
  }
  void close(std::string_view name) override {
    if (name == "c") {
      grid_->put(column_, cell_text());
      next_column_ = column_ + 1;
    } else if (name == "v" || name == "t") {
      in_value_ = false;
    } else if (name == "rPh") {
      in_phonetic_ = false;
    }
  }
  void text(const char *text) override {
    if (in_value_ && !in_phonetic_) value_ += decoded(text);
  }

 private:
  std::string cell_text() const {
    if (type_ == "s") {
      size_t index = strtoul(value_.c_str(), nullptr, 10);
      return index < strings_.size() ? strings_[index] : std::string();
    }
    if (type_ == "b") return value_ == "1" || value_ == "true" ? "1" : value_.empty() ? "" : "0";
    if (type_ == "n" && !value_.empty()) {
      bool date = style_ < dates_.size() && dates_[style_];
      return date ? iso_date(strtod(value_.c_str(), nullptr), date1904_) : tq_sheet_value_text(value_);
    }
    return value_;  // str (a formula's text), inlineStr, e (an error such as #DIV/0!), d (ISO date)
  }

  tq_sheet_grid *grid_;
  const std::vector<std::string> &strings_;
  const std::vector<bool> &dates_;
  bool date1904_;
  uint64_t next_row_ = 0, next_column_ = 0, column_ = 0;
  std::string type_, value_;
  size_t style_ = 0;
  bool in_value_ = false, in_phonetic_ = false;
};

// The part a workbook relationship target names: relative to xl/ unless it
// starts with "/".
std::string part_of_target(const std::string &target) {
  return target.empty() || target[0] != '/' ? "xl/" + target : target.substr(1);
}

tq_workbook_status status_of(tq_zip_status status) {
  return status == tq_zip_status::kTooLarge ? tq_workbook_status::kTooLarge
                                            : tq_workbook_status::kNotAWorkbook;
}

}  // namespace

tq_workbook_status tq_data_read_xlsx(std::string_view bytes, const std::string &sheet, size_t budget,
                                     tq_data_table *table) {
  tq_zip_archive archive(bytes, budget);
  std::string content;
  tq_zip_status status = archive.read("xl/workbook.xml", &content);
  workbook_part workbook;
  if (status != tq_zip_status::kOk) return status_of(status);
  if (!workbook.parse(content) || workbook.names.empty()) return tq_workbook_status::kNotAWorkbook;
  long index = tq_sheet_index(workbook.names, sheet);
  if (index < 0) return tq_workbook_status::kNoSuchSheet;

  relations_part relations(workbook.relations[index]);
  if ((status = archive.read("xl/_rels/workbook.xml.rels", &content)) != tq_zip_status::kOk)
    return status_of(status);
  if (!relations.parse(content) || relations.target.empty()) return tq_workbook_status::kNotAWorkbook;

  shared_strings_part strings(archive.remaining());
  if ((status = archive.read("xl/sharedStrings.xml", &content)) == tq_zip_status::kOk)
    strings.parse(content);
  else if (status != tq_zip_status::kMissing)
    return status_of(status);
  if (strings.too_large) return tq_workbook_status::kTooLarge;
  styles_part styles;
  if ((status = archive.read("xl/styles.xml", &content)) == tq_zip_status::kOk)
    styles.parse(content);
  else if (status != tq_zip_status::kMissing)
    return status_of(status);

  if ((status = archive.read(part_of_target(relations.target).c_str(), &content)) != tq_zip_status::kOk)
    return status_of(status);
  tq_sheet_grid grid(archive.remaining());
  sheet_part cells(&grid, strings.strings, styles.is_date, workbook.date1904);
  cells.parse(content);
  if (grid.too_large()) return tq_workbook_status::kTooLarge;
  return grid.fill(table) ? tq_workbook_status::kOk : tq_workbook_status::kEmpty;
}
