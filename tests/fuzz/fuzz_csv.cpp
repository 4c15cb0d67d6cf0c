// libFuzzer target: the CSV reader on arbitrary bytes. The first byte picks
// the separator (its value itself, or "," when it is a quote or a line end);
// the rest is the file. The table is then turned into variables as a card
// would set them. Built and run by scripts/fuzz.sh (target "csv"). Any
// crash, leak, hang or sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/data.h"
#include "expr/expr.h"
#include "ylog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  ylog_set_level(YLOG_CRIT + 1);  // the warnings are not the subject here
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  char separator = static_cast<char>(data[0]);
  if (separator == '"' || separator == '\n' || separator == '\r') separator = ',';
  std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  tq_data_table table;
  table.file = "fuzz.csv";
  if (!tq_data_read_delimited(bytes, separator, &table)) return 0;
  tq_main main{};
  if (tq_expr_open_context(&main) != 1) return 0;
  for (const tq_data_row &row : table.rows)
    for (size_t i = 0; i < table.columns.size(); ++i)
      tq_data_set_variable(&main, table.columns[i].c_str(), row.cells[i]);
  tq_expr_free(&main);
  return 0;
}
