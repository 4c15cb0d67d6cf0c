// Locating the format of a data file and reading it into a table.
#include <strings.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "data.h"
#include "data_messages.h"

#define YLOG_MODULE_NAME "data"

namespace {

struct format_name {
  const char *name;
  tq_data_format format;
};

constexpr format_name kFormats[] = {{"csv", TQ_DATA_CSV}, {"tsv", TQ_DATA_TSV}, {"json", TQ_DATA_JSON}};

tq_data_format format_named(const char *name) {
  for (const format_name &known : kFormats)
    if (strcasecmp(name, known.name) == 0) return known.format;
  return TQ_DATA_UNKNOWN;
}

bool read_whole_file(const char *path, std::string *bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  *bytes = std::move(content).str();
  return true;
}

}  // namespace

tq_data_format tq_data_format_of(const char *path, const char *format) {
  if (format) return format_named(format);
  const char *dot = path ? strrchr(path, '.') : nullptr;
  if (!dot || strchr(dot, '/')) return TQ_DATA_UNKNOWN;
  return format_named(dot + 1);
}

std::unique_ptr<tq_data_table> tq_data_load(const char *path, tq_data_format format, char separator,
                                            int line) {
  std::string bytes;
  if (tq_is_special_file(path)) {
    YLOG_SAY(kOpReadDeckData, kMsgDataFileNotRegular, path, line);
    return nullptr;
  }
  if (!read_whole_file(path, &bytes)) {
    YLOG_SAY(kOpReadDeckData, kMsgUnreadableDataFile, path, line);
    return nullptr;
  }
  auto table = std::make_unique<tq_data_table>();
  table->file = path;
  bool read = format == TQ_DATA_JSON ? tq_data_read_json(bytes, table.get())
                                     : tq_data_read_delimited(bytes, separator, table.get());
  return read ? std::move(table) : nullptr;
}
