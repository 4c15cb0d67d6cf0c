// libFuzzer target for the Type 1 splitter (built by hand, not by CMake):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I pdf \
//     tests/fuzz/fuzz_type1.cpp pdf/type1.cpp
#include <cstddef>
#include <cstdint>
#include <string>

#include "type1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  pdf_type1_font font;
  std::string error;
  const std::string_view file(reinterpret_cast<const char *>(data), size);
  // A split must account for every byte it returns.
  if (pdf_split_type1(file, font, error) && font.length1 + font.length2 + font.length3 != font.data.size())
    __builtin_trap();
  return 0;
}
