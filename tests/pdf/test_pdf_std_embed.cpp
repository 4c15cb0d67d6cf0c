// The standard fonts embedded from their URW base 35 OpenType faces: every
// one embedded as a subset (pdffonts), text placed exactly as without
// embedding (pdftotext -bbox), Symbol and ZapfDingbats codes reaching their
// glyphs (pdftotext and pdftoppm), the file sound (qpdf --check), and a
// missing face reported with the font left unembedded.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "pdf_tool_support.h"
#include "render_compare.h"
#include "ylog.h"

using namespace pdf_test;
using namespace probe;

namespace {

const std::string kFaceFolder = "/usr/share/fonts/opentype/urw-base35";

const char *const kStandardFonts[] = {
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats",
};

// One line of text in a standard font, its baseline starting at (x, y).
struct line {
  std::string font;
  std::string text;
  double x, y;
  double size = 12;
};

// Text in Symbol and ZapfDingbats given as Unicode, which the layer turns
// into their built-in codes; ASCII for the others.
std::string sample_text(const std::string &font) {
  if (font == "Symbol") return "αβγ ∑∞→ ♣♥";
  if (font == "ZapfDingbats") return "✈✉✌ ★➔ ♠❶";
  return font + " Wavy jigs, Quiz 0.25€";
}

// Writes `lines` on one 500 by 700 page, each font loaded with embedding
// or without.
void write_lines(const std::string &path, const std::vector<line> &lines, bool embed,
                 const std::string &folder = "") {
  handle p;
  if (!folder.empty()) PDF_set_parameter(p, "StandardFontFolder", folder.c_str());
  begin(p, path);
  PDF_begin_page_ext(p, 500, 700, "");
  for (const line &l : lines) {
    int font = PDF_load_font(p, l.font.c_str(), 0, "host", embed ? "embedding true" : "");
    ASSERT_GE(font, 0) << PDF_get_errmsg(p);
    PDF_setfont(p, font, l.size);
    PDF_fit_textline(p, l.text.c_str(), 0, l.x, l.y, "");
  }
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

// The font rows of pdffonts, blanks squeezed.
std::vector<std::string> font_rows(const std::string &pdf) {
  std::istringstream out(run("pdffonts " + shell_quote(pdf)).output);
  std::vector<std::string> rows;
  std::string row;
  bool past_header = false;
  while (std::getline(out, row)) {
    if (past_header) rows.push_back(squeeze(row));
    if (row.rfind("----", 0) == 0) past_header = true;
  }
  return rows;
}

bool faces_installed() {
  return !read_file(kFaceFolder + "/NimbusSans-Regular.otf").empty();
}

std::vector<std::string> warnings;
void capture(const char *text) {
  warnings.emplace_back(text);
}

// The count of dark pixels in the box from (x0, y0) to (x1, y1), page points
// from the bottom left, of a page rendered at 72 dpi.
int dark_pixels(const raster &page, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (page.at_point(x, y).r >= 0 && page.at_point(x, y).r < 128) ++count;
  return count;
}

}  // namespace

TEST(PdfStandardEmbedding, EveryStandardFontIsEmbeddedAsASubset) {
  if (!faces_installed()) GTEST_SKIP() << "fonts-urw-base35 is not installed (" << kFaceFolder << ")";
  temp_dir dir;
  std::vector<line> lines;
  double y = 670;
  for (const char *font : kStandardFonts) {
    lines.push_back({font, sample_text(font), 20, y});
    y -= 30;
  }
  std::string pdf = dir.file("all.pdf");
  write_lines(pdf, lines, true);
  EXPECT_EQ(run("qpdf --check " + shell_quote(pdf)).status, 0)
      << run("qpdf --check " + shell_quote(pdf)).output;
  std::vector<std::string> rows = font_rows(pdf);
  ASSERT_EQ(rows.size(), std::size(kStandardFonts)) << run("pdffonts " + shell_quote(pdf)).output;
  for (const char *font : kStandardFonts) {
    SCOPED_TRACE(font);
    // A subset's name is six capitals and "+" before the font's own name.
    const std::string name = std::string("+") + font + " ";
    bool found = false;
    for (const std::string &row : rows) {
      std::size_t at = row.find(name);
      if (at != 6) continue;
      found = true;
      EXPECT_TRUE(contains(row, " Type 1C ")) << row;
      EXPECT_TRUE(contains(row, " yes yes ")) << row;  // embedded, subset
    }
    EXPECT_TRUE(found);
  }
}

// pdftotext -bbox gives each word's left and right edge from the widths, to
// 0.01 pt. Its top and bottom come from the Ascent and Descent of the font
// descriptor (the URW faces' own) against poppler's built-in values without
// one, so the lines' height on the page is compared on renders instead:
// poppler draws an unembedded standard font with the same URW face, so the
// two pages must match pixel for pixel.
TEST(PdfStandardEmbedding, TextStaysWhereItWasWithoutEmbedding) {
  if (!faces_installed()) GTEST_SKIP() << "fonts-urw-base35 is not installed (" << kFaceFolder << ")";
  temp_dir dir;
  const std::vector<line> lines = {
      {"Helvetica", "Helvetica AVAWAY To. fi 1,234.50", 20, 650, 14},
      {"Times-Bold", "Times Bold: Wavy jigs quizzed fox", 20, 600, 13},
      {"Courier", "Courier mono {spaced} 0123456789", 35.5, 550, 11},
      {"Symbol", "αβγ δε ∑∞→ ≤≥", 20, 500, 16},
  };
  std::string plain = dir.file("plain.pdf"), embedded = dir.file("embedded.pdf");
  write_lines(plain, lines, false);
  write_lines(embedded, lines, true);
  std::vector<word_box> before = words_of(plain), after = words_of(embedded);
  ASSERT_GE(before.size(), 15u);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].text);
    EXPECT_EQ(before[i].text, after[i].text);
    EXPECT_NEAR(before[i].x_min, after[i].x_min, 0.01);
    EXPECT_NEAR(before[i].x_max, after[i].x_max, 0.01);
  }
  const render_options options = {.dpi = 144, .grey = true};
  raster a = render_page(plain, dir.file("plain"), options),
         b = render_page(embedded, dir.file("embedded"), options);
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  const render_difference difference = compare_renders(a, b);
  EXPECT_GT(difference.ink, 1000u);
  EXPECT_LE(difference.differing, difference.ink / 100)
      << difference.differing << " of " << difference.ink << " inked pixels differ";
}

