// Fonts and text: pdffonts for embedding, pdftotext -bbox for where the
// boxed-text layout puts its lines and for the characters written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

constexpr double kPageHeight = 400;
const std::string kUrwDir = "/usr/share/fonts/type1/urw-base35";

// Declares and loads a URW font the way the application does.
int load_urw_font(PDF *p, const std::string &id, const std::string &file) {
  PDF_set_parameter(p, "SearchPath", kUrwDir.c_str());
  PDF_set_parameter(p, "FontAFM", (id + "=" + file + ".afm").c_str());
  PDF_set_parameter(p, "FontOutline", (id + "=" + file + ".t1").c_str());
  return PDF_load_font(p, id.c_str(), 0, "iso8859-15", "embedding=true");
}

// Writes one page through `draw` and returns the words found on it.
template <typename Draw>
std::vector<word_box> words_drawn(const temp_dir &dir, const std::string &name, Draw draw) {
  std::string path = dir.file(name);
  write_page(path, 400, kPageHeight, draw);
  EXPECT_EQ(run("qpdf --check " + shell_quote(path)).status, 0);
  return words_of(path);
}

// The baseline (PDF coordinates) lies inside the word's box, close to its
// bottom: a line off by one leading fails.
void expect_baseline(const word_box &word, double baseline, double size) {
  double from_top = kPageHeight - baseline;
  EXPECT_GT(from_top, word.y_min) << word.text;
  EXPECT_LT(from_top, word.y_max) << word.text;
  EXPECT_LT(word.y_max - from_top, 0.35 * size) << word.text;
}

std::vector<std::string> texts(const std::vector<word_box> &words) {
  std::vector<std::string> out;
  for (const word_box &word : words) out.push_back(word.text);
  return out;
}

}  // namespace

TEST(PdfText, StandardFontNotEmbeddedAndType1FontEmbedded) {
  temp_dir dir;
  std::string path = dir.file("fonts.pdf");
  write_page(path, 200, 200, [&](PDF *p) {
    int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
    int urw = load_urw_font(p, "body", "NimbusSans-Regular");
    ASSERT_GE(urw, 0) << PDF_get_errmsg(p);
    EXPECT_EQ(PDF_load_font(p, "Helvetica", 0, "host", ""), helvetica);  // loaded once
    PDF_setfont(p, helvetica, 12);
    PDF_fit_textline(p, "Standard", 0, 10, 150, "");
    PDF_setfont(p, urw, 12);
    PDF_fit_textline(p, "Embedded", 0, 10, 100, "");
  });
  std::string fonts = squeeze(run("pdffonts " + shell_quote(path)).output);
  EXPECT_TRUE(contains(fonts, "Helvetica Type 1 WinAnsi no no no")) << fonts;
  EXPECT_TRUE(contains(fonts, "NimbusSans-Regular Type 1 Custom yes no no")) << fonts;
  EXPECT_EQ(texts(words_of(path)), (std::vector<std::string>{"Standard", "Embedded"}));
}

// The fonts of the document and whether each is embedded, as the layer tells
// them after the document ends, agree with pdffonts' "emb" column: the
// standard font is not, a declared Type 1 font and a TrueType subset are.
TEST(PdfText, DocumentFontsTellWhichAreEmbeddedAsPdffontsReadsThem) {
  temp_dir dir;
  std::string path = dir.file("fonts.pdf");
  handle p;
  begin(p, path);
  PDF_begin_page_ext(p, 200, 200, "");
  int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
  int urw = load_urw_font(p, "body", "NimbusSans-Regular");
  PDF_set_parameter(p, "FontOutline", "Sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  int sans = PDF_load_font(p, "Sans", 0, "unicode", "");
  ASSERT_GE(urw, 0) << PDF_get_errmsg(p);
  ASSERT_GE(sans, 0) << PDF_get_errmsg(p);
  for (int font : {helvetica, urw, sans}) {
    PDF_setfont(p, font, 12);
    PDF_fit_textline(p, "Word", 0, 10, 20.0 + 40 * font, "");
  }
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  std::vector<pdf_font_entry> fonts = PDF_document_fonts(p);
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[0].name, "Helvetica");
  EXPECT_FALSE(fonts[0].embedded);
  EXPECT_EQ(fonts[1].name, "body");
  EXPECT_TRUE(fonts[1].embedded);
  EXPECT_EQ(fonts[2].name, "Sans");
  EXPECT_TRUE(fonts[2].embedded);
  std::string listed = squeeze(run("pdffonts " + shell_quote(path)).output);
  EXPECT_TRUE(contains(listed, "Helvetica Type 1 WinAnsi no no no")) << listed;
  EXPECT_TRUE(contains(listed, "NimbusSans-Regular Type 1 Custom yes no no")) << listed;
  EXPECT_TRUE(contains(listed, "DejaVuSans CID TrueType Identity-H yes yes yes")) << listed;
}

