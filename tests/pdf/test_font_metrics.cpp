// Standard font metrics against the numbers of the URW AFM files, and the
// width computation.
#include <gtest/gtest.h>

#include "font_metrics.h"

namespace {

struct std_width_case {
  const char *font;
  unsigned char code;
  int width;  // WX in the URW AFM file of the matching font
};

// Codes are WinAnsi for text fonts (128 Euro, 140 OE, 147 quotedblleft,
// 233 eacute) and built-in codes for Symbol (97 alpha) and ZapfDingbats
// (97 a60).
const std_width_case std_widths[] = {
    {"Helvetica", 'A', 667},      {"Helvetica", ' ', 278},      {"Helvetica", 128, 556},
    {"Helvetica-Bold", 'A', 722}, {"Helvetica-Bold", 233, 556}, {"Helvetica-Bold", 147, 500},
    {"Times-Roman", ' ', 250},    {"Times-Roman", 'A', 722},    {"Times-Roman", 140, 889},
    {"Times-Roman", 128, 500},    {"Times-Roman", 149, 350},    {"Courier", 'A', 600},
    {"Courier", 233, 600},        {"Symbol", 'a', 631},         {"Symbol", ' ', 250},
    {"ZapfDingbats", 'a', 789},   {"ZapfDingbats", ' ', 278},   {"Times-Roman", 127, 0},
};

TEST(StdFontMetrics, WidthsMatchTheUrwFiles) {
  for (const auto &c : std_widths) {
    pdf_font_metrics m;
    ASSERT_TRUE(pdf_std_font_metrics(c.font, m)) << c.font;
    EXPECT_EQ(m.widths[c.code], c.width) << c.font << " code " << int(c.code);
  }
}

TEST(StdFontMetrics, AllFourteenNamesAndOnlyThem) {
  const char *names[] = {"Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
                         "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                         "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
                         "Symbol",      "ZapfDingbats"};
  for (const char *name : names) {
    pdf_font_metrics m;
    EXPECT_TRUE(pdf_is_std_font_name(name)) << name;
    ASSERT_TRUE(pdf_std_font_metrics(name, m)) << name;
    EXPECT_EQ(m.name, name);
  }
  for (const char *name : {"helvetica", "Helvetica ", "Arial", "", "Times"}) {
    pdf_font_metrics m;
    m.name = "untouched";
    EXPECT_FALSE(pdf_is_std_font_name(name)) << name;
    EXPECT_FALSE(pdf_std_font_metrics(name, m)) << name;
    EXPECT_EQ(m.name, "untouched");
  }
}

TEST(StdFontMetrics, DescriptorValues) {
  pdf_font_metrics helvetica, courier, times_italic, symbol;
  ASSERT_TRUE(pdf_std_font_metrics("Helvetica", helvetica));
  ASSERT_TRUE(pdf_std_font_metrics("Courier", courier));
  ASSERT_TRUE(pdf_std_font_metrics("Times-Italic", times_italic));
  ASSERT_TRUE(pdf_std_font_metrics("Symbol", symbol));
  // NimbusSans-Regular.afm: FontBBox -210 -299 1032 1075, CapHeight 729,
  // UnderlinePosition -151, UnderlineThickness 50; Ascender and Descender
  // are 0 there, so they come from the d and p glyph boxes.
  EXPECT_EQ(helvetica.bbox, (std::array<double, 4>{-210, -299, 1032, 1075}));
  EXPECT_EQ(helvetica.cap_height, 729);
  EXPECT_EQ(helvetica.underline_position, -151);
  EXPECT_EQ(helvetica.underline_thickness, 50);
  EXPECT_GT(helvetica.ascender, 0);
  EXPECT_LT(helvetica.descender, 0);
  EXPECT_EQ(helvetica.encoding, pdf_encoding::winansi);
  EXPECT_EQ(helvetica.flags, PDF_FONT_NONSYMBOLIC);
  EXPECT_EQ(courier.flags, PDF_FONT_NONSYMBOLIC | PDF_FONT_FIXED_PITCH | PDF_FONT_SERIF);
  EXPECT_EQ(times_italic.italic_angle, -15);
  EXPECT_TRUE(times_italic.flags & PDF_FONT_ITALIC);
  EXPECT_EQ(symbol.encoding, pdf_encoding::builtin);
  EXPECT_TRUE(symbol.flags & PDF_FONT_SYMBOLIC);
}

struct width_case {
  const char *text;
  double size, charspacing, wordspacing, horizscaling, expected;
};

// Helvetica: A 667, space 278, V 667.
const width_case text_widths[] = {
    {"", 10, 0, 0, 100, 0},        {"A", 10, 0, 0, 100, 6.67},
    {"A A", 10, 0, 0, 100, 16.12}, {"A A", 10, 1, 0, 100, 19.12},  // 3 bytes of character spacing
    {"A A", 10, 0, 2, 100, 18.12},                                 // one blank of word spacing
    {"A A", 10, 1, 2, 50, 10.56},                                  // everything scaled horizontally
    {"AVA", 20, 0, 0, 100, 40.02},
};

TEST(TextWidth, FollowsThePdfAdvanceRule) {
  pdf_font_metrics helvetica;
  ASSERT_TRUE(pdf_std_font_metrics("Helvetica", helvetica));
  for (const auto &c : text_widths)
    EXPECT_NEAR(pdf_text_width(helvetica, c.text, c.size, c.charspacing, c.wordspacing, c.horizscaling),
                c.expected, 1e-9)
        << '"' << c.text << '"';
}

}  // namespace
