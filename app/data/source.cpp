// Locating the format of a data file and reading it into a table.
#include <strings.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "data.h"
#include "data_messages.h"
#include "data_text.h"
#include "encoding.h"
#include "separator.h"
#include "url.h"
#include "workbook.h"

// Loads a data source into a table. tq_data_load takes the bytes from a download or a local file,
// then passes them to the workbook reader or converts them to UTF-8 and parses them as JSON or
// delimited text. A step that fails ends the load with a null pointer. The settings are one value
// for the whole process, which the download code reads, so tq_data_configure has to run before the
// loads it should affect.
#define YLOG_MODULE_NAME "data"

namespace {

struct format_name {
  const char *name;
  tq_data_format format;
};

constexpr format_name kFormats[] = {{"csv", TQ_DATA_CSV},
                                    {"tsv", TQ_DATA_TSV},
                                    {"json", TQ_DATA_JSON},
                                    {"xlsx", TQ_DATA_XLSX},
                                    {"ods", TQ_DATA_ODS}};

tq_data_format format_named(const char *name) {
  for (const format_name &known : kFormats)
    if (strcasecmp(name, known.name) == 0) return known.format;
  return TQ_DATA_UNKNOWN;
}

enum class file_read { kOk, kUnreadable, kTooLarge };

// The bytes of the file at `path`, refused when it holds more than `limit`.
file_read read_whole_file(const char *path, uint64_t limit, std::string *bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return file_read::kUnreadable;
  std::streamoff size = in.tellg();  // -1 for a pipe, whose bytes are counted once read
  // A known size is checked before reading, so a file over the limit is not loaded into memory
  // first. A file of exactly the limit passes.
  if (size > 0 && static_cast<uint64_t>(size) > limit) return file_read::kTooLarge;
  in.clear();
  in.seekg(0);
  std::ostringstream content;
  // Copying an empty file sets the fail state of content, not of in, so it still counts as read
  // and gives no bytes.
  content << in.rdbuf();
  if (in.bad()) return file_read::kUnreadable;
  *bytes = std::move(content).str();
  // Checked again on the real count, since the size may have been unknown or the file may have
  // grown meanwhile.
  if (bytes->size() > limit) return file_read::kTooLarge;
  return file_read::kOk;
}

// The bytes of the data file of `source`; false after a warning.
bool read_data_file(const tq_data_source &source, std::string *bytes) {
  if (tq_is_special_file(source.path.c_str())) {
    YLOG_SAY(kOpReadDeckData, kMsgDataFileNotRegular, source.path.c_str(),
             tq_location_text(source.place).c_str());
    return false;
  }
  file_read result = read_whole_file(source.path.c_str(), source.max_size, bytes);
  if (result == file_read::kUnreadable)
    YLOG_SAY(kOpReadDeckData, kMsgUnreadableDataFile, source.path.c_str(),
             tq_location_text(source.place).c_str());
  else if (result == file_read::kTooLarge)
    YLOG_SAY(kOpReadDeckData, kMsgDataTooLarge, source.path.c_str(),
             static_cast<unsigned long long>(source.max_size), tq_location_text(source.place).c_str());
  return result == file_read::kOk;
}

// The text of a CSV, TSV or JSON file in UTF-8: in the encoding the source
// names, else as guessed.
std::string text_in_utf8(const std::string &bytes, const tq_data_source &source) {
  tq_data_encoding encoding = tq_data_encoding::kAuto;
  // An unknown encoding name gives a warning but does not stop the load.
  if (source.encoding && !tq_data_encoding_named(source.encoding, &encoding))
    YLOG_SAY(kOpReadDeckData, kMsgUnknownEncoding, source.encoding, tq_location_text(source.place).c_str());
  if (encoding == tq_data_encoding::kAuto) {
    encoding = tq_data_guess_encoding(bytes);
    // Only a guessed Windows-1252 is reported; one the source names itself is used silently.
    if (encoding == tq_data_encoding::kWindows1252)
      YLOG_SAY(kOpReadDeckData, kMsgReadAsWindows1252, source.path.c_str(),
               tq_location_text(source.place).c_str());
  }
  // Returned byte for byte, including a byte order mark, which is why read_delimited skips the
  // mark before it examines separators.
  if (encoding == tq_data_encoding::kUtf8) return bytes;
  return tq_data_to_utf8(bytes, encoding);
}

// A tab would be invisible in a message, so it is spelled out.
std::string separator_name(char separator) {
  return separator == '\t' ? "tab" : std::string(1, separator);
}

// CSV or TSV, with the separator found from the header when none was given
// and a hint when most rows disagree with the header.
bool read_delimited(std::string_view text, const tq_data_source &source, tq_data_table *table) {
  char separator = source.separator;
  // Zero means no separator was given. TSV then takes the tab without looking, while "a;b" over
  // "1;2" is found to use ";". The mark is skipped because a quote after it would not count as the
  // start of a cell.
  if (!separator)
    separator = source.format == TQ_DATA_TSV ? '\t' : tq_data_detect_separator(tq_data_skip_bom(text));
  if (!tq_data_read_delimited(text, separator, table)) return false;
  // Only a hint: the table keeps the rows as read with the first separator.
  if (char better = tq_data_suggest_separator(tq_data_skip_bom(text), separator))
    YLOG_SAY(kOpReadDeckData, kMsgSuggestSeparator, table->file.c_str(), separator_name(better).c_str(),
             tq_location_text(source.place).c_str());
  return true;
}

}  // namespace

namespace {

tq_data_settings current_settings;

}  // namespace

void tq_data_configure(const tq_data_settings &settings) {
  current_settings = settings;
}

const tq_data_settings &tq_data_current_settings() {
  return current_settings;
}

tq_data_format tq_data_format_of(const char *path, const char *format) {
  // A given format settles the matter: when its name is unknown the result is TQ_DATA_UNKNOWN, and
  // the extension is not tried.
  if (format) return format_named(format);
  const char *dot = path ? strrchr(path, '.') : nullptr;
  // A dot before the last slash belongs to a directory, so "v1.2/cards" has no extension, while
  // "v1.2/cards.CSV" is CSV.
  if (!dot || strchr(dot, '/')) return TQ_DATA_UNKNOWN;
  return format_named(dot + 1);
}

std::unique_ptr<tq_data_table> tq_data_load(const tq_data_source &source) {
  std::string bytes;
  tq_data_format format = source.format;
  // Only a download may change format; a local file keeps the one in source.
  if (tq_data_is_url(source.path) ? !tq_data_download(source, &bytes, &format)
                                  : !read_data_file(source, &bytes))
    return nullptr;
  auto table = std::make_unique<tq_data_table>();
  // Set before a reader runs, because the warnings name table->file.
  table->file = source.path;
  // The readers choose by the format in the source they get, so they need a copy holding the one
  // the download settled.
  tq_data_source found = source;
  found.format = format;
  if (format == TQ_DATA_XLSX || format == TQ_DATA_ODS)
    return tq_data_read_workbook(bytes, found, table.get()) ? std::move(table) : nullptr;
  std::string text = text_in_utf8(bytes, source);
  // Any format other than JSON that gets here, TQ_DATA_UNKNOWN included, is read as delimited
  // text.
  bool read = format == TQ_DATA_JSON ? tq_data_read_json(text, table.get())
                                     : read_delimited(text, found, table.get());
  return read ? std::move(table) : nullptr;
}
