// Fonts loaded into a document: the fourteen standard fonts (not embedded)
// and declared Type 1 fonts (AFM metrics + outline, embedded whole).
#pragma once

#include <string>
#include <vector>

#include "font_metrics.h"

struct pdf_document;
struct pdf_font_files;

struct pdf_loaded_font {
  std::string request;        // name and encoding asked for; a repeat gets the same handle
  std::string resource_name;  // "F0", "F1", ...
  pdf_font_metrics metrics;
};

struct pdf_font_registry {
  std::vector<pdf_loaded_font> fonts;  // index = font handle
};

// Loads `name`: a font declared through FontAFM (and FontOutline when
// embedding) first, else one of the standard fonts. Returns the handle, or -1
// with `error` set when the font or its files cannot be found or read.
// Encoding: "host", "winansi", "iso8859-15" or "builtin"; options
// "embedding true|false". Malformed options are kit errors.
int pdf_font_load(pdf_document &doc, const pdf_font_files &files, const std::string &name,
                  const std::string &encoding, const char *optlist, std::string &error);

// The loaded font of a handle; an unknown handle is a kit error.
const pdf_loaded_font &pdf_font_at(const pdf_document &doc, int handle);
