// TrueType and OpenType fonts: embedding as subsets (pdffonts), text read
// back (pdftotext), shaping (kerning, ligatures), fallback fonts, Symbol and
// ZapfDingbats from Unicode, and the reasons a font file is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "pdf_tool_support.h"
#include "ylog.h"

using namespace pdf_test;
using namespace probe;

namespace {

// Loads installed font files, writes short texts with them and checks the result with pdffonts and
// pdftotext; widths and handles are compared directly through the library. load_file_font is the
// common way in, write_lines builds a page on top of it, and patched_dejavu makes altered copies
// that must be refused. The tests that count log lines share the `warnings` vector, which
// `capture` fills: they clear it and install the callback before writing, and reset the logger
// before counting.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// This font has CFF outlines where DejaVu has TrueType ones, so the two together cover both forms
// of embedding.
const std::string kNimbusOtf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

// The parameter binds `id` to the file, so it must be set before the load that looks the name up.
// Gives the font handle, or -1 when the file is refused, with the reason in PDF_get_errmsg.
int load_file_font(PDF *p, const std::string &id, const std::string &file, const char *options = "") {
  PDF_set_parameter(p, "FontOutline", (id + "=" + file).c_str());
  return PDF_load_font(p, id.c_str(), 0, "unicode", options);
}

// Writes `lines` one under the other in `font` and returns the PDF's path.
std::string write_lines(const temp_dir &dir, const std::string &name, const std::string &font_file,
                        const std::vector<std::string> &lines) {
  std::string path = dir.file(name);
  write_page(path, 400, 400, [&](PDF *p) {
    int font = load_file_font(p, "Body", font_file);
    EXPECT_GE(font, 0) << PDF_get_errmsg(p);
    PDF_setfont(p, font, 14);
    double y = 370;
    // PDF coordinates grow upwards, so each further line is placed by subtracting from y.
    for (const std::string &line : lines) {
      PDF_fit_textline(p, line.c_str(), 0, 10, y, "");
      y -= 20;
    }
  });
  return path;
}

std::string text_of(const std::string &pdf) {
  // Standard error is discarded so that messages of the tool cannot mix with the text being
  // compared.
  return run("pdftotext -layout " + shell_quote(pdf) + " - 2>/dev/null").output;
}

// DejaVu Sans with one change in its table directory or OS/2 table: a
// table renamed, or the embedding licence bits set.
std::string patched_dejavu(const temp_dir &dir, const std::string &name, const std::string &table,
                           const std::string &new_tag, uint16_t fs_type) {
  std::string font = read_file(kDejaVu);
  // Font files store numbers with the high byte first. The bytes go through unsigned char because
  // a plain char may be signed, and a byte of 0x80 or more would then fill the higher bits with
  // ones.
  const auto be32 = [&font](std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(font[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(font[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(font[at + 2])) << 8 |
           static_cast<unsigned char>(font[at + 3]);
  };
  const unsigned tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  for (unsigned i = 0; i < tables; ++i) {
    // The table directory starts after a 12-byte header and has 16 bytes per table: tag, checksum,
    // offset and length of 4 bytes each. The third table's entry is at 12 + 32 = 44, and its
    // offset field 8 bytes further on.
    const std::size_t entry = 12 + 16 * i;
    if (font.compare(entry, 4, table) != 0) continue;
    // Tags are four bytes long and so are the replacements, so nothing in the file moves; the
    // table is merely no longer found under its old name.
    if (!new_tag.empty()) font.replace(entry, 4, new_tag);
    const std::size_t os2 = be32(entry + 8);
    // The offset belongs to whichever table matched, so a nonzero fs_type may be passed only
    // together with `OS/2`. There the licence field fsType fills bytes 8 and 9; 0 leaves the table
    // as it is.
    if (fs_type != 0) {
      font[os2 + 8] = static_cast<char>(fs_type >> 8);
      font[os2 + 9] = static_cast<char>(fs_type & 0xFF);
    }
  }
  std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << font;
  return path;
}

std::vector<std::string> warnings;
// The callback receives the line and no context argument, hence the vector at file level. The text
// is copied into a string.
void capture(const char *line) {
  warnings.emplace_back(line);
}

}  // namespace

TEST(PdfSfnt, FontsAreEmbeddedAsSubsetsAndTheirTextReadsBack) {
  struct font_case {
    std::string file;
    std::string type;
  };
  const std::vector<font_case> cases = {{kDejaVu, "CID TrueType"}, {kNimbusOtf, "CID Type 0C"}};
  const std::vector<std::string> lines = {"Ωmega αβγ", "Привет мир", "café naïve Ærø", "left ← → right"};
  temp_dir dir;
  for (const font_case &c : cases) {
    SCOPED_TRACE(c.file);
    std::string pdf = write_lines(dir, "sfnt.pdf", c.file, lines);
    EXPECT_EQ(run("qpdf --check " + shell_quote(pdf)).status, 0);
    std::string fonts = squeeze(run("pdffonts " + shell_quote(pdf)).output);
    // The three `yes` columns say embedded, subset, and supplied with a map back to Unicode, which
    // pdftotext needs for glyph codes like these.
    EXPECT_TRUE(contains(fonts, c.type + " Identity-H yes yes yes")) << fonts;
    std::string text = text_of(pdf);
    // NimbusSans has no arrows and no Cyrillic: only the lines it can print.
    for (const std::string &line : lines) {
      // Keeps the line beginning with `café` alone for Nimbus; the arrow line begins with Latin
      // letters but is skipped as well.
      if (c.file == kNimbusOtf && (line[0] != 'c')) continue;
      EXPECT_TRUE(contains(text, line)) << text;
    }
  }
}

TEST(PdfSfnt, LigatureReadsBackAsItsLetters) {
  temp_dir dir;
  std::string pdf = write_lines(dir, "liga.pdf", kNimbusOtf, {"office affine"});
  EXPECT_TRUE(contains(text_of(pdf), "office affine")) << text_of(pdf);
  // The ligature is one glyph, one two-byte code in the first word's TJ.
  std::string content =
      run("qpdf --qdf --object-streams=disable " + shell_quote(pdf) + " - | grep -a -m1 TJ").output;
  // A TJ array can hold several hex strings with kerning numbers between them, so digits count
  // only between < and >. Four glyphs make 16 digits; without the ligature the six letters of
  // `office` would make 24.
  std::size_t hex_digits = 0;
  bool in_string = false;
  for (char c : content) {
    if (c == '<' || c == '>')
      in_string = c == '<';
    else if (in_string)
      ++hex_digits;
  }
  EXPECT_EQ(hex_digits / 4, 4u) << content;  // o, ffi, c, e
}

TEST(PdfSfnt, KernedPairIsNarrowerThanItsGlyphs) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("kern.pdf"));
  for (const std::string &file : {kDejaVu, kNimbusOtf}) {
    int font = load_file_font(p, "K" + file, file);
    ASSERT_GE(font, 0) << PDF_get_errmsg(p);
    double pair = PDF_stringwidth(p, "AV", font, 100);
    double alone = PDF_stringwidth(p, "A", font, 100) + PDF_stringwidth(p, "V", font, 100);
    // At size 100 one point is a hundredth of the font size, more than rounding could account for.
    EXPECT_LT(pair, alone - 1) << file;
  }
}

TEST(PdfSfnt, SameFileLoadedTwiceIsOneFont) {
  temp_dir dir;
  std::string path = dir.file("twice.pdf");
  write_page(path, 200, 200, [&](PDF *p) {
    int first = load_file_font(p, "One", kDejaVu);
    int second = load_file_font(p, "Two", kDejaVu);
    // The two names lead to one handle, so a font is recognised by its file and not by the name it
    // was registered under.
    EXPECT_EQ(first, second);
    PDF_setfont(p, first, 12);
    PDF_fit_textline(p, "One", 0, 10, 100, "");
    PDF_setfont(p, second, 12);
    PDF_fit_textline(p, "Two", 0, 10, 50, "");
  });
  std::string fonts = run("pdffonts " + shell_quote(path)).output;
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 3) << fonts;  // two heading lines, one font
}

