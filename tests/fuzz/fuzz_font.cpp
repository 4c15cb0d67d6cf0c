// libFuzzer target for TrueType/OpenType loading, shaping and subsetting
// (built by scripts/fuzz.sh, not by CMake). The first byte picks the face
// of a collection; the rest is the font file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdflib.h"
#include "sfnt_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  pdf_sfnt_font font;
  std::string error;
  std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (!pdf_sfnt_open(std::move(bytes), data[0] % 4, font, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  for (const char32_t *text : {U"AV office", U"Ωμέγα Привет", U"e\u0301 \u2605 ffi"})
    pdf_sfnt_shape(font, text);
  // A font that loaded always gives a program to embed: its subset, or the
  // whole face when the glyphs used cannot be subset.
  if (pdf_sfnt_subset(font).empty() && pdf_sfnt_whole(font).empty()) __builtin_trap();
  return 0;
}