// Each glyph stands alone in a cell of its own: a code that reached no glyph
// of the embedded face (a name lost in the subset, a wrong encoding) would
// leave its cell blank.
TEST(PdfStandardEmbedding, SymbolAndDingbatsCodesReachTheirGlyphs) {
  if (!faces_installed()) GTEST_SKIP() << "fonts-urw-base35 is not installed (" << kFaceFolder << ")";
  struct sample {
    std::string font;
    std::vector<std::string> glyphs;
  };
  const std::vector<sample> samples = {
      {"Symbol", {"α", "∑", "∞", "→", "♣", "λ", "∫", "≠"}},
      {"ZapfDingbats", {"✈", "✔", "★", "➔", "♠", "❶", "✂", "☎"}},
  };
  temp_dir dir;
  std::vector<line> lines;
  double y = 600;
  for (const sample &s : samples) {
    double x = 20;
    for (const std::string &glyph : s.glyphs) {
      lines.push_back({s.font, glyph, x, y, 24});
      x += 50;
    }
    y -= 100;
  }
  std::string plain = dir.file("plain.pdf"), embedded = dir.file("embedded.pdf");
  write_lines(plain, lines, false);
  write_lines(embedded, lines, true);
  EXPECT_EQ(run("qpdf --check " + shell_quote(embedded)).status, 0);
  std::string text = run("pdftotext " + shell_quote(embedded) + " - 2>/dev/null").output;
  EXPECT_EQ(text, run("pdftotext " + shell_quote(plain) + " - 2>/dev/null").output);
  for (const line &l : lines) EXPECT_TRUE(contains(text, l.text)) << l.font << " " << l.text << ": " << text;
  raster page = render_page(embedded, dir.file("embedded"), {.grey = true});
  ASSERT_TRUE(page.ok());
  for (const line &l : lines) {
    const int x = static_cast<int>(l.x), y0 = static_cast<int>(l.y);
    EXPECT_GT(dark_pixels(page, x - 2, y0 - 8, x + 40, y0 + 26), 20)
        << l.font << " " << l.text << " is blank";
  }
}

TEST(PdfStandardEmbedding, InfoFontTellsWhichFontsAreEmbedded) {
  if (!faces_installed()) GTEST_SKIP() << "fonts-urw-base35 is not installed (" << kFaceFolder << ")";
  temp_dir dir;
  handle p;
  begin(p, dir.file("info.pdf"));
  PDF_begin_page_ext(p, 100, 100, "");
  int plain = PDF_load_font(p, "Helvetica", 0, "host", "");
  int embedded = PDF_load_font(p, "Helvetica", 0, "host", "embedding true");
  int symbol = PDF_load_font(p, "Symbol", 0, "builtin", "embedding true");
  EXPECT_EQ(PDF_info_font(p, plain, "embedded", ""), 0);
  EXPECT_EQ(PDF_info_font(p, embedded, "embedded", ""), 1);
  EXPECT_EQ(PDF_info_font(p, symbol, "embedded", ""), 1);
  EXPECT_THROW(PDF_info_font(p, plain, "colour", ""), pdf_error);
  EXPECT_THROW(PDF_info_font(p, 99, "embedded", ""), pdf_error);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

TEST(PdfStandardEmbedding, MissingFaceIsReportedAndTheFontStaysUnembedded) {
  warnings.clear();
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  temp_dir dir;
  const std::string folder = dir.file("no-such-folder");
  std::string pdf = dir.file("missing.pdf");
  {
    handle p;
    PDF_set_parameter(p, "StandardFontFolder", folder.c_str());
    begin(p, pdf);
    PDF_begin_page_ext(p, 300, 200, "");
    int font = PDF_load_font(p, "Times-Bold", 0, "host", "embedding true");
    ASSERT_GE(font, 0) << PDF_get_errmsg(p);
    EXPECT_EQ(PDF_info_font(p, font, "embedded", ""), 0);
    // Loaded again, it is the same font and no second warning.
    EXPECT_EQ(PDF_load_font(p, "Times-Bold", 0, "host", "embedding true"), font);
    PDF_setfont(p, font, 12);
    PDF_fit_textline(p, "Still written", 0, 20, 100, "");
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
  }
  ylog_reset(YLOG_WARN);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(contains(warnings[0], "WARN")) << warnings[0];
  EXPECT_TRUE(contains(warnings[0], "'Times-Bold'")) << warnings[0];
  EXPECT_TRUE(contains(warnings[0], folder + "/NimbusRoman-Bold.otf")) << warnings[0];
  EXPECT_EQ(run("qpdf --check " + shell_quote(pdf)).status, 0);
  EXPECT_TRUE(contains(run("pdftotext " + shell_quote(pdf) + " - 2>/dev/null").output, "Still written"));
  std::vector<std::string> rows = font_rows(pdf);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(contains(rows[0], "Times-Bold Type 1 WinAnsi no no")) << rows[0];
}
