// Embedding the fourteen standard fonts on request, from the metric-compatible
// URW base 35 OpenType faces: each stays a simple Type 1 font with its own
// encoding and the built-in widths, so text is placed exactly as without
// embedding, and gains a subset of its face (bare CFF, FontFile3 Type1C),
// whose glyphs the encoding reaches by name.
#pragma once

#include <bitset>
#include <memory>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <string_view>

#include "sfnt_font.h"

struct pdf_document;
struct pdf_loaded_font;

// The folder of the faces until PDF_set_parameter "StandardFontFolder"
// names another. It is read only when a standard font is to be embedded.
inline constexpr const char kPdfStandardFontFolder[] = "/usr/share/fonts/opentype/urw-base35";

struct pdf_std_embedding {
  pdf_sfnt_font face;     // the URW face standing in for the font
  std::bitset<256> used;  // codes shown in the font, each kept in the subset
};

// The file name of the face of standard font `name` ("NimbusSans-Regular.otf"
// for Helvetica), or null for another name.
const char *pdf_std_face_file(std::string_view name);

// Opens the face of the standard font `font` from `folder` into
// `font.standard`. False with `path` and `error` set when the face cannot be
// read: the font then stays as it was, not embedded.
bool pdf_std_embed_open(const std::string &folder, pdf_loaded_font &font, std::string &path,
                        std::string &error);

// For Symbol and ZapfDingbats, the encoding that names the glyph of every
// code of their built-in encodings: a viewer finds the glyphs of an embedded
// face by these names, while the face's own encoding differs. Null for the
// other fonts, which keep theirs.
QPDFObjectHandle pdf_std_glyph_encoding(const pdf_font_metrics &metrics);

// Notes the codes a text shows in `font`, for its subset.
void pdf_std_note_codes(const pdf_loaded_font &font, std::string_view codes);

// Writes the subset of the glyphs used, its descriptor and the font's
// subset name, once every text has been drawn.
void pdf_std_embed_finish(pdf_document &doc, const pdf_loaded_font &font);
