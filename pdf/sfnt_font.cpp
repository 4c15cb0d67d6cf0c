// Loading TrueType/OpenType fonts with FreeType, shaping with HarfBuzz and
// subsetting with HarfBuzz's subsetter.
#include "sfnt_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "file_read.h"
#include "sfnt_check.h"

namespace {

// Turns the bytes of a font file into a checked face, then shapes text with it. Both loading
// functions end in open_face, which lets FreeType judge the face, opens the same bytes with
// HarfBuzz, compares the tables, tries a subset and last reads the descriptor values. FreeType's
// objects live only during that call, while the HarfBuzz objects stay in the pdf_sfnt_font for
// shaping and subsetting. Shaping fills the maps shaped, used and widths, and embedding reads the
// last two.
constexpr double kThousand = 1000.0;

struct ft_library_guard {
  FT_Library library = nullptr;
  ~ft_library_guard() {
    if (library) FT_Done_FreeType(library);
  }
};

struct ft_face_guard {
  FT_Face face = nullptr;
  ~ft_face_guard() {
    if (face) FT_Done_Face(face);
  }
};

// A null buffer with length 0 makes FreeType report only the table's size, so nothing is loaded;
// an empty table counts as missing.
bool has_table(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Why FreeType's face cannot be embedded, or empty when it can.
std::string unusable_reason(FT_Face face, bool &cff) {
  if (!FT_IS_SFNT(face)) return "not a TrueType or OpenType font";
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return "no Unicode cmap";
  cff = has_table(face, TTAG_CFF);
  const bool glyf = has_table(face, TTAG_glyf);
  if (!cff && !glyf) {
    if (has_table(face, TTAG_CFF2)) return "CFF2 outlines cannot be embedded";
    return FT_HAS_COLOR(face) ? "colour glyphs only, no outlines" : "bitmap glyphs only, no outlines";
  }
  // Only these two permissions refuse the font. A ban on subsetting does not: open_face records it
  // in subsetting_allowed, and the program then keeps all glyphs.
  const FT_UShort fs_type = FT_Get_FSType_Flags(face);
  if (fs_type & (FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING | FT_FSTYPE_BITMAP_EMBEDDING_ONLY))
    return "its licence forbids embedding";
  return std::string();
}

// PostScript names may only hold printable ASCII without PDF delimiters.
std::string postscript_name(FT_Face face) {
  const char *given = FT_Get_Postscript_Name(face);
  std::string name;
  for (const char *c = given ? given : ""; *c; ++c)
    if (*c > ' ' && *c < 127 && !std::strchr("()<>[]{}/%#", *c)) name += *c;
  return name.empty() ? "Font" : name;
}

// An advance of 1024 units in a face of 2048 units per em gives 500. units_per_em must not be 0,
// which open_face ensures by falling back to 1000.
double in_thousandths(double value, unsigned units_per_em) {
  return value * kThousand / units_per_em;
}

// Height of the top of `c`'s glyph, or `otherwise` when the font lacks it.
double glyph_top(hb_font_t *font, char32_t c, unsigned upem, double otherwise) {
  hb_codepoint_t gid = 0;
  hb_glyph_extents_t extents;
  if (!hb_font_get_nominal_glyph(font, c, &gid) || !hb_font_get_glyph_extents(font, gid, &extents))
    return otherwise;
  return in_thousandths(extents.y_bearing, upem);
}

void read_metrics(FT_Face face, pdf_sfnt_font &out) {
  const unsigned upem = out.units_per_em;
  pdf_font_metrics &m = out.metrics;
  m.name = postscript_name(face);
  m.encoding = pdf_encoding::builtin;
  m.widths.fill(0);
  m.bbox = {in_thousandths(face->bbox.xMin, upem), in_thousandths(face->bbox.yMin, upem),
            in_thousandths(face->bbox.xMax, upem), in_thousandths(face->bbox.yMax, upem)};
  m.ascender = in_thousandths(face->ascender, upem);
  m.descender = in_thousandths(face->descender, upem);
  // A zero or wrongly signed value is replaced by the bounding box edge if that has the right
  // sign, else by a fixed value. This comes before the cap height and x-height, which fall back on
  // m.ascender.
  if (m.ascender <= 0) m.ascender = m.bbox[3] > 0 ? m.bbox[3] : 800;
  if (m.descender >= 0) m.descender = m.bbox[1] < 0 ? m.bbox[1] : -200;
  auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // sCapHeight and sxHeight exist from OS/2 version 2 on; FreeType marks a missing table with
  // version 0xFFFF.
  const bool os2_heights = os2 != nullptr && os2->version >= 2 && os2->version != 0xFFFF;
  m.cap_height = os2_heights && os2->sCapHeight > 0 ? in_thousandths(os2->sCapHeight, upem)
                                                    : glyph_top(out.font.get(), 'H', upem, m.ascender);
  m.x_height = os2_heights && os2->sxHeight > 0 ? in_thousandths(os2->sxHeight, upem)
                                                : glyph_top(out.font.get(), 'x', upem, m.ascender / 2);
  const double weight = os2 != nullptr && os2->usWeightClass > 0 ? os2->usWeightClass : 400;
  // Weight 400 gives about 88, weight 700 about 166.
  m.stem_v = 50 + (weight / 65) * (weight / 65);  // the usual estimate from the weight class
  m.underline_position = in_thousandths(face->underline_position, upem);
  m.underline_thickness = in_thousandths(face->underline_thickness, upem);
  if (m.underline_position >= 0) m.underline_position = -100;
  auto *post = static_cast<TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  // italicAngle is 16.16 fixed point: -786432 gives -12 degrees.
  m.italic_angle = post != nullptr ? post->italicAngle / 65536.0 : 0;
  m.flags = PDF_FONT_NONSYMBOLIC;
  if (FT_IS_FIXED_WIDTH(face)) m.flags |= PDF_FONT_FIXED_PITCH;
  if ((face->style_flags & FT_STYLE_FLAG_ITALIC) || m.italic_angle != 0) m.flags |= PDF_FONT_ITALIC;
}

bool open_with_harfbuzz(pdf_sfnt_font &out, std::string &error) {
  // READONLY makes the blob point into out.data without copying, so that string must stay
  // unchanged while the blob lives.
  out.blob.reset(hb_blob_create_or_fail(out.data.data(), static_cast<unsigned>(out.data.size()),
                                        HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  if (!out.blob) {
    error = "HarfBuzz cannot read it";
    return false;
  }
  out.face.reset(hb_face_create(out.blob.get(), out.index));
  out.font.reset(hb_font_create(out.face.get()));
  // hb_face_create returns an empty face rather than null on bad data, so the glyph count is what
  // reveals the failure.
  if (hb_face_get_glyph_count(out.face.get()) == 0) {
    error = "HarfBuzz finds no glyphs in it";
    return false;
  }
  // FreeType may make up a Unicode charmap from glyph names; the shaping
  // needs the font's own.
  hb_set_t *unicodes = hb_set_create();
  hb_face_collect_unicodes(out.face.get(), unicodes);
  const bool mapped = !hb_set_is_empty(unicodes);
  hb_set_destroy(unicodes);
  if (!mapped) {
    error = "no Unicode cmap";
    return false;
  }
  // With the scale equal to the units per em, HarfBuzz reports advances, offsets and extents in
  // font units, which in_thousandths expects.
  hb_font_set_scale(out.font.get(), static_cast<int>(hb_face_get_upem(out.face.get())),
                    static_cast<int>(hb_face_get_upem(out.face.get())));
  return true;
}

// Checks the face with FreeType, opens it with HarfBuzz and reads its
// descriptor values.
bool open_face(pdf_sfnt_font &out, std::string &error) {
  // Declared before the face guard so that it is destroyed after it: a face must be released while
  // its library still exists.
  ft_library_guard library;
  if (FT_Init_FreeType(&library.library) != 0) {
    error = "FreeType cannot start";
    return false;
  }
  ft_face_guard face;
  const auto *bytes = reinterpret_cast<const FT_Byte *>(out.data.data());
  if (FT_New_Memory_Face(library.library, bytes, static_cast<FT_Long>(out.data.size()), 0, &face.face) != 0) {
    error = "not a font file, or a corrupt one";
    return false;
  }
  if (out.index >= static_cast<unsigned>(face.face->num_faces)) {
    error = "it has no face " + std::to_string(out.index);
    return false;
  }
  if (out.index > 0) {
    FT_Done_Face(face.face);
    // Cleared so that the guard does not release the old face a second time if the next open
    // fails.
    face.face = nullptr;
    if (FT_New_Memory_Face(library.library, bytes, static_cast<FT_Long>(out.data.size()),
                           static_cast<FT_Long>(out.index), &face.face) != 0) {
      error = "face " + std::to_string(out.index) + " is corrupt";
      return false;
    }
  }
  error = unusable_reason(face.face, out.cff);
  if (!error.empty()) return false;
  out.units_per_em = face.face->units_per_EM > 0 ? face.face->units_per_EM : 1000;
  out.subsetting_allowed = (FT_Get_FSType_Flags(face.face) & FT_FSTYPE_NO_SUBSETTING) == 0;
  if (!open_with_harfbuzz(out, error)) return false;
  error = pdf_sfnt_inconsistency(out.face.get(), out.cff, static_cast<unsigned>(face.face->num_glyphs));
  if (!error.empty()) return false;
  // The trial subset below reads this count, along with cff and the HarfBuzz objects, so it must
  // be set first.
  out.glyph_count = hb_face_get_glyph_count(out.face.get());
  if (!pdf_sfnt_subsets(out)) {
    error = "a corrupt font (HarfBuzz cannot subset it)";
    return false;
  }
  read_metrics(face.face, out);
  return true;
}

// The text each glyph stands for: its cluster's characters for the first
// glyph of a cluster (a ligature gets all of them), nothing for the others.
void record_used(pdf_sfnt_font &font, std::u32string_view text, const hb_glyph_info_t *info, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (i > 0 && info[i].cluster == info[i - 1].cluster) continue;
    // With a ligature for ffi followed by x, the clusters are 0 and 3: the first glyph gets
    // characters 0 to 2 and the second gets character 3. The last cluster runs to the end of the
    // text.
    uint32_t end = static_cast<uint32_t>(text.size());
    for (unsigned k = i + 1; k < count; ++k)
      if (info[k].cluster > info[i].cluster) {
        end = info[k].cluster;
        break;
      }
    const uint32_t begin = std::min<uint32_t>(info[i].cluster, end);
    auto [entry, added] = font.used.try_emplace(info[i].codepoint, text.substr(begin, end - begin));
    // The first nonempty text stays; a glyph seen so far only inside a cluster gets its text when
    // it first begins one.
    if (!added && entry->second.empty()) entry->second = text.substr(begin, end - begin);
  }
  for (unsigned i = 0; i < count; ++i) {
    const hb_codepoint_t gid = info[i].codepoint;
    if (font.widths.count(gid)) continue;
    font.used.try_emplace(gid);
    // This is the glyph's own advance, without the kerning of this text, so that one width per
    // glyph holds for the whole document.
    font.widths[gid] = in_thousandths(hb_font_get_glyph_h_advance(font.font.get(), gid), font.units_per_em);
  }
}

struct hb_buffer_guard {
  hb_buffer_t *buffer = hb_buffer_create();
  ~hb_buffer_guard() { hb_buffer_destroy(buffer); }
};

}  // namespace

void pdf_hb_deleter::operator()(hb_blob_t *blob) const {
  hb_blob_destroy(blob);
}
void pdf_hb_deleter::operator()(hb_face_t *face) const {
  hb_face_destroy(face);
}
void pdf_hb_deleter::operator()(hb_font_t *font) const {
  hb_font_destroy(font);
}

bool pdf_sfnt_load(const std::string &path, unsigned index, pdf_sfnt_font &out, std::string &error) {
  std::string data;
  if (!pdf_read_file(path, data, error)) return false;
  out.path = path;
  return pdf_sfnt_open(std::move(data), index, out, error);
}

bool pdf_sfnt_open(std::string data, unsigned index, pdf_sfnt_font &out, std::string &error) {
  out.data = std::move(data);
  out.index = index;
  return open_face(out, error);
}

bool pdf_sfnt_has_char(const pdf_sfnt_font &font, char32_t c) {
  hb_codepoint_t gid = 0;
  // A mapping to glyph 0, .notdef, counts as missing, and so does an id past the glyph count,
  // which shaping would turn into 0.
  return hb_font_get_nominal_glyph(font.font.get(), c, &gid) && gid != 0 && gid < font.glyph_count;
}

const pdf_shaped_segment &pdf_sfnt_shape(pdf_sfnt_font &font, std::u32string_view text) {
  // A hit skips record_used, as the first shaping of the same text already recorded its glyphs.
  auto found = font.shaped.find(text);
  if (found != font.shaped.end()) return found->second;
  hb_buffer_guard buffer;
  hb_buffer_add_utf32(buffer.buffer, reinterpret_cast<const uint32_t *>(text.data()),
                      static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer.buffer);
  // The guess may choose right to left from the script, so the direction is set after it.
  hb_buffer_set_direction(buffer.buffer, HB_DIRECTION_LTR);
  hb_shape(font.font.get(), buffer.buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer.buffer, &count);
  const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer.buffer, &count);
  // A glyph id past the glyph count (from a damaged cmap or GSUB) would
  // point outside the embedded program: it shows as .notdef.
  for (unsigned i = 0; i < count; ++i)
    if (info[i].codepoint >= font.glyph_count) info[i].codepoint = 0;
  pdf_shaped_segment segment;
  segment.glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    pdf_shaped_glyph glyph{.gid = info[i].codepoint,
                           .advance = in_thousandths(pos[i].x_advance, font.units_per_em),
                           .x_offset = in_thousandths(pos[i].x_offset, font.units_per_em),
                           .y_offset = in_thousandths(pos[i].y_offset, font.units_per_em)};
    segment.advance += glyph.advance;
    // Clusters are indexes into text, as the buffer was filled from UTF-32 starting at 0: for a,
    // space, b the second glyph has cluster 1 and counts.
    if (info[i].cluster < text.size() && text[info[i].cluster] == U' ') ++segment.blanks;
    segment.glyphs.push_back(glyph);
  }
  record_used(font, text, info, count);
  // The key is copied, since the view may not outlive the call. References to elements of an
  // unordered_map survive rehashing, so the returned one stays valid when more text is shaped.
  return font.shaped.emplace(std::u32string(text), std::move(segment)).first->second;
}
