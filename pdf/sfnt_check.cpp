// Checks a TrueType/OpenType face when it is loaded, so that a font that
// would fail at the end of the document (when its subset is written) is
// refused at once, like a corrupt file, and texts fall back to other fonts.
#include "sfnt_check.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A table of the face, or an empty view when it is absent. The view lives as
// long as the face's blob, that is as long as the font's data.
struct table_view {
  hb_blob_t *blob = nullptr;
  std::string_view bytes;
  table_view(hb_face_t *face, hb_tag_t tag) : blob(hb_face_reference_table(face, tag)) {
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    if (data != nullptr) bytes = std::string_view(data, length);
  }
  ~table_view() { hb_blob_destroy(blob); }
  table_view(const table_view &) = delete;
  table_view &operator=(const table_view &) = delete;

  bool has(std::size_t size) const { return bytes.size() >= size; }
  uint16_t u16(std::size_t at) const {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                 static_cast<unsigned char>(bytes[at + 1]));
  }
  uint32_t u32(std::size_t at) const { return static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2); }
};

constexpr hb_tag_t kHead = HB_TAG('h', 'e', 'a', 'd');
constexpr hb_tag_t kHhea = HB_TAG('h', 'h', 'e', 'a');
constexpr hb_tag_t kHmtx = HB_TAG('h', 'm', 't', 'x');
constexpr hb_tag_t kMaxp = HB_TAG('m', 'a', 'x', 'p');
constexpr hb_tag_t kLoca = HB_TAG('l', 'o', 'c', 'a');
constexpr hb_tag_t kGlyf = HB_TAG('g', 'l', 'y', 'f');
// What a reader needs to draw TrueType glyphs by id.
constexpr hb_tag_t kTrueTypeTables[] = {kHead, kHhea, kHmtx, kMaxp, kLoca, kGlyf};

constexpr std::size_t kHeadSize = 54;  // up to glyphDataFormat
constexpr std::size_t kHheaSize = 36;  // up to numberOfHMetrics
constexpr std::size_t kUnitsPerEm = 18;
constexpr std::size_t kIndexToLocFormat = 50;
constexpr std::size_t kNumberOfHMetrics = 34;
constexpr unsigned kMinUnitsPerEm = 16;
constexpr unsigned kMaxUnitsPerEm = 16384;

std::string corrupt(const std::string &detail) {
  return "a corrupt font (" + detail + ")";
}

// head, hhea and hmtx agree with the glyph count of maxp.
std::string check_metrics(hb_face_t *face, unsigned glyphs) {
  table_view head(face, kHead);
  if (!head.has(kHeadSize)) return corrupt("no complete head table");
  const unsigned upem = head.u16(kUnitsPerEm);
  if (upem < kMinUnitsPerEm || upem > kMaxUnitsPerEm)
    return corrupt("head gives " + std::to_string(upem) + " units per em");
  table_view hhea(face, kHhea);
  if (!hhea.has(kHheaSize)) return corrupt("no complete hhea table");
  const unsigned long_metrics = hhea.u16(kNumberOfHMetrics);
  if (long_metrics == 0 || long_metrics > glyphs)
    return corrupt("hhea gives " + std::to_string(long_metrics) + " metrics for " + std::to_string(glyphs) +
                   " glyphs");
  table_view hmtx(face, kHmtx);
  if (!hmtx.has(4 * long_metrics + 2 * (glyphs - long_metrics)))
    return corrupt("hmtx is shorter than its " + std::to_string(glyphs) + " glyphs need");
  return std::string();
}

// loca has an offset per glyph and one more, rising, all inside glyf.
std::string check_glyph_locations(hb_face_t *face, unsigned glyphs) {
  table_view head(face, kHead);
  const unsigned format = head.u16(kIndexToLocFormat);
  if (format > 1) return corrupt("head gives loca format " + std::to_string(format));
  table_view loca(face, kLoca);
  table_view glyf(face, kGlyf);
  const std::size_t entry = format == 0 ? 2 : 4;
  if (!loca.has(entry * (static_cast<std::size_t>(glyphs) + 1)))
    return corrupt("loca is shorter than its " + std::to_string(glyphs) + " glyphs need");
  uint64_t previous = 0;
  for (unsigned i = 0; i <= glyphs; ++i) {
    const uint64_t offset = format == 0 ? 2ull * loca.u16(2 * i) : loca.u32(4 * i);
    if (offset < previous || offset > glyf.bytes.size())
      return corrupt("loca places glyph " + std::to_string(i) + " outside glyf");
    previous = offset;
  }
  return std::string();
}

}  // namespace

std::string pdf_sfnt_inconsistency(hb_face_t *face, bool cff, unsigned freetype_glyphs) {
  table_view maxp(face, kMaxp);
  if (!maxp.has(6)) return corrupt("no maxp table");
  const unsigned glyphs = maxp.u16(4);
  if (glyphs == 0) return corrupt("maxp counts no glyphs");
  // FreeType counts the glyphs of the outlines themselves: those of the CFF
  // table, or as many as loca locates.
  if (freetype_glyphs != glyphs)
    return corrupt("maxp counts " + std::to_string(glyphs) + " glyphs, the outlines " +
                   std::to_string(freetype_glyphs));
  std::string problem = check_metrics(face, glyphs);
  if (problem.empty() && !cff) problem = check_glyph_locations(face, glyphs);
  return problem;
}

bool pdf_sfnt_program_complete(std::string_view program, bool cff) {
  if (cff) return !program.empty();
  // An sfnt file: a 12-byte header whose numTables is at 4, then 16 bytes
  // per table, the tag first.
  constexpr std::size_t kHeader = 12, kEntry = 16;
  if (program.size() < kHeader) return false;
  const unsigned tables =
      static_cast<unsigned char>(program[4]) << 8 | static_cast<unsigned char>(program[5]);
  if (program.size() < kHeader + kEntry * tables) return false;
  const auto present = [&](hb_tag_t tag) {
    for (unsigned i = 0; i < tables; ++i) {
      const std::string_view entry = program.substr(kHeader + kEntry * i, 4);
      const hb_tag_t found = hb_tag_from_string(entry.data(), 4);
      if (found == tag) return true;
    }
    return false;
  };
  return std::all_of(std::begin(kTrueTypeTables), std::end(kTrueTypeTables), present);
}
