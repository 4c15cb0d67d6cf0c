// Fonts loaded into a document: the fourteen standard fonts (embedded on
// request from their OpenType faces, else not),
// declared Type 1 fonts (AFM metrics + outline, embedded whole) and
// TrueType/OpenType fonts (embedded as subsets when the document ends).
#pragma once

#include <memory>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

#include "font_metrics.h"
#include "pdflib.h"
#include "sfnt_font.h"

struct pdf_document;
struct pdf_font_files;
struct pdf_std_embedding;

struct pdf_loaded_font {
  std::string name;           // as given to PDF_load_font
  std::string request;        // name and encoding asked for; a repeat gets the same handle
  std::string resource_name;  // "F0", "F1", ...
  pdf_font_metrics metrics;
  std::shared_ptr<pdf_sfnt_font> sfnt;  // TrueType/OpenType fonts only
  QPDFObjectHandle object;              // the font dictionary, completed by pdf_fonts_finish
  // A standard font embedded from its OpenType face; null for any other.
  std::shared_ptr<pdf_std_embedding> standard;
  bool embedded = false;  // the font's program is written into the file
  std::vector<int> fallback_fonts;  // this font's own fallbacks, tried before the document's
};

struct pdf_font_registry {
  std::vector<pdf_loaded_font> fonts;  // index = font handle
};

// Loads `name`: a font declared through FontAFM (and FontOutline when
// embedding) first, else one of the standard fonts. Returns the handle, or -1
// with `error` set when the font or its files cannot be found or read.
// Encoding: "host", "winansi", "iso8859-15" or "builtin"; options
// "embedding true|false" (a standard font asked for with embedding is
// embedded from its face in the standard font folder; when that face cannot
// be read, a WARN names it and the font loads without embedding). Encoding "unicode" loads the
// TrueType/OpenType file declared through FontOutline, face "index N" (default 0); the same file and face
// loaded again gives the same handle. Malformed options are kit errors.
int pdf_font_load(pdf_document &doc, const pdf_font_files &files, const std::string &name,
                  const std::string &encoding, const char *optlist, std::string &error);

// The loaded font of a handle; an unknown handle is a kit error.
const pdf_loaded_font &pdf_font_at(const pdf_document &doc, int handle);

// A font descriptor dictionary (direct) with the values of `metrics`,
// without a font file.
QPDFObjectHandle pdf_font_descriptor(const pdf_font_metrics &metrics);

// The fonts loaded into `doc` and whether each one's dictionary (or its
// descendant's, for a composite font) points at a font program.
std::vector<pdf_font_entry> pdf_font_entries(const pdf_document &doc);

// Writes the subsets, widths, descriptors and ToUnicode maps of the
// TrueType/OpenType fonts, and the subsets of the embedded standard fonts,
// once every text has been drawn.
void pdf_fonts_finish(pdf_document &doc);