TEST(PdfSfnt, MissingCharacterComesFromTheFallbackFont) {
  temp_dir dir;
  std::string path = dir.file("fallback.pdf");
  write_page(path, 300, 200, [&](PDF *p) {
    int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
    int dejavu = load_file_font(p, "Symbols", kDejaVu);
    // The parameter takes font handles as text, so the fallback font has to be loaded first.
    PDF_set_parameter(p, "fallbackfonts", std::to_string(dejavu).c_str());
    double star = PDF_stringwidth(p, "★", helvetica, 10);
    // Measuring through Helvetica must use the fallback glyph's width, or layout would not agree
    // with what is drawn.
    EXPECT_NEAR(star, PDF_stringwidth(p, "★", dejavu, 10), 1e-9);
    PDF_setfont(p, helvetica, 12);
    PDF_show_boxed(p, "A ★ star", 10, 10, 280, 150, "left", "");
  });
  std::string fonts = squeeze(run("pdffonts " + shell_quote(path)).output);
  EXPECT_TRUE(contains(fonts, "Helvetica Type 1")) << fonts;
  EXPECT_TRUE(contains(fonts, "DejaVuSans CID TrueType")) << fonts;
  EXPECT_TRUE(contains(text_of(path), "A ★ star")) << text_of(path);
}

