// UTF-8 and single-byte text turned into font encodings, and the
// /Differences text of declared fonts.
#include <gtest/gtest.h>

#include "text_encoding.h"

namespace {

struct encode_case {
  const char *input;
  pdf_encoding encoding;
  const char *expected;
};

const encode_case encode_cases[] = {
    {"plain ASCII", pdf_encoding::winansi, "plain ASCII"},
    {"caf\xC3\xA9", pdf_encoding::winansi, "caf\xE9"},  // é
    {"caf\xC3\xA9", pdf_encoding::iso8859_15, "caf\xE9"},
    {"\xE2\x82\xAC"
     "5",
     pdf_encoding::winansi,
     "\x80"
     "5"},  // € has WinAnsi code 128
    {"\xE2\x82\xAC"
     "5",
     pdf_encoding::iso8859_15,
     "\xA4"
     "5"},                                                // and ISO-8859-15 code 164
    {"\xC5\x92uvre", pdf_encoding::winansi, "\x8Cuvre"},  // Œ
    {"\xC5\x92uvre", pdf_encoding::iso8859_15, "\xBCuvre"},
    {"\xC2\xA4", pdf_encoding::winansi, "\xA4"},  // ¤ exists in WinAnsi
    {"\xC2\xA4", pdf_encoding::iso8859_15, "?"},  // but not in ISO-8859-15
    {"\xE2\x80\x9Cq\xE2\x80\x9D", pdf_encoding::winansi, "\x93q\x94"},
    {"\xE2\x80\x9Cq\xE2\x80\x9D", pdf_encoding::iso8859_15, "?q?"},
    {"\xCE\xB1=\xF0\x9F\x98\x80", pdf_encoding::winansi, "?=?"},  // Greek alpha, emoji
    {"a\nb\tc", pdf_encoding::winansi, "a\nb\tc"},                // controls kept for layout
    {"caf\xE9", pdf_encoding::winansi, "caf\xE9"},                // Latin-1: not UTF-8, kept
    {"\xA4 10", pdf_encoding::iso8859_15, "\xA4 10"},
    {"\xC3\xA9\xFF", pdf_encoding::winansi, "\xC3\xA9\xFF"},          // one bad byte: all kept
    {"\xC3", pdf_encoding::winansi, "\xC3"},                          // cut sequence
    {"\xC0\xAF", pdf_encoding::winansi, "\xC0\xAF"},                  // overlong
    {"\xED\xA0\x80", pdf_encoding::winansi, "\xED\xA0\x80"},          // surrogate
    {"\xF4\x90\x80\x80", pdf_encoding::winansi, "\xF4\x90\x80\x80"},  // beyond U+10FFFF
    {"\xC3\xA9\xE2\x82\xAC", pdf_encoding::builtin, "\xC3\xA9\xE2\x82\xAC"},
};

TEST(EncodeText, Table) {
  for (const auto &c : encode_cases) EXPECT_EQ(pdf_encode_text(c.input, c.encoding), c.expected) << c.input;
}

TEST(EncodeText, EmbeddedNulByteIsText) {
  const std::string text("a\0b", 3);
  EXPECT_EQ(pdf_encode_text(text, pdf_encoding::winansi), text);
}

TEST(EncodingTables, GlyphNamesAndCodePoints) {
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::winansi, 'A'), "A");
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::winansi, 39), "quotesingle");
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::winansi, 128), "Euro");
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::iso8859_15, 0xA4), "Euro");
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::iso8859_15, 0xBE), "Ydieresis");
  EXPECT_STREQ(pdf_encoding_glyph_name(pdf_encoding::iso8859_15, 0xE9), "eacute");
  EXPECT_EQ(pdf_encoding_glyph_name(pdf_encoding::iso8859_15, 128), nullptr);
  EXPECT_EQ(pdf_encoding_glyph_name(pdf_encoding::winansi, 127), nullptr);
  EXPECT_EQ(pdf_encoding_glyph_name(pdf_encoding::builtin, 'A'), nullptr);
  EXPECT_EQ(pdf_encoding_unicode(pdf_encoding::winansi, 128), U'\u20AC');
  EXPECT_EQ(pdf_encoding_unicode(pdf_encoding::iso8859_15, 0xBD), U'\u0153');
  EXPECT_EQ(pdf_encoding_unicode(pdf_encoding::builtin, 'A'), 0u);
}

TEST(EncodingDifferences, Iso885915AgainstWinAnsi) {
  const std::string d = pdf_encoding_differences(pdf_encoding::iso8859_15, pdf_encoding::winansi);
  // The WinAnsi extras at 128-159 are removed, the eight ISO-8859-15
  // changes are added; everything else is shared and not listed.
  EXPECT_EQ(d.substr(0, 26), "[128 /.notdef 130 /.notdef");
  EXPECT_NE(d.find("164 /Euro"), std::string::npos);
  EXPECT_NE(d.find("166 /Scaron"), std::string::npos);
  EXPECT_NE(d.find("188 /OE /oe /Ydieresis]"), std::string::npos);
  EXPECT_EQ(d.find("/eacute"), std::string::npos);
  EXPECT_EQ(d.find("/A "), std::string::npos);
}

TEST(EncodingDifferences, SameEncodingHasNone) {
  EXPECT_EQ(pdf_encoding_differences(pdf_encoding::winansi, pdf_encoding::winansi), "[]");
}

}  // namespace
