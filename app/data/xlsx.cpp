// XLSX workbooks (Office Open XML): the workbook part lists the sheets, its
// relationships give each sheet's part, shared strings (with their styled
// runs, kept as markup when asked) and cell styles (which say which numbers
// are dates or times) are read first, then the chosen sheet's cells in one
// pass.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "rich_text.h"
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

// What attribute `val` of a run property (`<b/>`, `<i val="0"/>`,
// `<u val="none"/>`) says: on unless it is written off.
bool property_on(const std::string &value) {
  return value != "0" && value != "false" && value != "none";
}

// The text of a string item (`si` of the shared strings, `is` of an inline
// string): its runs (`r`), each styled by its properties (`rPr`), and the
// text outside runs; phonetic guides (`rPh`) left out.
class string_runs {
 public:
  explicit string_runs(bool markup) : text_(markup) {}
  void clear() { text_.clear(); }
  std::string text() const { return text_.text(); }

  void open(std::string_view name, const std::string &value) {
    if (in_properties_) {
      if (name == "b") style_.bold = property_on(value);
      if (name == "i") style_.italic = property_on(value);
      if (name == "u") style_.underline = property_on(value);
      if (name == "strike") style_.strikeout = property_on(value);
    }
    if (name == "rPr") in_properties_ = true;
    if (name == "rPh") in_phonetic_ = true;
    if (name == "t") in_text_ = true;
  }
  void close(std::string_view name) {
    if (name == "r") style_ = tq_run_style{};
    if (name == "rPr") in_properties_ = false;
    if (name == "rPh") in_phonetic_ = false;
    if (name == "t") in_text_ = false;
  }
  void text(const std::string &text) {
    if (in_text_ && !in_phonetic_) text_.append(text, style_);
  }

 private:
  tq_rich_text text_;
  tq_run_style style_;
  bool in_properties_ = false, in_phonetic_ = false, in_text_ = false;
};

// The texts of xl/sharedStrings.xml, each `si` as string_runs reads it. An
// empty string costs more than its few bytes of XML, so the strings are
// counted against the budget left.
class shared_strings_part : public tq_xml_events {
 public:
  shared_strings_part(size_t budget, bool markup) : budget_(budget), runs_(markup) {}
  std::vector<std::string> strings;
  bool too_large = false;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "si") {
      if ((strings.size() + 1) * sizeof(std::string) > budget_) {
        too_large = true;
        return stop();
      }
      in_item_ = true;
      runs_.clear();
    } else if (in_item_) {
      runs_.open(name, attribute(attributes, count, "val"));
    }
  }
  void close(std::string_view name) override {
    if (name == "si") {
      strings.push_back(runs_.text());
      in_item_ = false;
    } else if (in_item_) {
      runs_.close(name);
    }
  }
  void text(const char *text) override {
    if (in_item_) runs_.text(decoded(text));
  }

 private:
  size_t budget_;
  string_runs runs_;
  bool in_item_ = false;
};

// How a cell style shows a number: as it is, as a date (with its time when
// it has one), or as a time of day or, with `[h]`, elapsed hours.
struct number_display {
  enum kind { kNumber, kDate, kTime } kind = kNumber;
  bool seconds = false;  // a time shows its seconds
  bool elapsed = false;  // a time counts hours past 24
};

// Built-in number formats 14 to 17 and 22 show dates, 18 to 21 and 45 to 47
// times.
number_display builtin_format(long id) {
  number_display display;
  if ((id >= 14 && id <= 17) || id == 22) display.kind = number_display::kDate;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) display.kind = number_display::kTime;
  display.seconds = id == 19 || id == 21 || id >= 45;
  display.elapsed = id == 46;
  return display;
}

// True for the inside of an elapsed-time bracket: `h`, `mm`, `ss`.
bool elapsed_time_code(std::string_view inside) {
  if (inside.empty()) return false;
  for (char c : inside)
    if (c != 'h' && c != 'H' && c != 'm' && c != 'M' && c != 's' && c != 'S') return false;
  return true;
}

// A custom format code shows a date when, outside quoted texts, escaped
// characters and bracketed parts, it holds a day or a year, and a time when
// it holds hours or seconds instead (`[h]` counts elapsed hours).
number_display custom_format(const std::string &code) {
  bool quoted = false, date = false, time = false, seconds = false, elapsed = false;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') quoted = !quoted;
    if (quoted || c == '"') continue;
    if (c == '\\' || c == '_' || c == '*') {  // the next character is printed or fills
      ++i;
      continue;
    }
    if (c == '[') {
      size_t end = code.find(']', i);
      if (end == std::string::npos) break;
      std::string_view inside = std::string_view(code).substr(i + 1, end - i - 1);
      if (elapsed_time_code(inside)) {
        time = elapsed = true;
        seconds = seconds || inside.find_first_of("sS") != std::string_view::npos;
      }
      i = end;
      continue;
    }
    date = date || c == 'd' || c == 'D' || c == 'y' || c == 'Y';
    time = time || c == 'h' || c == 'H' || c == 's' || c == 'S';
    seconds = seconds || c == 's' || c == 'S';
  }
  number_display display;
  if (date)
    display.kind = number_display::kDate;
  else if (time)
    display = number_display{number_display::kTime, seconds, elapsed};
  return display;
}

