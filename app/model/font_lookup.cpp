// Finds fonts by name among those of the run and loads a standard PDF font
// into the document the first time it is named, so each is loaded once.
#include "font_lookup.h"

#include <cstdlib>
#include <cstring>

#include "conf.h"
#include "expr_table.h"
#include "model_messages.h"
#include "pdflib.h"
#include "ymalloc.h"

#define YLOG_MODULE_NAME "card"

namespace {

constexpr const char *kStandardFonts[] = {
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats",
};

bool is_standard_font(const char *name) {
  for (const char *standard : kStandardFonts) {
    if (strcmp(name, standard) == 0) return true;
  }
  return false;
}

tq_font *find_font(const tq_main *main, const char *name) {
  for (const std::unique_ptr<tq_font> &owned : main->fonts) {
    tq_font *font = owned.get();
    // A font file that could not be loaded leaves its id unknown.
    if (font->file && font->handle < 0) continue;
    if (font->id && *font->id == name) return font;
  }
  return nullptr;
}

// The standard families, each as its regular, bold, italic and bold-italic
// members.
constexpr const char *kStandardFamilies[][4] = {
    {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
    {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
    {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
};

// The member `face` of the standard family that `name` belongs to, or null.
// A member asked for a face adds it to its own: Helvetica-Bold in italic is
// Helvetica-BoldOblique.
const char *standard_face(const char *name, tq_font_face face) {
  for (const auto &family : kStandardFamilies) {
    for (int own = 0; own < 4; ++own)
      if (strcmp(family[own], name) == 0) return family[own | face];
  }
  return nullptr;
}

constexpr const char *kFaceNames[] = {"regular", "bold", "italic", "bold-italic"};

// Loads a standard font (embedded when the run asks for it) and keeps its
// record; the handle is stored as the kit gives it.
int load_standard_font(tq_main *main, const char *name) {
  int handle = PDF_load_font(main->pdf, name, 0, "host", main->embed_fonts ? "embedding true" : "");
  auto font = std::make_unique<tq_font>();
  font->id = name;
  font->handle = handle;
  main->fonts.push_back(std::move(font));
  return handle;
}

}  // namespace

int tq_find_font(tq_main *main, const char *name) {
  if (!main || !name) return -1;
  if (const tq_font *font = find_font(main, name)) return font->handle;
  // Without a document there is nothing to load a standard font into.
  if (main->pdf && is_standard_font(name)) return load_standard_font(main, name);
  return -1;
}

int tq_get_font(tq_main *main, const char *name) {
  if (!main) return -1;
  if (!name && !main->default_font) {
    YLOG_SAY(kOpGetFont, kMsgNoFontName);
    return -1;
  }
  if (!name) name = main->default_font->c_str();
  const int handle = tq_find_font(main, name);
  if (handle < 0 && !find_font(main, name)) YLOG_SAY(kOpGetFont, kMsgFontNotFound, name);
  return handle;
}

const char *tq_family_face_name(tq_main *main, const char *name, tq_font_face face) {
  if (!main || !name) return nullptr;
  if (face == TQ_FACE_REGULAR) return name;
  const tq_font *font = find_font(main, name);
  if (font && font->faces[face - 1]) return font->faces[face - 1]->c_str();
  // A declared font named like a standard one is that font, not the family.
  if (!font || (!font->metrics && !font->file)) return standard_face(name, face);
  return nullptr;
}

const char *tq_font_face_name(tq_main *main, const char *name, tq_font_face face) {
  if (!main || (!name && !main->default_font)) return nullptr;
  if (!name) name = main->default_font->c_str();
  if (const char *family_face = tq_family_face_name(main, name, face)) return family_face;
  if (face == TQ_FACE_REGULAR) return name;
  tq_font *font = find_font(main, name);
  if (!font && tq_get_font(main, name) < 0) return nullptr;
  font = find_font(main, name);
  const uint8_t bit = static_cast<uint8_t>(1u << face);
  if (font && !(font->warned_faces & bit)) {
    font->warned_faces |= bit;
    YLOG_SAY(kOpFontFace, kMsgNoFontFace, name, kFaceNames[face]);
  }
  return name;
}