// The integer after `key` (a name followed by a blank) in a dictionary as
// qpdf --show-object prints it, or -1.
long long dictionary_integer(const std::string &dictionary, const std::string &key) {
  std::size_t at = dictionary.find(key + " ");
  return at == std::string::npos ? -1 : std::atoll(dictionary.c_str() + at + key.size() + 1);
}

// The outline file is embedded as it stands, and Length1, Length2 and
// Length3 split it where the file's own markers lie: just after
// "currentfile eexec" and its line end, and at the first of the 512 zeros
// that open the trailer.
TEST(PdfText, Type1FontFileLengthsSplitTheProgramAtItsMarkers) {
  temp_dir dir;
  std::string path = dir.file("type1.pdf");
  write_page(path, 200, 200, [&](PDF *p) {
    int urw = load_urw_font(p, "body", "NimbusSans-Regular");
    ASSERT_GE(urw, 0) << PDF_get_errmsg(p);
    PDF_setfont(p, urw, 12);
    PDF_fit_textline(p, "Embedded", 0, 10, 100, "");
  });
  const std::string program = read_file(kUrwDir + "/NimbusSans-Regular.t1");
  const std::string eexec = "currentfile eexec\r";
  const std::size_t clear_end = program.find(eexec);
  ASSERT_NE(clear_end, std::string::npos);
  const long long length1 = static_cast<long long>(clear_end + eexec.size());
  std::size_t trailer = program.rfind("cleartomark");
  ASSERT_NE(trailer, std::string::npos);
  for (int zeros = 0; zeros < 512 && trailer > 0;)
    if (program[--trailer] == '0') ++zeros;
  const long long length3 = static_cast<long long>(program.size() - trailer);

  const std::string objects = run("qpdf --json=2 --json-key=qpdf " + shell_quote(path)).output;
  const std::size_t font_file = objects.find("\"/FontFile\": \"");
  ASSERT_NE(font_file, std::string::npos) << objects;
  const std::string object = std::to_string(std::atoi(objects.c_str() + font_file + 14));
  const std::string dictionary = run("qpdf --show-object=" + object + " " + shell_quote(path)).output;
  EXPECT_EQ(dictionary_integer(dictionary, "/Length1"), length1) << dictionary;
  EXPECT_EQ(dictionary_integer(dictionary, "/Length2"),
            static_cast<long long>(program.size()) - length1 - length3)
      << dictionary;
  EXPECT_EQ(dictionary_integer(dictionary, "/Length3"), length3) << dictionary;
  EXPECT_TRUE(
      run("qpdf --show-object=" + object + " --filtered-stream-data " + shell_quote(path) + " 2>/dev/null")
          .output == program)
      << "the embedded program is the outline file";
}

TEST(PdfText, MissingFontFilesGiveMinusOne) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("missing.pdf"));
  EXPECT_EQ(load_urw_font(p, "nothing", "NoSuchFile"), -1);
  PDF_set_parameter(p, "FontAFM", "garbage=" TQ_FIXTURES "/fonts/garbage.afm");
  EXPECT_EQ(PDF_load_font(p, "garbage", 0, "iso8859-15", ""), -1);
  PDF_set_parameter(p, "FontAFM",
                    "nooutline="
                    "/usr/share/fonts/type1/urw-base35/C059-Roman.afm");
  EXPECT_EQ(PDF_load_font(p, "nooutline", 0, "iso8859-15", "embedding=true"), -1);
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("nooutline"), std::string::npos);
}

struct width_case {
  double charspacing, horizscaling, expected;
};

TEST(PdfText, StringWidthFollowsSpacingAndScaling) {
  temp_dir dir;
  handle p;
  begin(p, dir.file("width.pdf"));
  int font = PDF_load_font(p, "Helvetica", 0, "host", "");
  // Helvetica: H 722, e 556, l 222, l 222, o 556 = 2278 units.
  const width_case cases[] = {{0, 100, 22.78}, {1, 100, 27.78}, {0, 50, 11.39}, {1, 200, 55.56}};
  for (const width_case &c : cases) {
    PDF_set_value(p, "charspacing", c.charspacing);
    PDF_set_value(p, "horizscaling", c.horizscaling);
    EXPECT_NEAR(PDF_stringwidth(p, "Hello", font, 10), c.expected, 1e-9)
        << c.charspacing << " " << c.horizscaling;
  }
  PDF_set_value(p, "charspacing", 0);
  PDF_set_value(p, "horizscaling", 100);
  EXPECT_NEAR(PDF_stringwidth(p, "\xe2\x82\xac", font, 10), 5.56, 1e-9);  // UTF-8 euro: one WinAnsi glyph
}

constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

// Expects `got` near `want` unless want is kUnchecked.
void expect_edge(double got, double want) {
  if (!std::isnan(want)) {
    EXPECT_NEAR(got, want, 0.05);
  }
}

struct align_case {
  const char *mode;
  double first_left, first_right;  // expected ends of line 1, kUnchecked when not checked
  double last_left, last_right;    // of the last line
};

TEST(PdfText, ShowBoxedAlignsAndSpacesLines) {
  temp_dir dir;
  // Box 100..300 wide, top at 350; size 10, leading 14: baselines 340, 326, 312.
  const char *text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu";
  const align_case cases[] = {
      {"left", 100, kUnchecked, 100, kUnchecked},
      {"right", kUnchecked, 300, kUnchecked, 300},
      {"center", kUnchecked, kUnchecked, kUnchecked, kUnchecked},
      {"justify", 100, 300, 100, kUnchecked},
      {"fulljustify", 100, 300, 100, 300},
  };
  for (const align_case &c : cases) {
    SCOPED_TRACE(c.mode);
    int leftover = -1;
    std::vector<word_box> words = words_drawn(dir, std::string(c.mode) + ".pdf", [&](PDF *p) {
      PDF_setfont(p, PDF_load_font(p, "Helvetica", 0, "host", ""), 10);
      PDF_set_value(p, "leading", 14);
      leftover = PDF_show_boxed(p, text, 100, 250, 200, 100, c.mode, "");
    });
    EXPECT_EQ(leftover, 0);
    ASSERT_GE(words.size(), 12u);
    // Group words into lines by their top.
    std::vector<std::vector<word_box>> lines;
    for (const word_box &word : words) {
      if (lines.empty() || std::abs(lines.back()[0].y_min - word.y_min) > 1) lines.push_back({});
      lines.back().push_back(word);
    }
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i) expect_baseline(lines[i][0], 340 - 14.0 * i, 10);
    const std::vector<word_box> &first = lines.front(), &last = lines.back();
    expect_edge(first.front().x_min, c.first_left);
    expect_edge(first.back().x_max, c.first_right);
    expect_edge(last.front().x_min, c.last_left);
    expect_edge(last.back().x_max, c.last_right);
    if (std::string(c.mode) == "center") {
      for (const auto &line : lines) EXPECT_NEAR((line.front().x_min + line.back().x_max) / 2, 200, 0.05);
    }
    if (std::string(c.mode) == "justify" || std::string(c.mode) == "left") {
      EXPECT_LT(last.back().x_max, 299);  // a paragraph's last line is not stretched
    }
  }
}

TEST(PdfText, ShowBoxedCountsWhatDoesNotFitAndBlindDrawsNothing) {
  temp_dir dir;
  // 30 pt wide: one word per line; 25 pt high with size 10 and leading 12:
  // baselines at 15 and 3 above the bottom, the third (at -9) does not fit.
  const char *text = "one two three four five";
  int drawn = -1, blind = -1;
  std::vector<word_box> words = words_drawn(dir, "leftover.pdf", [&](PDF *p) {
    PDF_setfont(p, PDF_load_font(p, "Helvetica", 0, "host", ""), 10);
    PDF_set_value(p, "leading", 12);
    blind = PDF_show_boxed(p, text, 50, 100, 30, 25, "left", "blind");
    drawn = PDF_show_boxed(p, text, 50, 100, 30, 25, "left", "");
  });
  EXPECT_EQ(drawn, static_cast<int>(std::string("three four five").size()));
  EXPECT_EQ(blind, drawn);
  ASSERT_EQ(texts(words), (std::vector<std::string>{"one", "two"}));  // blind wrote nothing
  expect_baseline(words[0], 115, 10);
  expect_baseline(words[1], 103, 10);
}

