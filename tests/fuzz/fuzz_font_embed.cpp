// libFuzzer target for TrueType/OpenType fonts in a whole document: the
// first input byte picks the face of a collection, the rest is the font
// file. It is loaded, texts are shaped and drawn in it, and the document is
// written, which subsets the font. A font that loaded must never cost the
// document: the run traps when one did.
// Not part of the CMake build: see README.md in this folder.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "pdflib.h"
#include "temporary_file.h"

namespace {

bool is_written(const std::string &path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && status.st_size > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  temporary_file font_file(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  temporary_file output("");
  if (font_file.path.empty() || output.path.empty()) return 0;
  const std::string face = "index " + std::to_string(data[0] % 4);
  PDF *pdf = PDF_new();
  int font = -1;
  try {
    PDF_begin_document(pdf, output.path.c_str(), 0, "");
    PDF_set_parameter(pdf, "FontOutline", ("Fuzzed=" + font_file.path).c_str());
    font = PDF_load_font(pdf, "Fuzzed", 0, "unicode", face.c_str());
    if (font < 0 && PDF_get_errmsg(pdf)[0] == '\0') __builtin_trap();  // a refusal always says why
    PDF_begin_page_ext(pdf, 300, 300, "");
    if (font >= 0) {
      PDF_setfont(pdf, font, 12);
      double y = 280;
      for (const char *text : {"AV office ffi", "Ωμέγα Привет", "e\u0301 \u2605 café"}) {
        PDF_fit_textline(pdf, text, 0, 10, y, "");
        y -= 20;
      }
      PDF_show_boxed(pdf, "Wrapped text in a box, justified", 10, 100, 200, 80, "justify", "");
    }
    PDF_end_page_ext(pdf, "");
    PDF_end_document(pdf, "");
  } catch (const pdf_error &) {
    if (font >= 0) __builtin_trap();  // the font loaded, then lost the document
  }
  PDF_delete(pdf);
  if (font >= 0 && !is_written(output.path)) __builtin_trap();
  return 0;
}
