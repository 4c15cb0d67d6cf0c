// TrueType/OpenType fonts declared with `file`, the fallback list, and the
// characters of a deck in whole runs: pdffonts for the embedding, pdftotext
// for the text read back, the log for the warnings.
#include <fstream>
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::run_result;

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kUrwOtfDir = "/usr/share/fonts/opentype/urw-base35";

std::string text_of(const std::string &pdf) {
  return probe::run("pdftotext " + probe::shell_quote(pdf) + " - 2>/dev/null").output;
}

// pdffonts' table with every run of blanks shrunk to one.
std::string fonts_of(const std::string &pdf) {
  std::string out;
  for (char c : probe::run("pdffonts " + probe::shell_quote(pdf)).output)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::size_t count(const std::string &text, const std::string &part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

std::string text_element(const std::string &content, const std::string &font = "") {
  return R"(<text x="5" y="5" width="190" height="190" size="12" color="#000000")" +
         (font.empty() ? "" : " font=\"" + font + "\"") + ">" + content + "</text>";
}

class FontFiles : public shapes_test::ShapesRun {};

TEST_F(FontFiles, TrueTypeAndOpenTypeFilesAreEmbeddedAndTheirTextReadsBack) {
  const std::string fonts = R"(<fonts default="Body"><path dir=")" + kUrwOtfDir + R"("/>)" +
                            R"(<font id="Body" file=")" + kDejaVu + R"("/>)" +
                            R"(<font id="Serif" file="NimbusRoman-Regular.otf"/></fonts>)";
  run_result run = run_card(text_element("Ωμέγα Привет → naïve") +
                                R"(<text x="5" y="5" width="190" height="40" size="12" color="#000000" )"
                                R"(font="Serif" align="justify">affine office AVAV</text>)",
                            fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(has(fonts_of(run.pdf), "+DejaVuSans CID TrueType Identity-H yes yes yes")) << fonts_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "+NimbusRoman-Regular CID Type 0C Identity-H yes yes yes"))
      << fonts_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "Ωμέγα Привет → naïve")) << text_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "affine office AVAV")) << text_of(run.pdf);
  EXPECT_EQ(probe::run("qpdf --check " + probe::shell_quote(run.pdf)).status, 0);
}

TEST_F(FontFiles, TextAreaAndStrwidthUseTheShapedWidths) {
  const std::string fonts = R"(<fonts default="Body"><font id="Body" file=")" + kDejaVu + R"("/></fonts>)";
  run_result run = run_card(
      R"(<text-define id="t"><block size="10">Ζεύς and Ἀθηνᾶ wrote office memos</block></text-define>)"
      R"(<text-area id="t" x="5" y="100" width="60" height="90"/>)"
      R"(<var name="kerned">strwidth("Body", 100pt, "AV")</var>)"
      R"(<var name="apart">strwidth("Body", 100pt, "A") + strwidth("Body", 100pt, "V")</var>)"
      R"(<text x="100" y="5" width="95" height="20" size="10" color="#000000">)"
      R"(kern&amp;nbsp;<value>$apart - $kerned</value></text>)",
      fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  std::string text = text_of(run.pdf);
  EXPECT_TRUE(has(text, "Ζεύς")) << text;
  EXPECT_TRUE(has(text, "memos")) << text;
  // The kerned pair is narrower than its two glyphs apart.
  std::size_t kern = text.find("kern ");
  ASSERT_NE(kern, std::string::npos) << text;
  EXPECT_GT(std::stod(text.substr(kern + 5)), 1.0) << text;
}

TEST_F(FontFiles, FallbackFontPrintsTheCharactersTheTextFontLacks) {
  const std::string fonts = R"(<fonts default="Helvetica" fallback="Symbols, Times-Roman">)"
                            R"(<font id="Symbols" file=")" +
                            kDejaVu + R"("/></fonts>)";
  run_result run = run_card(text_element("A ★ star"), fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(has(text_of(run.pdf), "A ★ star")) << text_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "Helvetica Type 1")) << fonts_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "+DejaVuSans CID TrueType")) << fonts_of(run.pdf);
}

