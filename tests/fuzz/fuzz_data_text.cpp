// libFuzzer target: the text of data files before the CSV reader. The first
// byte picks the encoding the rest is converted from (or the guess); the
// UTF-8 text is then checked, its separator found and suggested, and it is
// read as CSV with that separator. Built and run by scripts/fuzz.sh (target
// "data_text").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/data.h"
#include "data/data_text.h"
#include "data/encoding.h"
#include "data/separator.h"
#include "ylog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  ylog_set_level(YLOG_CRIT + 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  constexpr tq_data_encoding kEncodings[] = {tq_data_encoding::kAuto,        tq_data_encoding::kUtf8,
                                             tq_data_encoding::kWindows1252, tq_data_encoding::kIso8859_1,
                                             tq_data_encoding::kIso8859_15,  tq_data_encoding::kUtf16};
  tq_data_encoding encoding = kEncodings[data[0] % std::size(kEncodings)];
  std::string_view bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (encoding == tq_data_encoding::kAuto) encoding = tq_data_guess_encoding(bytes);
  std::string text = tq_data_to_utf8(bytes, encoding);
  // Every conversion but from UTF-8 itself gives well-formed UTF-8.
  if (encoding != tq_data_encoding::kUtf8 && !tq_data_is_utf8(text)) __builtin_trap();
  char separator = tq_data_detect_separator(text);
  tq_data_suggest_separator(text, separator);
  tq_data_table table;
  table.file = "fuzz.csv";
  tq_data_read_delimited(text, separator, &table);
  return 0;
}