TEST(PdfSfnt, FontsOwnFallbacksServeThatFontBeforeTheDocumentsList) {
  temp_dir dir;
  std::string path = dir.file("own.pdf");
  write_page(path, 300, 200, [&](PDF *p) {
    int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
    int courier = PDF_load_font(p, "Courier", 0, "host", "");
    int dejavu = load_file_font(p, "Symbols", kDejaVu);
    int nimbus = load_file_font(p, "Nimbus", kNimbusOtf);
    // The list is tried in order. Nimbus stands first so that the search has to go past a font
    // without the star.
    PDF_set_font_fallbacks(p, helvetica, (std::to_string(nimbus) + " " + std::to_string(dejavu)).c_str());
    PDF_set_parameter(p, "fallbackfonts", std::to_string(nimbus).c_str());
    // Nimbus lacks the star: Helvetica's own list goes on to DejaVu, the
    // document's list (Nimbus alone) leaves Courier without it.
    EXPECT_NEAR(PDF_stringwidth(p, "★", helvetica, 10), PDF_stringwidth(p, "★", dejavu, 10), 1e-9);
    PDF_setfont(p, helvetica, 12);
    PDF_show_boxed(p, "A ★", 10, 100, 280, 50, "left", "");
    PDF_setfont(p, courier, 12);
    PDF_show_boxed(p, "B ★", 10, 10, 280, 50, "left", "");
  });
  const std::string text = text_of(path);
  // The star can come only from the Helvetica line; the Courier line shows a question mark in its
  // place.
  EXPECT_TRUE(contains(text, "★")) << text;
  EXPECT_TRUE(contains(text, "B ?")) << text;
}

TEST(PdfSfnt, CharacterNoFontHasIsReplacedAndReportedOnce) {
  // The vector outlives a test, so lines left by another one would spoil the count.
  warnings.clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  temp_dir dir;
  std::string path = dir.file("missing.pdf");
  write_page(path, 300, 200, [&](PDF *p) {
    int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
    PDF_setfont(p, helvetica, 12);
    // The star is met three times, twice drawn here and once measured below, yet a single warning
    // is expected.
    PDF_fit_textline(p, "a★b★", 0, 10, 100, "");
    PDF_stringwidth(p, "★", helvetica, 12);
  });
  ylog_reset(YLOG_WARN);
  EXPECT_TRUE(contains(text_of(path), "a?b?")) << text_of(path);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(contains(warnings[0], "U+2605")) << warnings[0];
  EXPECT_TRUE(contains(warnings[0], "'Helvetica'")) << warnings[0];
}

TEST(PdfSfnt, SymbolAndDingbatsMapUnicodeAndKeepTheirOwnCodes) {
  temp_dir dir;
  std::string path = dir.file("symbol.pdf");
  write_page(path, 300, 200, [&](PDF *p) {
    int symbol = PDF_load_font(p, "Symbol", 0, "builtin", "");
    int dingbats = PDF_load_font(p, "ZapfDingbats", 0, "builtin", "");
    PDF_setfont(p, symbol, 12);
    PDF_fit_textline(p, "♠\u00aaa", 0, 10, 150, "");  // the spade, then its old code 170, then alpha
    PDF_setfont(p, dingbats, 12);
    PDF_fit_textline(p, "✓", 0, 10, 100, "");
  });
  std::string text = text_of(path);
  EXPECT_TRUE(contains(text, "♠♠α")) << text;
  EXPECT_TRUE(contains(text, "✓")) << text;
}

