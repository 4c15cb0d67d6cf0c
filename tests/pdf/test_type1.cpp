// Type 1 outline files (raw binary, PFB, PFA) split into FontFile parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "type1.h"

namespace {

// Checks that a Type 1 font is split into its clear text, its encrypted part and its trailer,
// which lie end to end in data with one length for each. A font installed at this path supplies
// real input, so the tests that read it depend on it being there. Its parts are wrapped again as
// PFB segments and as hexadecimal text, and both must split back to identical bytes. The remaining
// tests cut or damage fonts and look for a telling piece of the error message.
const std::string gothic_t1 = "/usr/share/fonts/type1/urw-base35/URWGothic-Book.t1";

// The stream buffer iterator reads bytes without skipping white space, which a formatted read
// would do. A file that cannot be opened yields an empty string.
std::string read_gothic_file() {
  std::ifstream in(gothic_t1, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fatal ASSERT needs a function returning void, so a failed load is recorded here and the font
// is returned all the same.
pdf_type1_font load_gothic() {
  pdf_type1_font font;
  std::string error;
  EXPECT_TRUE(pdf_load_type1(gothic_t1, font, error)) << error;
  return font;
}

// A segment is the byte 0x80, a type (1 for text, 2 for binary), the body length in four bytes
// with the lowest first, then the body. A length of 1000 is written as E8 03 00 00.
std::string pfb_segment(int type, std::string_view body) {
  std::string s = {'\x80', static_cast<char>(type)};
  for (int k = 0; k < 4; ++k) s += static_cast<char>((body.size() >> (8 * k)) & 0xFF);
  return s + std::string(body);
}

std::string to_hex_lines(std::string_view binary) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < binary.size(); ++i) {
    // Without the unsigned type, a byte above 127 could be negative where char is signed, and the
    // shift would index before the digits.
    const auto byte = static_cast<unsigned char>(binary[i]);
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
    if (i % 32 == 31) hex += '\n';
  }
  return hex + "\n";
}

// The result is a view into f.data, so the font must outlive it. An index other than 0 or 1
// selects the trailer.
std::string_view part(const pdf_type1_font &f, int index) {
  const std::string_view data = f.data;
  if (index == 0) return data.substr(0, f.length1);
  if (index == 1) return data.substr(f.length1, f.length2);
  return data.substr(f.length1 + f.length2, f.length3);
}

TEST(Type1, RawBinaryUrwFile) {
  const pdf_type1_font f = load_gothic();
  EXPECT_EQ(f.length1 + f.length2 + f.length3, f.data.size());
  EXPECT_EQ(part(f, 0).substr(0, 14), "%!PS-AdobeFont");
  // These 18 characters show that the line end after eexec still belongs to the clear text; the
  // encrypted part starts right behind it.
  EXPECT_EQ(part(f, 0).substr(f.length1 - 18), "currentfile eexec\r");
  EXPECT_GT(f.length2, 50000u);
  const std::string_view trailer = part(f, 2);
  EXPECT_EQ(std::count(trailer.begin(), trailer.end(), '0'), 512);
  EXPECT_EQ(trailer.substr(0, 1), "0");
  EXPECT_EQ(trailer.substr(trailer.size() - 12), "cleartomark\n");
}

TEST(Type1, PfbAndPfaGiveTheSameParts) {
  const pdf_type1_font raw = load_gothic();
  const std::string clear(part(raw, 0)), binary(part(raw, 1)), trailer(part(raw, 2));
  // The binary part is spread over two segments, which the reader has to join. The end marker 0x80
  // 0x03 carries no length.
  const std::string pfb = pfb_segment(1, clear) + pfb_segment(2, binary.substr(0, 1000)) +
                          pfb_segment(2, binary.substr(1000)) + pfb_segment(1, trailer) + "\x80\x03";
  // The trailer's zeros are hexadecimal digits too, so the encrypted part cannot simply end at the
  // first character that is not a digit.
  const std::string pfa = clear + to_hex_lines(binary) + trailer;
  for (const std::string *file : {&pfb, &pfa}) {
    pdf_type1_font f;
    std::string error;
    ASSERT_TRUE(pdf_split_type1(*file, f, error)) << error;
    EXPECT_EQ(f.data, raw.data);
    EXPECT_EQ(f.length1, raw.length1);
    EXPECT_EQ(f.length2, raw.length2);
    EXPECT_EQ(f.length3, raw.length3);
  }
}

// file is a std::string because the contents may hold zero bytes, for instance in segment lengths.
// message only has to occur somewhere in the error.
struct bad_type1_case {
  const char *what;
  std::string file;
  const char *message;
};

// A font cut short, or one whose encrypted part is not a font program, is
// refused rather than embedded as a broken font.
TEST(Type1, TruncatedAndGarbageFontsAreRefused) {
  const std::string raw = read_gothic_file();
  const pdf_type1_font whole = load_gothic();
  const std::string clear(part(whole, 0)), binary(part(whole, 1)), trailer(part(whole, 2));
  const std::string garbage = "this is not an encrypted font program at all, but text";
  // Losing the end of the trailer counts as truncated, and dropping 5 bytes leaves "clearto". With
  // the trailer intact, a bad encrypted part can only be noticed from its own content and counts
  // as damaged.
  const bad_type1_case cases[] = {
      {"cut in the eexec part", raw.substr(0, raw.size() / 2), "truncated"},
      {"cut in the trailer zeros", raw.substr(0, clear.size() + binary.size() + 100), "truncated"},
      {"cut before cleartomark ends", raw.substr(0, raw.size() - 5), "truncated"},
      {"eexec part cut, trailer kept", clear + binary.substr(0, binary.size() / 2) + trailer, "damaged"},
      {"garbage binary part", clear + garbage + trailer, "damaged"},
      {"garbage hexadecimal part", clear + to_hex_lines(garbage) + trailer, "damaged"},
      {"pfb without trailer", pfb_segment(1, clear) + pfb_segment(2, binary) + "\x80\x03", "truncated"},
      {"pfa without trailer", clear + to_hex_lines(binary), "truncated"},
  };
  for (const auto &c : cases) {
    pdf_type1_font f;
    std::string error;
    EXPECT_FALSE(pdf_split_type1(c.file, f, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Type1, DamagedFilesAreRefused) {
  const std::string head = "%!PS-AdobeFont-1.0: X\ncurrentfile eexec\n";
  // The rows with a short or badly written encrypted part carry 512 zeros and cleartomark, so that
  // they fail for that part and not for a missing trailer. In "pfb length past end" the header
  // announces 5 bytes, but the 8 bytes kept are 6 of header and 2 of body.
  const bad_type1_case cases[] = {
      {"empty", "", "no %!PS-AdobeFont or %!FontType1 header"},
      {"not PostScript", "hello eexec", "no %!PS-AdobeFont or %!FontType1 header"},
      {"other PostScript", "%!PS-Adobe-3.0\ncurrentfile eexec\n", "no %!PS-AdobeFont or %!FontType1 header"},
      {"no eexec", "%!PS-AdobeFont-1.0: X\n/FontName /X def\n", "no eexec"},
      {"nothing after eexec", head, "no cleartomark trailer"},
      {"too short an eexec part", head + "abc" + std::string(512, '0') + "cleartomark", "too short"},
      {"bad hex", head + "abcd12zz\n" + std::string(512, '0') + "cleartomark", "invalid character"},
      {"odd hex", head + "abcd123\n" + std::string(512, '0') + "cleartomark", "odd number"},
      {"pfb header cut", "\x80", "bad PFB segment header"},
      {"pfb length cut", std::string("\x80\x01\x10\x00", 4), "truncated PFB"},
      {"pfb length past end", pfb_segment(1, "%!xyz").substr(0, 8), "past the end"},
      {"pfb without end marker", pfb_segment(1, "%!x eexec\n") + pfb_segment(2, "12345"),
       "bad PFB segment header"},
      {"pfb unknown segment", pfb_segment(7, "x"), "unexpected PFB segment"},
      {"pfb without binary", pfb_segment(1, "%!x eexec\n") + "\x80\x03", "without an eexec part"},
      {"pfb not PostScript", pfb_segment(1, "x eexec\n") + pfb_segment(2, "12345") + "\x80\x03", "no %!"},
  };
  for (const auto &c : cases) {
    pdf_type1_font f;
    std::string error;
    EXPECT_FALSE(pdf_split_type1(c.file, f, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Type1, MissingFileNamesThePath) {
  pdf_type1_font f;
  std::string error;
  EXPECT_FALSE(pdf_load_type1(TQ_FIXTURES "/fonts/absent.pfb", f, error));
  EXPECT_NE(error.find("absent.pfb"), std::string::npos);
}

}  // namespace