TEST_F(FontFiles, CharacterNoFontHasIsReplacedAndWarnedOncePerFont) {
  run_result run =
      run_cards({text_element("★ and ★"), text_element("★") + text_element("★", "Courier")}, kFonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(count(run.log, "[WARN]"), 2u) << run.log;
  EXPECT_EQ(count(run.log,
                  "[WARN] PDF_show_boxed: No font has the character U+2605 of a text in font 'Helvetica' "
                  "(card 1 of deck 1)."),
            1u)
      << run.log;
  EXPECT_EQ(count(run.log,
                  "[WARN] PDF_show_boxed: No font has the character U+2605 of a text in font 'Courier' "
                  "(card 2 of deck 1)."),
            1u)
      << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "? and ?")) << text_of(run.pdf);
}

TEST_F(FontFiles, UnusableDeclarationsAreReportedAndTheirTextsSkipped) {
  std::string corrupt = dir_.file("corrupt.ttf");
  std::ofstream(corrupt) << "not a font";
  const std::string fonts = R"(<fonts default="Helvetica" fallback="Nope,,Corrupt">)"
                            R"(<font id="Both" file=")" +
                            kDejaVu +
                            R"(" outline="x.t1" metrics="x.afm"/>)"
                            R"(<font id="Absent" file="absent.ttf"/>)"
                            R"(<font id="Corrupt" file=")" +
                            corrupt +
                            R"("/>)"
                            R"(<font id="Face" file=")" +
                            kDejaVu + R"(" index="two"/></fonts>)";
  run_result run = run_card(text_element("corrupt", "Corrupt") + text_element("fine"), fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(run.log,
                  "[WARN] import_font: Font 'Both' has both 'file' and 'outline' or 'metrics'; "
                  "declaration dropped [line 3].\n"))
      << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] import_font: Unable to find file 'absent.ttf' in font paths.\n"))
      << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] import_font: Bad font index 'two' [line 3]; declaration dropped.\n"))
      << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] tq_create_document: Unable to use font file '" + corrupt +
                               "': not a font file, or a corrupt one.\n"))
      << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] tq_get_font: Unable to find the font 'Corrupt'.\n")) << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] tq_get_font: Unable to find the font 'Nope'.\n")) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "fine")) << text_of(run.pdf);
  EXPECT_FALSE(has(text_of(run.pdf), "corrupt")) << text_of(run.pdf);
}

TEST_F(FontFiles, SymbolTakesUnicodeAndItsOldCodes) {
  run_result run =
      run_card(text_element("♠&#170;a", "Symbol") + text_element("&#x2713;", "ZapfDingbats"), kFonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "♠♠α")) << text_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "✓")) << text_of(run.pdf);
}

TEST_F(FontFiles, CharacterReferencesAreUtf8InAUtf8Deck) {
  run_result run = run_card(text_element("café d&#233;j&#xE0; &#128;"), kFonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "café déjà €")) << text_of(run.pdf);
}

// A deck that declares ISO-8859-1 prints what the same bytes printed when
// they reached the PDF layer unconverted, as single bytes.
TEST_F(FontFiles, Latin1DeckPrintsAsBefore) {
  auto write_deck = [&](const std::string &name, const std::string &declaration) {
    std::string path = dir_.file(name);
    std::ofstream(path, std::ios::binary)
        << declaration
        << shapes_test::deck_text({text_element("caf\xE9 \xA4 \x80 \xE9t\xE9")},
                                  R"(<fonts default="Times-Roman"/>)");
    return path;
  };
  std::string declared = write_deck("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
  std::string raw = write_deck("raw.xml", "");
  ASSERT_EQ(probe::run(probe::program_command(declared, declared + ".pdf")).status, 0);
  ASSERT_EQ(probe::run(probe::program_command(raw, raw + ".pdf")).status, 0);
  EXPECT_TRUE(has(text_of(declared + ".pdf"), "café ¤ € été")) << text_of(declared + ".pdf");
  EXPECT_EQ(page_content(declared + ".pdf"), page_content(raw + ".pdf"));
}

}  // namespace
}  // namespace text_test
