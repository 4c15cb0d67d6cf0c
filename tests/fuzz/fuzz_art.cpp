// libFuzzer target for vector artwork: the first input byte picks SVG (even)
// or PDF (odd), the rest is the file. It is loaded into a document, placed
// recoloured and as it is, and the document written, as a deck would.
// Not part of the CMake build: see README.md in this folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pdflib.h"
#include "temporary_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const char *type = data[0] % 2 == 0 ? "svg" : "pdf";
  temporary_file input(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
  temporary_file output("");
  if (input.path.empty() || output.path.empty()) return 0;
  PDF *pdf = PDF_new();
  try {
    PDF_begin_document(pdf, output.path.c_str(), 0, "");
    PDF_begin_page_ext(pdf, 200, 200, "");
    int plain = PDF_load_image(pdf, type, input.path.c_str(), 0, "");
    int recolored = PDF_load_image(pdf, type, input.path.c_str(), 0, "recolor {0 0.5 1}");
    // A load either gives an image or says why not.
    if ((plain < 0) != (recolored < 0)) __builtin_trap();
    if (plain >= 0) {
      PDF_fit_image(pdf, plain, 0, 0, "boxsize {100 100} position {50 50} fitmethod slice");
      PDF_fit_image(pdf, recolored, 100, 100, "boxsize {100 100} position 0 fitmethod meet");
    } else if (PDF_get_errmsg(pdf)[0] == '\0') {
      __builtin_trap();
    }
    PDF_end_page_ext(pdf, "");
    PDF_end_document(pdf, "");
  } catch (const pdf_error &) {
    // A kit error ends the document, as in a run.
  }
  PDF_delete(pdf);
  return 0;
}
