// Metrics of a font as the PDF layer needs them: widths by code in the
// font's encoding and the values of the font descriptor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text_encoding.h"

// Font descriptor flags (PDF font descriptor /Flags bits).
enum : uint32_t {
  PDF_FONT_FIXED_PITCH = 1u << 0,
  PDF_FONT_SERIF = 1u << 1,
  PDF_FONT_SYMBOLIC = 1u << 2,
  PDF_FONT_NONSYMBOLIC = 1u << 5,
  PDF_FONT_ITALIC = 1u << 6,
};

struct pdf_font_metrics {
  std::string name;                  // PostScript name, as written after /BaseFont
  pdf_encoding encoding;             // what `widths` is indexed by
  std::array<uint16_t, 256> widths;  // glyph widths in 1/1000 of the size; 0 where no glyph
  std::array<double, 4> bbox;        // FontBBox: llx lly urx ury
  double ascender, descender;        // never 0 for a usable font: fallbacks applied
  double cap_height, x_height, stem_v;
  double underline_position;  // centre of the underline, below the baseline (< 0)
  double underline_thickness;
  double italic_angle;  // degrees, negative for a right slant
  uint32_t flags;       // PDF_FONT_* bits
};

// True for the fourteen standard font names (exact, case-sensitive).
bool pdf_is_std_font_name(std::string_view name);

// Metrics of a standard font by its name. Text fonts are indexed by WinAnsi
// codes, Symbol and ZapfDingbats by their built-in codes. False for any
// other name, leaving `out` untouched.
bool pdf_std_font_metrics(std::string_view name, pdf_font_metrics &out);

// Width of already-encoded text in points, as a PDF viewer advances it:
// (sum of widths/1000 * size + charspacing per byte + wordspacing per byte
// 32) * horizscaling/100.
double pdf_text_width(const pdf_font_metrics &metrics, std::string_view encoded, double size,
                      double charspacing, double wordspacing, double horizscaling_percent);
