// Damaged TrueType and OpenType fonts: tables that disagree are refused when
// the font is loaded, with a reason, and a font whose used glyphs cannot be
// subset at the end is embedded whole, so the document is always written.
// The damaged fonts are made here from real ones (the example's C059 and
// DejaVu Sans) by changing a few bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include "pdf_tool_support.h"
#include "sfnt_font.h"
#include "ylog.h"

using namespace pdf_test;
using namespace probe;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kC059 = std::string(TQ_SOURCE_DIR) + "/examples/fonts/C059-Roman.otf";

uint32_t read_be(const std::string &bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void write_be(std::string &bytes, std::size_t at, int size, uint32_t value) {
  for (int i = size - 1; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

// The directory entry of `tag` in a font file: 16 bytes of tag, checksum,
// offset and length. Fails the test when the font lacks the table.
std::size_t table_entry(const std::string &font, const std::string &tag) {
  const unsigned tables = read_be(font, 4, 2);
  for (unsigned i = 0; i < tables; ++i)
    if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

std::size_t table_offset(const std::string &font, const std::string &tag) {
  return read_be(font, table_entry(font, tag) + 8, 4);
}

// One damage done to a font file.
using damage = std::function<void(std::string &font)>;

// Sets the big-endian number of `size` bytes at `at` inside table `tag`.
damage set_in_table(const std::string &tag, std::size_t at, int size, uint32_t value) {
  return [=](std::string &font) { write_be(font, table_offset(font, tag) + at, size, value); };
}

// Gives table `tag` a shorter length in the directory.
damage shorten_table(const std::string &tag, uint32_t length) {
  return [=](std::string &font) { write_be(font, table_entry(font, tag) + 12, 4, length); };
}

std::string damaged_copy(const temp_dir &dir, const std::string &name, const std::string &source,
                         const damage &change) {
  std::string font = read_file(source);
  change(font);
  const std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << font;
  return path;
}

int load_file_font(PDF *p, const std::string &id, const std::string &file) {
  PDF_set_parameter(p, "FontOutline", (id + "=" + file).c_str());
  return PDF_load_font(p, id.c_str(), 0, "unicode", "");
}

// A CFF INDEX: where its data starts and the offsets of its items.
struct cff_index {
  std::vector<std::size_t> offsets;  // count + 1 offsets from the CFF start
  std::size_t end = 0;               // first byte after the INDEX
};

cff_index read_index(const std::string &cff, std::size_t at) {
  cff_index index;
  const unsigned count = read_be(cff, at, 2);
  if (count == 0) {
    index.end = at + 2;
    return index;
  }
  const int size = static_cast<unsigned char>(cff[at + 2]);
  const std::size_t data = at + 3 + (count + 1) * size - 1;  // offsets count from 1
  for (unsigned i = 0; i <= count; ++i) index.offsets.push_back(data + read_be(cff, at + 3 + i * size, size));
  index.end = index.offsets.back();
  return index;
}

// The CharStrings offset of a Top DICT (operator 17), or 0.
std::size_t charstrings_offset(const std::string &cff, std::size_t begin, std::size_t end) {
  std::vector<long> operands;
  for (std::size_t at = begin; at < end;) {
    const int b0 = static_cast<unsigned char>(cff[at]);
    if (b0 >= 32 && b0 <= 246) {
      operands.push_back(b0 - 139);
      at += 1;
    } else if (b0 >= 247 && b0 <= 250) {
      operands.push_back((b0 - 247) * 256 + static_cast<unsigned char>(cff[at + 1]) + 108);
      at += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      operands.push_back(-(b0 - 251) * 256 - static_cast<unsigned char>(cff[at + 1]) - 108);
      at += 2;
    } else if (b0 == 28) {
      operands.push_back(static_cast<int16_t>(read_be(cff, at + 1, 2)));
      at += 3;
    } else if (b0 == 29) {
      operands.push_back(static_cast<int32_t>(read_be(cff, at + 1, 4)));
      at += 5;
    } else if (b0 == 30) {  // a real: nibbles up to an 0xF nibble
      for (++at; at < end && (cff[at] & 0x0F) != 0x0F && (cff[at] & 0xF0) != 0xF0; ++at) {
      }
      ++at;
      operands.push_back(0);
    } else {
      if (b0 == 17 && !operands.empty()) return static_cast<std::size_t>(operands.back());
      at += b0 == 12 ? 2 : 1;
      operands.clear();
    }
  }
  return 0;
}

// Fills the outline program of glyph `gid` in the CFF table with
// "callsubr" operators that have no operand: a charstring no interpreter
// can run, in a font whose other glyphs are intact.
damage break_cff_glyph(uint32_t gid) {
  return [=](std::string &font) {
    const std::size_t cff_at = table_offset(font, "CFF ");
    const std::string cff = font.substr(cff_at);
    const cff_index names = read_index(cff, static_cast<unsigned char>(cff[2]));
    const cff_index top = read_index(cff, names.end);
    ASSERT_GE(top.offsets.size(), 2u);
    const std::size_t charstrings = charstrings_offset(cff, top.offsets[0], top.offsets[1]);
    ASSERT_GT(charstrings, 0u);
    const cff_index glyphs = read_index(cff, charstrings);
    ASSERT_LT(gid + 1, glyphs.offsets.size());
    for (std::size_t at = glyphs.offsets[gid]; at < glyphs.offsets[gid + 1]; ++at) font[cff_at + at] = 10;
  };
}

// The glyph id C059 gives `c`, read through the layer's own loading.
uint32_t c059_glyph(char32_t c) {
  pdf_sfnt_font font;
  std::string error;
  EXPECT_TRUE(pdf_sfnt_load(kC059, 0, font, error)) << error;
  const std::u32string text(1, c);
  return pdf_sfnt_shape(font, text).glyphs.at(0).gid;
}

std::vector<std::string> warnings;
void capture(const char *line) {
  warnings.emplace_back(line);
}

}  // namespace

TEST(PdfSfntDamaged, FontsWhoseTablesDisagreeAreRefusedWhenLoaded) {
  temp_dir dir;
  struct refusal {
    std::string name;
    std::string source;
    damage change;
    std::string reason;
  };
  const std::vector<refusal> cases = {
      // maxp counts more glyphs than hmtx and loca hold
      {"many_glyphs.ttf", kDejaVu, set_in_table("maxp", 4, 2, 60000), "maxp counts 60000 glyphs"},
      {"short_hmtx.ttf", kDejaVu, shorten_table("hmtx", 400), "hmtx is shorter"},
      {"short_loca.ttf", kDejaVu, shorten_table("loca", 100), "loca is shorter"},
      {"short_glyf.ttf", kDejaVu, shorten_table("glyf", 1000), "outside glyf"},
      {"no_metrics.ttf", kDejaVu, set_in_table("hhea", 34, 2, 0), "hhea gives 0 metrics"},
      {"loca_format.ttf", kDejaVu, set_in_table("head", 50, 2, 7), "loca format 7"},
      {"cff_count.otf", kC059, set_in_table("maxp", 4, 2, 12), "maxp counts 12 glyphs"},
  };
  handle p;
  begin(p, dir.file("refused.pdf"));
  for (const refusal &c : cases) {
    const std::string path = damaged_copy(dir, c.name, c.source, c.change);
    EXPECT_EQ(load_file_font(p, c.name, path), -1) << c.name;
    const std::string reason = PDF_get_errmsg(p);
    EXPECT_TRUE(contains(reason, "a corrupt font")) << c.name << ": " << reason;
    EXPECT_TRUE(contains(reason, c.reason)) << c.name << ": " << reason;
  }
}

TEST(PdfSfntDamaged, IntactFontsStillLoad) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("intact.pdf"));
  EXPECT_GE(load_file_font(p, "DejaVu", kDejaVu), 0) << PDF_get_errmsg(p);
  EXPECT_GE(load_file_font(p, "C059", kC059), 0) << PDF_get_errmsg(p);
}

TEST(PdfSfntDamaged, FontThatCannotBeSubsetAtTheEndIsEmbeddedWhole) {
  // "é" is outside the printable ASCII the font is tried with when loaded,
  // so the broken glyph is met only when the document ends.
  temp_dir dir;
  const std::string font = damaged_copy(dir, "broken_eacute.otf", kC059, break_cff_glyph(c059_glyph(U'é')));
  warnings.clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  const std::string path = dir.file("whole.pdf");
  write_page(path, 300, 200, [&](PDF *p) {
    const int handle = load_file_font(p, "Broken", font);
    ASSERT_GE(handle, 0) << PDF_get_errmsg(p);
    PDF_setfont(p, handle, 14);
    PDF_fit_textline(p, "Cafe café", 0, 10, 100, "");
  });
  ylog_reset(YLOG_WARN);
  ASSERT_TRUE(std::ifstream(path).good()) << "no document written";
  EXPECT_EQ(run("qpdf --check " + shell_quote(path) + " >/dev/null 2>&1").status, 0);
  const std::string fonts = squeeze(run("pdffonts " + shell_quote(path)).output);
  EXPECT_TRUE(contains(fonts, "CID Type 0C Identity-H yes no yes")) << fonts;  // embedded, not a subset
  EXPECT_TRUE(contains(run("pdftotext " + shell_quote(path) + " - 2>/dev/null").output, "Cafe café"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(contains(warnings[0], "cannot be subset: it is embedded whole")) << warnings[0];
  EXPECT_TRUE(contains(warnings[0], "broken_eacute.otf")) << warnings[0];
}
