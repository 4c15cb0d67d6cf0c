// Embedding a standard font from its URW base 35 OpenType face.
#include "std_font_embed.h"

#include <hb.h>

#include <cstring>

#include "builtin_glyph_names.h"
#include "encoding_tables.h"
#include "font_registry.h"
#include "pdf_document.h"
#include "sfnt_embed.h"

namespace {

// Lets a standard font be written with the outlines of a face file that stands in for it.
// pdf_std_embed_open loads the face and attaches it to the font, pdf_std_note_codes marks the
// codes that text shows, and pdf_std_embed_finish turns those codes into glyph ids and embeds the
// program. Codes are resolved through glyph names, not through characters. They must be noted
// before the finish, since the glyphs to keep are chosen from them.
struct face_file {
  const char *font;
  const char *file;
};

constexpr face_file kFaceFiles[] = {
    {"Courier", "NimbusMonoPS-Regular.otf"},
    {"Courier-Bold", "NimbusMonoPS-Bold.otf"},
    {"Courier-Oblique", "NimbusMonoPS-Italic.otf"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic.otf"},
    {"Helvetica", "NimbusSans-Regular.otf"},
    {"Helvetica-Bold", "NimbusSans-Bold.otf"},
    {"Helvetica-Oblique", "NimbusSans-Italic.otf"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic.otf"},
    {"Times-Roman", "NimbusRoman-Regular.otf"},
    {"Times-Bold", "NimbusRoman-Bold.otf"},
    {"Times-Italic", "NimbusRoman-Italic.otf"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic.otf"},
    {"Symbol", "StandardSymbolsPS.otf"},
    {"ZapfDingbats", "D050000L.otf"},
};

// The glyph names by code of Symbol's or ZapfDingbats' built-in encoding,
// or null for a font with another encoding.
const char *const *builtin_names(const pdf_font_metrics &m) {
  if (m.encoding != pdf_encoding::builtin) return nullptr;
  if (m.name == "Symbol") return pdf_symbol_glyph_names;
  if (m.name == "ZapfDingbats") return pdf_dingbats_glyph_names;
  return nullptr;
}

// The name of the glyph that `code` shows in the font, or null.
const char *glyph_name(const pdf_font_metrics &m, int code) {
  if (const char *const *names = builtin_names(m)) return names[code];
  return pdf_winansi_table[code].glyph_name;
}

QPDFObjectHandle name_object(const std::string &name) {
  return QPDFObjectHandle::newName("/" + name);
}

// Adds the face's glyph of every code shown to the glyphs its subset keeps.
void choose_glyphs(pdf_std_embedding &embedding, const pdf_font_metrics &m) {
  // The text is left empty because this path writes no ToUnicode map; only the ids matter. Two
  // codes with the same glyph share one entry, and a name the face lacks adds nothing.
  for (int code = 0; code < 256; ++code) {
    const char *name = embedding.used[code] ? glyph_name(m, code) : nullptr;
    hb_codepoint_t gid = 0;
    if (name != nullptr &&
        hb_font_get_glyph_from_name(embedding.face.font.get(), name, static_cast<int>(strlen(name)), &gid))
      embedding.face.used.emplace(gid, std::u32string());
  }
}

}  // namespace

const char *pdf_std_face_file(std::string_view name) {
  for (const face_file &entry : kFaceFiles)
    if (name == entry.font) return entry.file;
  return nullptr;
}

bool pdf_std_embed_open(const std::string &folder, pdf_loaded_font &font, std::string &path,
                        std::string &error) {
  const char *file = pdf_std_face_file(font.metrics.name);
  // Set before the first check, so the caller has a path even on failure; without a known file it
  // is the folder and a slash.
  path = folder + "/" + (file ? file : "");
  if (file == nullptr) {
    error = "no face stands in for it";
    return false;
  }
  auto embedding = std::make_shared<pdf_std_embedding>();
  if (!pdf_sfnt_load(path, 0, embedding->face, error)) return false;
  // pdf_std_embed_finish writes the program as /Type1C, which only a CFF table fits.
  if (!embedding->face.cff) {
    error = "not a face with CFF outlines";
    return false;
  }
  // Attached last, so a failed load leaves font unchanged.
  font.standard = std::move(embedding);
  return true;
}

QPDFObjectHandle pdf_std_glyph_encoding(const pdf_font_metrics &metrics) {
  const char *const *names = builtin_names(metrics);
  if (names == nullptr) return QPDFObjectHandle::newNull();
  QPDFObjectHandle differences = QPDFObjectHandle::newArray();
  // If just the codes 65, 66 and 70 had names, the array would read 65, two names, 70, one name.
  // Starting at -1 makes the first named code write its number.
  int next = -1;
  for (int code = 0; code < 256; ++code) {
    if (names[code] == nullptr) continue;
    if (code != next) differences.appendItem(QPDFObjectHandle::newInteger(code));
    differences.appendItem(name_object(names[code]));
    next = code + 1;
  }
  QPDFObjectHandle encoding = QPDFObjectHandle::newDictionary();
  encoding.replaceKey("/Type", QPDFObjectHandle::newName("/Encoding"));
  encoding.replaceKey("/Differences", differences);
  return encoding;
}

void pdf_std_note_codes(const pdf_loaded_font &font, std::string_view codes) {
  if (!font.standard) return;
  // Reading the bytes as unsigned char keeps codes from 128 up positive, as the index into used
  // must be.
  for (unsigned char code : codes) font.standard->used.set(code);
}

void pdf_std_embed_finish(pdf_document &doc, const pdf_loaded_font &font) {
  pdf_std_embedding &embedding = *font.standard;
  // Both the subset and its tag read face.used, so this comes first.
  choose_glyphs(embedding, font.metrics);
  bool whole = false;
  const std::string program = pdf_sfnt_program(embedding.face, whole);
  // The font keeps the name the text asked for; a subset's carries a tag.
  const std::string base_name =
      whole ? font.metrics.name : pdf_sfnt_subset_tag(embedding.face) + "+" + font.metrics.name;
  QPDFObjectHandle file = pdf_new_flate_stream(doc, program);
  file.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1C"));
  // The values come from the standard font's metrics, not from those read out of the face whose
  // outlines are embedded.
  QPDFObjectHandle descriptor = pdf_font_descriptor(font.metrics);
  descriptor.replaceKey("/FontName", name_object(base_name));
  descriptor.replaceKey("/FontFile3", file);
  QPDFObjectHandle dict = font.object;
  dict.replaceKey("/BaseFont", name_object(base_name));
  dict.replaceKey("/FontDescriptor", doc.qpdf.makeIndirectObject(descriptor));
}
