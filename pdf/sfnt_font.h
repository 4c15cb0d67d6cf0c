// TrueType and OpenType fonts (.ttf, .otf, .ttc): loading and checking with
// FreeType, shaping with HarfBuzz. A loaded font keeps its file in memory,
// caches the shaping of every text segment it was asked for, and records
// the glyphs used with the text they stand for, so that the embedding step
// can write a subset and its ToUnicode map.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font_metrics.h"

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

// One glyph of a shaped segment; lengths in 1/1000 of the font size.
struct pdf_shaped_glyph {
  uint32_t gid = 0;
  double advance = 0;
  double x_offset = 0;
  double y_offset = 0;
};

struct pdf_shaped_segment {
  std::vector<pdf_shaped_glyph> glyphs;
  double advance = 0;  // sum of the glyphs' advances
  int blanks = 0;      // glyphs standing for U+0020, which word spacing widens
};

// Lets the shaping cache be searched with a view, without a copy of the key.
struct pdf_text_hash {
  using is_transparent = void;
  std::size_t operator()(std::u32string_view text) const { return std::hash<std::u32string_view>{}(text); }
};

struct pdf_hb_deleter {
  void operator()(hb_blob_t *blob) const;
  void operator()(hb_face_t *face) const;
  void operator()(hb_font_t *font) const;
};

struct pdf_sfnt_font {
  std::string path;
  unsigned index = 0;
  std::string data;  // the whole file; the HarfBuzz blob points into it
  std::unique_ptr<hb_blob_t, pdf_hb_deleter> blob;
  std::unique_ptr<hb_face_t, pdf_hb_deleter> face;
  std::unique_ptr<hb_font_t, pdf_hb_deleter> font;
  bool cff = false;  // CFF outlines (OpenType), else TrueType outlines
  bool subsetting_allowed = true;
  unsigned units_per_em = 1000;
  unsigned glyph_count = 0;
  pdf_font_metrics metrics;  // descriptor values in 1/1000 em; widths unused
  std::unordered_map<std::u32string, pdf_shaped_segment, pdf_text_hash, std::equal_to<>>
      shaped;                               // cache by segment text
  std::map<uint32_t, std::u32string> used;  // glyph -> the text it shows (ToUnicode)
  std::map<uint32_t, double> widths;        // glyph -> its advance in 1/1000 em
};

// Reads face `index` of the font file at `path`. False with `error` set to
// the reason when the file is missing, not a TrueType/OpenType font, has no
// Unicode cmap, no scalable outlines (bitmap or colour only, or CFF2), or
// its licence forbids embedding.
bool pdf_sfnt_load(const std::string &path, unsigned index, pdf_sfnt_font &out, std::string &error);
// The same from the bytes of a font file.
bool pdf_sfnt_open(std::string data, unsigned index, pdf_sfnt_font &out, std::string &error);

// True when the font maps `c` to a glyph.
bool pdf_sfnt_has_char(const pdf_sfnt_font &font, char32_t c);

// Shapes `text` (left to right, kerning and standard ligatures) once and
// caches the result; records the glyphs as used.
const pdf_shaped_segment &pdf_sfnt_shape(pdf_sfnt_font &font, std::u32string_view text);

// The subset font program to embed: a TrueType file for TrueType outlines,
// a bare CFF table for CFF outlines. Empty when HarfBuzz cannot subset the
// font or its subset lacks a table readers need.
std::string pdf_sfnt_subset(const pdf_sfnt_font &font);
// Whether a subset of the font's printable ASCII glyphs can be made: checked
// when the font is loaded, so that a font that cannot be embedded is
// refused before any text uses it.
bool pdf_sfnt_subsets(const pdf_sfnt_font &font);
// The whole face as a program to embed, in the same form as a subset, for
// when no subset can be made at the end.
std::string pdf_sfnt_whole(const pdf_sfnt_font &font);