TEST(PdfSfnt, UnusableFontFilesAreRefusedWithTheirReason) {
  temp_dir dir;
  const std::string corrupt = dir.file("corrupt.ttf");
  std::ofstream(corrupt) << "not a font at all";
  std::string truncated = dir.file("truncated.otf");
  // The first 300 bytes keep the signature, so the file still begins like an OpenType font but
  // breaks off early.
  std::ofstream(truncated, std::ios::binary) << read_file(kNimbusOtf).substr(0, 300);
  struct refusal {
    std::string file;
    const char *options;
    std::string reason;
  };
  // `index 3` asks for a fourth face, which the file does not have. The licence bits are 0x0002,
  // embedding restricted, and 0x0200, bitmaps only; both rule out embedding the outlines.
  const std::vector<refusal> cases = {
      {dir.file("absent.ttf"), "", "not found"},
      {corrupt, "", "corrupt"},
      {truncated, "", ""},
      {"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", "", "not a TrueType or OpenType font"},
      {kDejaVu, "index 3", "no face 3"},
      {patched_dejavu(dir, "nocmap.ttf", "cmap", "xmap", 0), "", "no Unicode cmap"},
      {patched_dejavu(dir, "restricted.ttf", "OS/2", "", 0x0002), "", "licence forbids embedding"},
      {patched_dejavu(dir, "bitmaps.ttf", "OS/2", "", 0x0200), "", "licence forbids embedding"},
      {patched_dejavu(dir, "noglyf.ttf", "glyf", "xlyf", 0), "", "no outlines"},
  };
  handle p;
  begin(p, dir.file("refused.pdf"));
  int n = 0;
  for (const refusal &c : cases) {
    // The counter gives each file a fresh name, R0, R1 and so on, so no case can pick up an
    // earlier registration. The same document goes through the whole list, so a refusal must leave
    // it usable.
    EXPECT_EQ(load_file_font(p, "R" + std::to_string(n++), c.file, c.options), -1) << c.file;
    EXPECT_TRUE(contains(PDF_get_errmsg(p), c.reason)) << PDF_get_errmsg(p);
  }
}

TEST(PdfSfnt, SymbolCodesBelow256AreTheFontsOwnAndAMissingCharacterIsARealQuestionMark) {
  struct code_case {
    const char *font;
    const char *text;  // UTF-8, as a deck's references give it
    const char *read;  // as pdftotext reads the glyphs back
  };
  const code_case cases[] = {
      // logical not, micro, multiply and divide are Symbol's arrowleft,
      // proportional and dotmath at those codes, as in old decks
      {"Symbol", "\u00ac\u00b5\u00d7", "←∝⋅"},
      {"Symbol", "\u00b0\u00b1", "°±"},  // the same code either way
      {"Symbol", "\u2200x", "∀ξ"},       // above U+00FF: by glyph name
      {"ZapfDingbats", "\u00ac", "①"},
      // no font has it: the question mark comes from a font that has one
      {"ZapfDingbats", "a\u4e2d", "❁?"},
      {"Symbol", "\u4e2d", "?"},
  };
  // Cleared once before the loop, because the count at the end covers all the cases together.
  warnings.clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  for (const code_case &c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + c.text);
    temp_dir dir;
    std::string path = dir.file("codes.pdf");
    write_page(path, 300, 100, [&](PDF *p) {
      PDF_setfont(p, PDF_load_font(p, c.font, 0, "builtin", ""), 14);
      PDF_fit_textline(p, c.text, 0, 10, 50, "");
    });
    // Compares just the beginning, as long in bytes as the expected text (9 for the three symbols
    // of the first case), since pdftotext adds line and page ends after it.
    EXPECT_EQ(squeeze(text_of(path)).substr(0, std::string(c.read).size()), c.read) << text_of(path);
  }
  ylog_reset(YLOG_WARN);
  // The same character, U+4E2D, is missing in two cases. Each writes its own PDF with its own
  // font, and each reports it once.
  EXPECT_EQ(warnings.size(), 2u) << "each missing character is reported";
}
