// Embedding TrueType/OpenType fonts when the document ends: a Type0 font
// with Identity-H encoding over a CIDFontType2 (TrueType outlines) or
// CIDFontType0 (CFF outlines) whose CIDs are the glyph ids, holding a subset
// of the glyphs used, their widths, a font descriptor and a ToUnicode map.
#include "sfnt_embed.h"

#include <cstdint>
#include <string>

#include "font_registry.h"
#include "kit_error.h"
#include "number_format.h"
#include "pdf_document.h"
#include "pdf_messages.h"

// Turns what shaping recorded about the loaded fonts into PDF objects, so it must run after the
// last text has been shaped. pdf_fonts_finish sends each font with an sfnt face through
// write_type0, which first obtains the program, because whether it is a subset decides the font
// name, and then builds the CID font and the ToUnicode map. Widths come from font.widths and text
// from font.used. Glyph ids serve as character codes throughout, which works because subsets keep
// the original ids.
#define YLOG_MODULE_NAME "pdf"

namespace {

constexpr int kBfcharBlock = 100;  // entries per beginbfchar section (the CMap limit)

QPDFObjectHandle name_object(const std::string &name) {
  return QPDFObjectHandle::newName("/" + name);
}

}  // namespace

// Hashes the glyph ids, face index and path with xor and multiply steps that wrap modulo 2^64.
// font.used is an ordered map, so the order in which the text used the glyphs does not matter. The
// letters are base 26 digits, lowest first: a hash of 53 would give B (53 % 26 = 1), then C (53 /
// 26 = 2), then A four times.
std::string pdf_sfnt_subset_tag(const pdf_sfnt_font &font) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  for (const auto &entry : font.used) mix(entry.first);
  mix(font.index);
  for (char c : font.path) mix(static_cast<unsigned char>(c));
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

