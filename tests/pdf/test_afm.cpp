// AFM reading: a real URW file, and files that are damaged or not AFM.
#include <gtest/gtest.h>

#include "afm.h"
#include "pdf_probe.h"

namespace {

const std::string urw_dir = "/usr/share/fonts/type1/urw-base35/";

TEST(Afm, UrwGothicBook) {
  pdf_font_metrics m;
  std::string error;
  ASSERT_TRUE(pdf_load_afm(urw_dir + "URWGothic-Book.afm", m, error)) << error;
  EXPECT_EQ(m.name, "URWGothic-Book");
  EXPECT_EQ(m.encoding, pdf_encoding::iso8859_15);
  EXPECT_EQ(m.bbox, (std::array<double, 4>{-144, -260, 1151, 1019}));
  // Widths by ISO-8859-15 code, found by glyph name (Euro, Scaron and
  // eacute have no code in the file).
  EXPECT_EQ(m.widths[' '], 277);
  EXPECT_EQ(m.widths['A'], 740);
  EXPECT_EQ(m.widths[0xA4], 554);   // Euro
  EXPECT_EQ(m.widths[0xA6], 498);   // Scaron
  EXPECT_EQ(m.widths[0xBC], 1194);  // OE
  EXPECT_EQ(m.widths[0xE9], 650);   // eacute
  EXPECT_EQ(m.widths[0x80], 0);     // no glyph at that code
  EXPECT_EQ(m.cap_height, 739);
  EXPECT_EQ(m.x_height, 547);
  // Ascender and Descender are 0 in the file: taken from d and p.
  EXPECT_EQ(m.ascender, 739);
  EXPECT_EQ(m.descender, -192);
  EXPECT_EQ(m.stem_v, 64);  // no StdVW: the width of the bar glyph's box
  EXPECT_EQ(m.underline_position, -106);
  EXPECT_EQ(m.underline_thickness, 58);
  EXPECT_EQ(m.italic_angle, 0);
  EXPECT_EQ(m.flags, PDF_FONT_NONSYMBOLIC);
}

TEST(Afm, FontSpecificKeepsItsCodes) {
  pdf_font_metrics m;
  std::string error;
  ASSERT_TRUE(pdf_load_afm(urw_dir + "D050000L.afm", m, error)) << error;
  EXPECT_EQ(m.encoding, pdf_encoding::builtin);
  EXPECT_EQ(m.widths['a'], 789);
  EXPECT_TRUE(m.flags & PDF_FONT_SYMBOLIC);
  // No d, p or H glyphs: the font box stands in.
  EXPECT_EQ(m.ascender, m.bbox[3]);
  EXPECT_EQ(m.descender, m.bbox[1]);
}

TEST(Afm, MinimalFileGetsFallbacks) {
  const char *text =
      "StartFontMetrics 4.1\nFontName Tiny\nFontBBox -10 -200 900 800\nItalicAngle -12\n"
      "IsFixedPitch true\nStartCharMetrics 1\nC 65 ; WX 500.4 ; N A ; B 0 0 480 700 ;\n"
      "EndCharMetrics\nEndFontMetrics\n";
  pdf_font_metrics m;
  std::string error;
  ASSERT_TRUE(pdf_parse_afm(text, m, error)) << error;
  EXPECT_EQ(m.name, "Tiny");
  EXPECT_EQ(m.widths['A'], 500);
  EXPECT_EQ(m.ascender, 800);
  EXPECT_EQ(m.descender, -200);
  EXPECT_EQ(m.cap_height, 800);
  EXPECT_EQ(m.stem_v, 80);
  EXPECT_EQ(m.underline_position, -100);
  EXPECT_EQ(m.underline_thickness, 50);
  EXPECT_EQ(m.flags, PDF_FONT_NONSYMBOLIC | PDF_FONT_FIXED_PITCH | PDF_FONT_ITALIC);
}

struct bad_afm_case {
  const char *what;
  std::string text;
  const char *message;
};

TEST(Afm, DamagedFilesAreRefused) {
  const std::string gothic = probe::read_file(urw_dir + "URWGothic-Book.afm");
  ASSERT_FALSE(gothic.empty());
  const bad_afm_case cases[] = {
      {"empty", "", "no StartFontMetrics"},
      {"binary", std::string("\x80\x01\0\0garbage", 11), "no StartFontMetrics"},
      {"truncated", probe::read_file(TQ_FIXTURES "/fonts/truncated.afm"), "no EndCharMetrics"},
      {"garbage", probe::read_file(TQ_FIXTURES "/fonts/garbage.afm"), "FontBBox"},
      {"no name", "StartFontMetrics 2\nFontBBox 0 0 1 1\nEndFontMetrics\n", "FontName"},
      {"no glyphs", "StartFontMetrics 2\nFontName X\nFontBBox 0 0 1 1\nEndFontMetrics\n",
       "no character metrics"},
      {"bad glyphs only",
       "StartFontMetrics 2\nFontName X\nFontBBox 0 0 1 1\nStartCharMetrics 2\nC 65 ; WX nan ; N A ;\n"
       "C 66 ; ; N B\nEndCharMetrics\nEndFontMetrics\n",
       "no character metrics"},
      {"cut in the character metrics", gothic.substr(0, gothic.size() / 4), "no EndCharMetrics"},
      {"cut in the kerning", gothic.substr(0, gothic.size() - 100), "no EndFontMetrics"},
  };
  for (const auto &c : cases) {
    pdf_font_metrics m;
    std::string error;
    EXPECT_FALSE(pdf_parse_afm(c.text, m, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Afm, MissingFileNamesThePath) {
  pdf_font_metrics m;
  std::string error;
  EXPECT_FALSE(pdf_load_afm(TQ_FIXTURES "/fonts/absent.afm", m, error));
  EXPECT_NE(error.find("absent.afm"), std::string::npos);
}

}  // namespace
