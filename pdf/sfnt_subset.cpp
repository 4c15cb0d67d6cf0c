// The font program embedded for a TrueType/OpenType font: a subset made with
// HarfBuzz's subsetter, checked to hold what readers need, or the whole face
// when no such subset can be made.
#include <hb-subset.h>
#include <hb.h>

#include <functional>
#include <vector>

#include "sfnt_check.h"
#include "sfnt_font.h"

namespace {

struct hb_input_guard {
  hb_subset_input_t *input = hb_subset_input_create_or_fail();
  ~hb_input_guard() {
    if (input) hb_subset_input_destroy(input);
  }
};

struct hb_face_guard {
  hb_face_t *face = nullptr;
  ~hb_face_guard() {
    if (face) hb_face_destroy(face);
  }
};

struct hb_blob_guard {
  hb_blob_t *blob = nullptr;
  ~hb_blob_guard() {
    if (blob) hb_blob_destroy(blob);
  }
};

// Tables the embedded program does not need: PDF viewers neither shape nor
// look characters up in it.
constexpr hb_tag_t kDroppedTables[] = {
    HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
    HB_TAG('k', 'e', 'r', 'n'), HB_TAG('m', 'o', 'r', 'x'), HB_TAG('J', 'S', 'T', 'F'),
    HB_TAG('D', 'S', 'I', 'G'), HB_TAG('B', 'A', 'S', 'E'), HB_TAG('M', 'A', 'T', 'H'),
};

constexpr hb_tag_t kCff = HB_TAG('C', 'F', 'F', ' ');

// The bytes to embed from a complete font face: the whole file for TrueType
// outlines, the bare CFF table for CFF outlines.
std::string program_of(hb_face_t *face, bool cff) {
  hb_blob_guard blob;
  blob.blob = cff ? hb_face_reference_table(face, kCff) : hb_face_reference_blob(face);
  unsigned length = 0;
  const char *bytes = hb_blob_get_data(blob.blob, &length);
  return bytes == nullptr ? std::string() : std::string(bytes, length);
}

// A subset keeping the glyph ids, holding the glyphs `choose` adds to the
// set; empty when HarfBuzz fails or leaves out a table readers need.
std::string subset_of(const pdf_sfnt_font &font, const std::function<void(hb_set_t *)> &choose) {
  hb_input_guard input;
  if (!input.input) return std::string();
  hb_set_t *glyphs = hb_subset_input_glyph_set(input.input);
  hb_set_add(glyphs, 0);
  choose(glyphs);
  hb_set_clear(hb_subset_input_unicode_set(input.input));
  hb_set_t *dropped = hb_subset_input_set(input.input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (hb_tag_t tag : kDroppedTables) hb_set_add(dropped, tag);
  hb_subset_input_set_flags(input.input, HB_SUBSET_FLAGS_RETAIN_GIDS);
  hb_face_guard subset;
  subset.face = hb_subset_or_fail(font.face.get(), input.input);
  if (!subset.face) return std::string();
  std::string program = program_of(subset.face, font.cff);
  return pdf_sfnt_program_complete(program, font.cff) ? program : std::string();
}

}  // namespace

std::string pdf_sfnt_subset(const pdf_sfnt_font &font) {
  return subset_of(font, [&font](hb_set_t *glyphs) {
    if (font.subsetting_allowed) {
      for (const auto &entry : font.used) hb_set_add(glyphs, entry.first);
    } else {
      hb_set_add_range(glyphs, 0, font.glyph_count - 1);
    }
  });
}

bool pdf_sfnt_subsets(const pdf_sfnt_font &font) {
  return !subset_of(font, [&font](hb_set_t *glyphs) {
            for (char32_t c = U' '; c < U'\x7F'; ++c) {
              hb_codepoint_t gid = 0;
              if (hb_font_get_nominal_glyph(font.font.get(), c, &gid) && gid < font.glyph_count)
                hb_set_add(glyphs, gid);
            }
          }).empty();
}

std::string pdf_sfnt_whole(const pdf_sfnt_font &font) {
  // A face of a collection is rebuilt as a font file of its own.
  hb_face_guard whole;
  whole.face = hb_face_builder_create();
  const unsigned count = hb_face_get_table_tags(font.face.get(), 0, nullptr, nullptr);
  std::vector<hb_tag_t> tags(count);
  unsigned got = count;
  hb_face_get_table_tags(font.face.get(), 0, &got, tags.data());
  for (unsigned i = 0; i < got; ++i) {
    hb_blob_guard table;
    table.blob = hb_face_reference_table(font.face.get(), tags[i]);
    hb_face_builder_add_table(whole.face, tags[i], table.blob);
  }
  return program_of(whole.face, font.cff);
}
