// Declared fonts registered with the PDF document.
#include <string>

#include "document.h"
#include "pdflib.h"

namespace {

// Sets the search path to the directory of `path`, when it has one, and
// registers the file name under `key` for the font `id`.
void register_font_file(PDF *pdf, const char *key, const char *id, const char *path) {
  if (!path) return;
  std::string file = path;
  size_t slash = file.rfind('/');
  if (slash != std::string::npos) {
    PDF_set_parameter(pdf, "SearchPath", file.substr(0, slash).c_str());
    file.erase(0, slash + 1);
  }
  std::string value = std::string(id ? id : "") + "=" + file;
  PDF_set_parameter(pdf, key, value.c_str());
}

}  // namespace

int tq_load_fonts(tq_main *main) {
  for (uint32_t i = 0; i < yvect_count(main->fonts); ++i) {
    tq_font *font = static_cast<tq_font *>(main->fonts[i]);
    register_font_file(main->pdf, "FontAFM", font->id, font->metrics);
    register_font_file(main->pdf, "FontOutline", font->id, font->outline);
    font->handle = PDF_load_font(main->pdf, font->id ? font->id : "", 0, "iso8859-15", "embedding=true");
  }
  return 1;
}