TEST(PdfText, LineFeedsBreakLines) {
  temp_dir dir;
  std::vector<word_box> words = words_drawn(dir, "feeds.pdf", [&](PDF *p) {
    PDF_setfont(p, PDF_load_font(p, "Helvetica", 0, "host", ""), 10);
    PDF_set_value(p, "leading", 10);
    EXPECT_EQ(PDF_show_boxed(p, "a\nb\n\nc", 20, 200, 300, 100, "left", ""), 0);
  });
  ASSERT_EQ(texts(words), (std::vector<std::string>{"a", "b", "c"}));
  expect_baseline(words[0], 290, 10);
  expect_baseline(words[1], 280, 10);
  expect_baseline(words[2], 260, 10);
}

TEST(PdfText, Utf8AndLatin1TextPrintTheirCharacters) {
  temp_dir dir;
  std::vector<word_box> words = words_drawn(dir, "accents.pdf", [&](PDF *p) {
    int helvetica = PDF_load_font(p, "Helvetica", 0, "host", "");
    int urw = load_urw_font(p, "serif", "NimbusRoman-Regular");
    PDF_setfont(p, helvetica, 12);
    PDF_fit_textline(p, "Déjà vu 5€ Œuvre", 0, 10, 300, "");
    PDF_fit_textline(p, "D\xe9j\xe0-latin1", 0, 10, 250, "");
    PDF_setfont(p, urw, 12);
    PDF_fit_textline(p, "Žižek 7€ œil", 0, 10, 200, "");
    PDF_show_boxed(p, "Ça coûte 3 €", 10, 100, 300, 50, "left", "");
  });
  EXPECT_EQ(texts(words), (std::vector<std::string>{"Déjà", "vu", "5€", "Œuvre", "Déjà-latin1", "Žižek", "7€",
                                                    "œil", "Ça", "coûte", "3", "€"}));
  ASSERT_FALSE(words.empty());
  EXPECT_NEAR(words[0].x_min, 10, 0.05);  // fit_textline starts at x
  expect_baseline(words[0], 300, 12);
}

// Parentheses and backslashes are escaped in the content stream's strings:
// a reader that got them wrong would end the string early or drop a byte.
TEST(PdfText, ParenthesesAndBackslashesPrintAsThemselves) {
  temp_dir dir;
  std::vector<word_box> words = words_drawn(dir, "escapes.pdf", [&](PDF *p) {
    PDF_setfont(p, PDF_load_font(p, "Helvetica", 0, "host", ""), 12);
    PDF_fit_textline(p, "f(x)=a\\b)", 0, 10, 300, "");
    PDF_fit_textline(p, "((\\", 0, 10, 250, "");
    PDF_show_boxed(p, "(one) \\two\\", 10, 100, 300, 50, "left", "");
  });
  EXPECT_EQ(texts(words), (std::vector<std::string>{"f(x)=a\\b)", "((\\", "(one)", "\\two\\"}));
}

TEST(PdfText, DecorationLinesAreDrawnWithTheText) {
  temp_dir dir;
  std::string path = dir.file("lines.pdf");
  write_page(path, 200, 100, [&](PDF *p) {
    PDF_setfont(p, PDF_load_font(p, "Helvetica", 0, "host", ""), 40);
    // Blanks show no glyphs: whatever is dark comes from the lines.
    PDF_set_parameter(p, "underline", "true");
    PDF_fit_textline(p, "      ", 0, 10, 50, "");
    PDF_set_parameter(p, "underline", "false");
    PDF_set_parameter(p, "strikeout", "true");
    PDF_fit_textline(p, "      ", 0, 100, 50, "");
  });
  raster page = render_page(path, dir.file("lines"));
  ASSERT_TRUE(page.ok());
  // Dark rows of one pixel column between y 30 and 80 (baseline at 50).
  auto dark_rows = [&](int x) {
    std::vector<int> rows;
    for (int y = 30; y < 80; ++y)
      if (page.at_point(x, y).r < 128) rows.push_back(y);
    return rows;
  };
  std::vector<int> underline = dark_rows(40), strikeout = dark_rows(130);
  ASSERT_FALSE(underline.empty());
  ASSERT_FALSE(strikeout.empty());
  EXPECT_GE(underline.front(), 40);  // just below the baseline, a line a few points thick
  EXPECT_LT(underline.back(), 50);
  EXPECT_LE(underline.size(), 4u);
  EXPECT_GT(strikeout.front(), 52);  // above the baseline, below the x-height (~21 pt)
  EXPECT_LT(strikeout.back(), 65);
  EXPECT_LE(strikeout.size(), 4u);
  EXPECT_TRUE(dark_rows(90).empty());  // nothing past the blanks' advance
}
