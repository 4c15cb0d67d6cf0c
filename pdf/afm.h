// Reader of Adobe Font Metrics files for declared Type 1 fonts.
#pragma once

#include <string>
#include <string_view>

#include "font_metrics.h"

// Parses AFM text into `out`. Widths are taken by glyph name for the
// ISO-8859-15 codes; a font whose EncodingScheme is FontSpecific keeps its
// own codes (encoding builtin, widths from the C numbers). Ascender,
// Descender, CapHeight, XHeight and StdVW that are absent or 0 are derived
// from glyph boxes (d, p, H, x, l) and else from the FontBBox. On failure
// returns false with a message in `error`; `out` is then unspecified.
bool pdf_parse_afm(std::string_view text, pdf_font_metrics &out, std::string &error);

// Reads the file at `path` and parses it as above.
bool pdf_load_afm(const std::string &path, pdf_font_metrics &out, std::string &error);