// For each cell style of xl/styles.xml (the `s` of a cell), how it shows a
// number.
class styles_part : public tq_xml_events {
 public:
  std::vector<number_display> displays;

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (name == "numFmt") {
      long id = atol(attribute(attributes, count, "numFmtId", "0").c_str());
      custom_[id] = custom_format(attribute(attributes, count, "formatCode"));
    } else if (name == "cellXfs") {
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_) {
      long id = atol(attribute(attributes, count, "numFmtId", "0").c_str());
      auto custom = custom_.find(id);
      displays.push_back(custom != custom_.end() ? custom->second : builtin_format(id));
    }
  }
  void close(std::string_view name) override {
    if (name == "cellXfs") in_cell_formats_ = false;
  }
  void text(const char *) override {}

 private:
  std::unordered_map<long, number_display> custom_;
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

// A time serial (a fraction of a day) as "HH:MM" or "HH:MM:SS", 24-hour,
// minutes cut as a spreadsheet shows them. A time of day drops whole days;
// elapsed hours keep counting past 24.
std::string time_text(double serial, const number_display &display) {
  if (!std::isfinite(serial) || serial < 0 || serial > 3e6) return tq_sheet_number_text(serial);
  long seconds = std::lround(serial * 86400);
  if (!display.elapsed) seconds %= 86400;
  char text[40];
  if (display.seconds)
    snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    snprintf(text, sizeof text, "%02ld:%02ld", seconds / 3600, seconds / 60 % 60);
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
  sheet_part(tq_sheet_grid *grid, const std::vector<std::string> &strings,
             const std::vector<number_display> &displays, bool date1904, bool markup)
      : grid_(grid), strings_(strings), displays_(displays), date1904_(date1904), inline_(markup) {}

  void open(std::string_view name, const char *const *attributes, size_t count) override {
    if (in_inline_) {
      inline_.open(name, attribute(attributes, count, "val"));
    } else if (name == "row") {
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
      inline_.clear();
    } else if (name == "v") {
      in_value_ = true;
    } else if (name == "is") {
      in_inline_ = true;
    }
    if (grid_->too_large()) stop();
  }
  void close(std::string_view name) override {
    if (name == "is") {
      in_inline_ = false;
    } else if (in_inline_) {
      inline_.close(name);
    } else if (name == "c") {
      grid_->put(column_, cell_text());
      next_column_ = column_ + 1;
    } else if (name == "v") {
      in_value_ = false;
    }
  }
  void text(const char *text) override {
    if (in_inline_)
      inline_.text(decoded(text));
    else if (in_value_)
      value_ += decoded(text);
  }

 private:
  std::string cell_text() const {
    if (type_ == "s") {
      size_t index = strtoul(value_.c_str(), nullptr, 10);
      return index < strings_.size() ? strings_[index] : std::string();
    }
    if (type_ == "inlineStr") return inline_.text();
    if (type_ == "b") return value_ == "1" || value_ == "true" ? "1" : value_.empty() ? "" : "0";
    if (type_ == "n" && !value_.empty()) {
      number_display display = style_ < displays_.size() ? displays_[style_] : number_display{};
      double serial = strtod(value_.c_str(), nullptr);
      if (display.kind == number_display::kDate) return iso_date(serial, date1904_);
      if (display.kind == number_display::kTime) return time_text(serial, display);
      return tq_sheet_value_text(value_);
    }
    return value_;  // str (a formula's text), e (an error such as #DIV/0!), d (ISO date)
  }

  tq_sheet_grid *grid_;
  const std::vector<std::string> &strings_;
  const std::vector<number_display> &displays_;
  bool date1904_;
  uint64_t next_row_ = 0, next_column_ = 0, column_ = 0;
  std::string type_, value_;
  size_t style_ = 0;
  bool in_value_ = false, in_inline_ = false;
  string_runs inline_;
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

tq_workbook_status tq_data_read_xlsx(std::string_view bytes, const tq_workbook_request &request,
                                     tq_data_table *table) {
  tq_zip_archive archive(bytes, request.budget);
  std::string content;
  tq_zip_status status = archive.read("xl/workbook.xml", &content);
  workbook_part workbook;
  if (status != tq_zip_status::kOk) return status_of(status);
  if (!workbook.parse(content) || workbook.names.empty()) return tq_workbook_status::kNotAWorkbook;
  long index = tq_sheet_index(workbook.names, request.sheet);
  if (index < 0) return tq_workbook_status::kNoSuchSheet;

  relations_part relations(workbook.relations[index]);
  if ((status = archive.read("xl/_rels/workbook.xml.rels", &content)) != tq_zip_status::kOk)
    return status_of(status);
  if (!relations.parse(content) || relations.target.empty()) return tq_workbook_status::kNotAWorkbook;

  shared_strings_part strings(archive.remaining(), request.markup);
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
  sheet_part cells(&grid, strings.strings, styles.displays, workbook.date1904, request.markup);
  cells.parse(content);
  if (grid.too_large()) return tq_workbook_status::kTooLarge;
  return grid.fill(table) ? tq_workbook_status::kOk : tq_workbook_status::kEmpty;
}
