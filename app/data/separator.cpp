// Finding the separator of a CSV file: each candidate splits the first
// records (quotes honoured, blank lines passed over) and the one that gives
// the header the most columns, with rows that agree, wins.
#include "separator.h"

#include <cstddef>
#include <vector>

namespace {

constexpr char kCandidates[] = {',', ';', '\t', '|'};
// Records looked at: enough to see the rows agree, few enough to stay quick
// on a large file.
constexpr size_t kSampleRecords = 50;

// The cell counts of the first `limit` records of `bytes` split at
// `separator`. A quote at the start of a cell runs to the next lone quote,
// across separators and line ends.
std::vector<size_t> record_widths(std::string_view bytes, char separator, size_t limit) {
  std::vector<size_t> widths;
  size_t cells = 1, pos = 0;
  bool cell_start = true, blank = true;
  while (pos < bytes.size() && widths.size() < limit) {
    char c = bytes[pos++];
    if (c == '"' && cell_start) {
      while (pos < bytes.size() && !(bytes[pos] == '"' && (pos + 1 >= bytes.size() || bytes[pos + 1] != '"')))
        pos += bytes[pos] == '"' ? 2 : 1;
      ++pos;
      cell_start = blank = false;
    } else if (c == separator) {
      ++cells;
      cell_start = true;
      blank = false;
    } else if (c == '\n') {
      if (!blank) widths.push_back(cells);
      cells = 1;
      cell_start = blank = true;
    } else if (c != '\r') {
      cell_start = blank = false;
    }
  }
  if (!blank && widths.size() < limit) widths.push_back(cells);
  return widths;
}

// The header's column count when most rows after it agree with it, else 0.
size_t agreeing_columns(const std::vector<size_t> &widths) {
  if (widths.empty()) return 0;
  size_t agree = 0;
  for (size_t i = 1; i < widths.size(); ++i) agree += widths[i] == widths[0];
  return 2 * agree >= widths.size() - 1 ? widths[0] : 0;
}

}  // namespace

char tq_data_detect_separator(std::string_view bytes) {
  char best = ',';
  size_t best_columns = 1;
  for (char candidate : kCandidates) {
    size_t columns = agreeing_columns(record_widths(bytes, candidate, kSampleRecords));
    if (columns > best_columns) {
      best = candidate;
      best_columns = columns;
    }
  }
  return best;
}

char tq_data_suggest_separator(std::string_view bytes, char used) {
  std::vector<size_t> widths = record_widths(bytes, used, kSampleRecords);
  size_t differ = 0;
  for (size_t i = 1; i < widths.size(); ++i) differ += widths[i] != widths[0];
  if (widths.size() < 2 || 2 * differ <= widths.size() - 1) return 0;
  char better = tq_data_detect_separator(bytes);
  return better != used && agreeing_columns(record_widths(bytes, better, kSampleRecords)) > 1 ? better : 0;
}
