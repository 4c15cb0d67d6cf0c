// Declared fonts registered with the PDF document.
#include <string>

#include "document.h"
#include "document_messages.h"
#include "expr/expr.h"
#include "font_fallbacks.h"
#include "pdflib.h"

#define YLOG_MODULE_NAME "document"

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

// A TrueType/OpenType font; a file that cannot be used is reported with the
// reason and leaves the font unknown to texts.
void load_font_file(tq_main *main, tq_font *font) {
  tq_note_used_file(main, font->file->c_str());
  register_font_file(main->pdf, "FontOutline", tq_c_str(font->id), font->file->c_str());
  std::string options = font->index > 0 ? "index " + std::to_string(font->index) : "";
  font->handle = PDF_load_font(main->pdf, tq_c_str(font->id), 0, "unicode", options.c_str());
  if (font->handle < 0)
    YLOG_SAY(kOpCreateDocument, kMsgCannotUseFontFile, font->file->c_str(), PDF_get_errmsg(main->pdf));
}

}  // namespace

void tq_load_fonts(tq_main *main) {
  for (size_t i = 0; i < main->fonts.size(); ++i) {
    tq_font *font = main->fonts[i].get();
    if (font->file) {
      load_font_file(main, font);
      continue;
    }
    tq_note_used_file(main, tq_c_str(font->metrics));
    tq_note_used_file(main, tq_c_str(font->outline));
    register_font_file(main->pdf, "FontAFM", tq_c_str(font->id), tq_c_str(font->metrics));
    register_font_file(main->pdf, "FontOutline", tq_c_str(font->id), tq_c_str(font->outline));
    font->handle =
        PDF_load_font(main->pdf, font->id ? font->id->c_str() : "", 0, "iso8859-15", "embedding=true");
  }
  tq_set_fallback_fonts(main);
}