namespace {

// /W: runs of consecutive glyph ids, each "first [w1 w2 ...]".
QPDFObjectHandle widths_array(const pdf_sfnt_font &font) {
  QPDFObjectHandle widths = QPDFObjectHandle::newArray();
  QPDFObjectHandle run;
  // Glyph ids 3, 4 and 7 with widths 500, 600 and 250 give [3 [500 600] 7 [250]]. Starting at -1
  // makes the first id open a run, even id 0.
  int64_t next = -1;
  for (const auto &[gid, width] : font.widths) {
    if (static_cast<int64_t>(gid) != next) {
      widths.appendItem(QPDFObjectHandle::newInteger(gid));
      widths.appendItem(QPDFObjectHandle::newArray());
      // The handle shares the array already placed in widths, so later appends to run show up
      // there.
      run = widths.getArrayItem(widths.getArrayNItems() - 1);
    }
    run.appendItem(QPDFObjectHandle::newReal(pdf_number_text(width)));
    next = static_cast<int64_t>(gid) + 1;
  }
  return widths;
}

void append_hex16(std::string &out, uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// The text as UTF-16BE hex, surrogate pairs above U+FFFF.
std::string utf16_hex(const std::u32string &text) {
  std::string out;
  for (char32_t c : text) {
    if (c > 0xFFFF) {
      // U+1F600 becomes 0xF600 here; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
      // give DE00.
      c -= 0x10000;
      append_hex16(out, 0xD800 + (c >> 10));
      append_hex16(out, 0xDC00 + (c & 0x3FF));
    } else {
      append_hex16(out, c);
    }
  }
  return out;
}

std::string to_unicode_cmap(const pdf_sfnt_font &font) {
  // Glyphs with empty text, such as the second glyph of a cluster, get no entry, so that a
  // cluster's characters are not extracted twice.
  std::vector<std::pair<uint32_t, std::string>> entries;
  for (const auto &[gid, text] : font.used)
    if (!text.empty()) entries.emplace_back(gid, utf16_hex(text));
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (std::size_t i = 0; i < entries.size(); i += kBfcharBlock) {
    // With 250 entries the sections hold 100, 100 and 50; with none, no section is written.
    const std::size_t count = std::min<std::size_t>(kBfcharBlock, entries.size() - i);
    cmap += std::to_string(count) + " beginbfchar\n";
    for (std::size_t k = i; k < i + count; ++k) {
      cmap += '<';
      append_hex16(cmap, entries[k].first);
      cmap += "> <" + entries[k].second + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

}  // namespace

// The font passed the subsetting test when it was loaded, and if the glyphs
// the document used still cannot be subset, the document is written with the
// whole font rather than lost.
std::string pdf_sfnt_program(const pdf_sfnt_font &font, bool &whole) {
  std::string program = pdf_sfnt_subset(font);
  whole = program.empty();
  if (!whole) return program;
  YLOG_SAY(kOpPdfEndDocument, kMsgFontEmbeddedWhole, font.path.c_str());
  program = pdf_sfnt_whole(font);
  if (program.empty()) pdf_fail(PDF_ERR_IO, "Cannot embed font '%s'.", font.path.c_str());
  return program;
}

namespace {

QPDFObjectHandle font_file(pdf_document &doc, const pdf_sfnt_font &font, const std::string &program) {
  // /Length1 is the size before compression, hence taken from program and not from the stream.
  QPDFObjectHandle stream = pdf_new_flate_stream(doc, program);
  if (font.cff)
    stream.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType0C"));
  else
    stream.getDict().replaceKey("/Length1",
                                QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));
  return stream;
}

QPDFObjectHandle cid_font(pdf_document &doc, const pdf_sfnt_font &font, const std::string &base_name,
                          const std::string &program) {
  QPDFObjectHandle descriptor = pdf_font_descriptor(font.metrics);
  // The PDF format requires this name to equal /BaseFont, so both come from base_name.
  descriptor.replaceKey("/FontName", name_object(base_name));
  descriptor.replaceKey(font.cff ? "/FontFile3" : "/FontFile2", font_file(doc, font, program));
  QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
  info.replaceKey("/Registry", QPDFObjectHandle::newString("Adobe"));
  info.replaceKey("/Ordering", QPDFObjectHandle::newString("Identity"));
  info.replaceKey("/Supplement", QPDFObjectHandle::newInteger(0));
  QPDFObjectHandle cid = QPDFObjectHandle::newDictionary();
  cid.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
  cid.replaceKey("/Subtype", QPDFObjectHandle::newName(font.cff ? "/CIDFontType0" : "/CIDFontType2"));
  cid.replaceKey("/BaseFont", name_object(base_name));
  cid.replaceKey("/CIDSystemInfo", info);
  cid.replaceKey("/FontDescriptor", doc.qpdf.makeIndirectObject(descriptor));
  cid.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
  cid.replaceKey("/W", widths_array(font));
  // Identity maps each CID to the same glyph id, so a subset that renumbered its glyphs would show
  // wrong ones.
  if (!font.cff) cid.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
  return doc.qpdf.makeIndirectObject(cid);
}

void write_type0(pdf_document &doc, const pdf_loaded_font &loaded) {
  const pdf_sfnt_font &font = *loaded.sfnt;
  bool whole = false;
  const std::string program = pdf_sfnt_program(font, whole);
  // A subset's name carries a tag; a font embedded whole keeps its own.
  const std::string base_name =
      whole ? font.metrics.name : pdf_sfnt_subset_tag(font) + "+" + font.metrics.name;
  // A QPDF handle refers to a shared object, so the keys land in the dictionary the loaded font
  // already has.
  QPDFObjectHandle type0 = loaded.object;
  type0.replaceKey("/BaseFont", name_object(base_name));
  type0.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
  QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
  descendants.appendItem(cid_font(doc, font, base_name, program));
  type0.replaceKey("/DescendantFonts", descendants);
  type0.replaceKey("/ToUnicode", pdf_new_flate_stream(doc, to_unicode_cmap(font)));
}

}  // namespace

void pdf_fonts_finish(pdf_document &doc) {
  for (const pdf_loaded_font &font : doc.fonts.fonts) {
    if (font.sfnt) write_type0(doc, font);
    if (font.standard) pdf_std_embed_finish(doc, font);
  }
}
