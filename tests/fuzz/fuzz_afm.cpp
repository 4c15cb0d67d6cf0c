// libFuzzer target for the AFM reader (built by hand, not by CMake):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I pdf \
//     tests/fuzz/fuzz_afm.cpp pdf/afm.cpp pdf/text_encoding.cpp pdf/encoding_tables.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "afm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pdf_font_metrics metrics;
  std::string error;
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  if (pdf_parse_afm(text, metrics, error) && metrics.name.empty()) __builtin_trap();
  return 0;
}
