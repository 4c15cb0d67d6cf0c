// TrueType/OpenType fonts declared with `file`, the fallback list, and the
// characters of a deck in whole runs: pdffonts for the embedding, pdftotext
// for the text read back, the log for the warnings.
#include <fstream>
#include <set>
#include <string>

#include "text_support.h"

namespace text_test {
namespace {

using shapes_test::run_result;

// Each test builds a fonts declaration and one or more text elements as strings, runs the program
// on the resulting deck, then checks exit status, log and PDF. The PDF is judged through external
// tools: text_of shows which characters read back, fonts_of which fonts are listed and how they
// are embedded, and fonts_drawn which ones text operators select. Status is asserted first, so a
// failed run stops a test before its PDF is examined. OwnFallbacks extends the plain fixture with
// a shared set of font families and skips its tests when those font files are absent.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kUrwOtfDir = "/usr/share/fonts/opentype/urw-base35";

std::string text_of(const std::string &pdf) {
  return probe::run("pdftotext " + probe::shell_quote(pdf) + " - 2>/dev/null").output;
}

// pdffonts' table with every run of blanks shrunk to one.
std::string fonts_of(const std::string &pdf) {
  // Only blanks are merged, newlines stay, so a check can spell out neighbouring columns with
  // single blanks whatever padding pdffonts used, and a match cannot run from one font's row into
  // the next.
  std::string out;
  for (char c : probe::run("pdffonts " + probe::shell_quote(pdf)).output)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// The search resumes one character after each hit, so overlapping occurrences count too: "aa" is
// found twice in "aaa". The part must not be empty, since an empty one matches at every position.
std::size_t count(const std::string &text, const std::string &part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The content goes in as raw XML without escaping, so callers can pass tags and character
// references, and must escape a literal ampersand themselves. An empty font leaves the attribute
// out, which puts the text in the deck's default font. Every element gets the same box, so two on
// one card overlap unless the content moves one down.
std::string text_element(const std::string &content, const std::string &font = "") {
  return R"(<text x="5" y="5" width="190" height="190" size="12" color="#000000")" +
         (font.empty() ? "" : " font=\"" + font + "\"") + ">" + content + "</text>";
}

class FontFiles : public shapes_test::ShapesRun {};

TEST_F(FontFiles, TrueTypeAndOpenTypeFilesAreEmbeddedAndTheirTextReadsBack) {
  // The path element lets Serif name its file without a folder, while Body gives a full path, so
  // both ways of locating a file are exercised.
  const std::string fonts = R"(<fonts default="Body"><path dir=")" + kUrwOtfDir + R"("/>)" +
                            R"(<font id="Body" file=")" + kDejaVu + R"("/>)" +
                            R"(<font id="Serif" file="NimbusRoman-Regular.otf"/></fonts>)";
  // The first text mixes Greek, Cyrillic, an arrow and accented Latin in one run. The second has
  // letter groups that fonts often join into ligatures (ffi) or kern (AV), and must still read
  // back as the separate letters.
  run_result run = run_card(text_element("Ωμέγα Привет → naïve") +
                                R"(<text x="5" y="5" width="190" height="40" size="12" color="#000000" )"
                                R"(font="Serif" align="justify">affine office AVAV</text>)",
                            fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  // The three yes columns of pdffonts say embedded, subset and with a ToUnicode map. The plus sign
  // ends the subset prefix, whose letters are not fixed and so are left out of the match.
  EXPECT_TRUE(has(fonts_of(run.pdf), "+DejaVuSans CID TrueType Identity-H yes yes yes")) << fonts_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "+NimbusRoman-Regular CID Type 0C Identity-H yes yes yes"))
      << fonts_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "Ωμέγα Привет → naïve")) << text_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "affine office AVAV")) << text_of(run.pdf);
  // qpdf exits with a nonzero status for warnings as well as errors, so zero means that it found
  // nothing to report in the file's structure.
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
  // The narrow area may break the sentence anywhere between words, so a word from its start and
  // its last word are looked for singly instead of the whole sentence.
  EXPECT_TRUE(has(text, "Ζεύς")) << text;
  EXPECT_TRUE(has(text, "memos")) << text;
  // The kerned pair is narrower than its two glyphs apart.
  std::size_t kern = text.find("kern ");
  // This has to stop the test: npos + 5 wraps round to 4, and the number would then be parsed from
  // an unrelated place in the text.
  ASSERT_NE(kern, std::string::npos) << text;
  // "kern " is five characters long, so the number starts at kern + 5. stod stops at the first
  // character that cannot belong to it and throws if there is no number, which also fails the
  // test.
  EXPECT_GT(std::stod(text.substr(kern + 5)), 1.0) << text;
}

TEST_F(FontFiles, FallbackFontPrintsTheCharactersTheTextFontLacks) {
  // The list mixes an id declared here with a standard font name that has no declaration,
  // separated by a comma and a blank.
  const std::string fonts = R"(<fonts default="Helvetica" fallback="Symbols, Times-Roman">)"
                            R"(<font id="Symbols" file=")" +
                            kDejaVu + R"("/></fonts>)";
  run_result run = run_card(text_element("A ★ star"), fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  // An empty log shows that a character found in a fallback font raises no missing-character
  // warning.
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(has(text_of(run.pdf), "A ★ star")) << text_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "Helvetica Type 1")) << fonts_of(run.pdf);
  EXPECT_TRUE(has(fonts_of(run.pdf), "+DejaVuSans CID TrueType")) << fonts_of(run.pdf);
}

TEST_F(FontFiles, CharacterNoFontHasIsReplacedAndWarnedOncePerFont) {
  // Four stars are missing but two warnings are due. Helvetica warns at the first star of card 1
  // and stays silent for the second one and for the star on card 2; Courier warns once, on card 2.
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

// None of these faults may stop the run: the status stays 0 and text in a usable font is still
// printed.
TEST_F(FontFiles, UnusableDeclarationsAreReportedAndTheirTextsSkipped) {
  std::string corrupt = dir_.file("corrupt.ttf");
  std::ofstream(corrupt) << "not a font";
  // The whole declaration is a single line of the deck, which is why different fonts are reported
  // with the same line number. The fallback list holds an unknown id, an empty entry and a font
  // whose file cannot be used.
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
  // The corrupt file exists, so import_font finds it; the fault is reported later, by
  // tq_create_document, and tq_get_font then treats the id as unknown.
  EXPECT_TRUE(has(run.log, "[WARN] tq_create_document: Unable to use font file '" + corrupt +
                               "': not a font file, or a corrupt one.\n"))
      << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] tq_get_font: Unable to find the font 'Corrupt'.\n")) << run.log;
  EXPECT_TRUE(has(run.log, "[WARN] tq_get_font: Unable to find the font 'Nope'.\n")) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "fine")) << text_of(run.pdf);
  // The text set in the corrupt font must be left out altogether, not printed in the default or a
  // fallback font.
  EXPECT_FALSE(has(text_of(run.pdf), "corrupt")) << text_of(run.pdf);
}

TEST_F(FontFiles, SymbolTakesUnicodeAndItsOldCodes) {
  // In Symbol's own encoding code 170 is the spade and the letter a is alpha. The Unicode spade,
  // the old code 170 and a plain a must therefore read back as two spades and an alpha.
  run_result run =
      run_card(text_element("♠&#170;a", "Symbol") + text_element("&#x2713;", "ZapfDingbats"), kFonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "♠♠α")) << text_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "✓")) << text_of(run.pdf);
}

TEST_F(FontFiles, CharacterReferencesAreUtf8InAUtf8Deck) {
  // 233 and xE0 are the Unicode numbers of é and à. 128 is a control character in Unicode but the
  // euro sign in Windows-1252, and the euro is what must be printed.
  run_result run = run_card(text_element("café d&#233;j&#xE0; &#128;"), kFonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "café déjà €")) << text_of(run.pdf);
}

// The fonts that the Tf operators of the PDF select, by their names without
// a subset prefix, read from qpdf's uncompressed form: the fonts characters
// were drawn with (pdffonts lists every font loaded, used or not).
std::set<std::string> fonts_drawn(const std::string &pdf) {
  // With object streams disabled each object is written out with its own "N 0 obj" line, which the
  // lookup below depends on.
  const std::string qdf =
      probe::run("qpdf --qdf --object-streams=disable " + probe::shell_quote(pdf) + " - 2>/dev/null").output;
  std::set<std::string> resources;  // "/F3" of every "/F3 12 Tf"
  for (std::size_t tf = qdf.find(" Tf\n"); tf != std::string::npos; tf = qdf.find(" Tf\n", tf + 1)) {
    // The resource name is taken from the start of the line holding the Tf up to the first blank,
    // so the font name must come first on that line: "/F3 12 Tf" gives "/F3".
    const std::size_t line = qdf.rfind('\n', tf) + 1;
    resources.insert(qdf.substr(line, qdf.find(' ', line) - line));
  }
  std::set<std::string> names;
  for (const std::string &resource : resources) {
    // The blank after the name keeps /F3 from matching /F30. The first entry found is used for the
    // whole document, so a resource name has to mean the same font on every page.
    const std::size_t entry = qdf.find("    " + resource + " ");  // "    /F3 11 0 R" in /Font
    if (entry == std::string::npos) continue;
    // Skips four blanks, the name and one more blank. For "    /F3 11 0 R" that is 5 + 3 = 8, the
    // position of the 11.
    const std::size_t number = entry + 5 + resource.size();
    // The leading newline keeps object 11 from matching the end of "111 0 obj".
    const std::size_t object = qdf.find("\n" + qdf.substr(number, qdf.find(' ', number) - number) + " 0 obj");
    // Takes the first BaseFont at or after the object's start. If the object was not found the
    // search begins at npos and fails too; the next line drops either case.
    const std::size_t base = qdf.find("/BaseFont /", object);
    if (object == std::string::npos || base == std::string::npos) continue;
    // "/BaseFont /" is 11 characters long, so the name runs from base + 11 to the end of that
    // line.
    std::string name = qdf.substr(base + 11, qdf.find('\n', base) - base - 11);
    // A subset prefix is six letters and a plus sign, so ABCDEF+DejaVuSans becomes DejaVuSans. The
    // size test comes first so that index 6 exists and a name remains after the cut.
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);  // the subset prefix
    names.insert(name);
  }
  return names;
}

// Joins the names for failure messages, so a failed check shows which fonts were drawn instead.
std::string listed(const std::set<std::string> &names) {
  std::string text;
  for (const std::string &name : names) text += name + " ";
  return text;
}

// A font's own fallback list, checked by the fonts each text was drawn with
// and the text read back with pdftotext.
class OwnFallbacks : public FontFiles {
 protected:
  // A skip raised in SetUp keeps the test body from running, so a machine without these packages
  // reports skipped tests, not failures.
  void SetUp() override {
    FontFiles::SetUp();
    for (const std::string &file : {kDejaVu, kDejaVuBold, kDejaVuMono, kNimbusSans, kNimbusSansBold})
      if (!std::ifstream(file))
        GTEST_SKIP() << "font " << file << " is not installed (fonts-dejavu-core, fonts-urw-base35)";
  }

  // Title is NimbusSans (neither ★ nor א) with its bold face; Sym is
  // DejaVuSans (both) with its bold face; Mono is DejaVuSansMono (★, no א)
  // without one.
  static std::string fonts(const std::string &fonts_attributes, const std::string &title_fallback) {
    // The attributes are appended directly after the default one, so a nonempty argument must
    // begin with a blank, as in " fallback=\"Sym\"". Title and Sym name their bold faces by ids
    // that are declared only after them.
    return "<fonts default=\"Helvetica\"" + fonts_attributes + ">" + "<font id=\"Title\" file=\"" +
           kNimbusSans + "\" bold=\"TitleBold\" fallback=\"" + title_fallback + "\"/>" +
           "<font id=\"TitleBold\" file=\"" + kNimbusSansBold + "\"/>" + "<font id=\"Sym\" file=\"" +
           kDejaVu + "\" bold=\"SymBold\"/>" + "<font id=\"SymBold\" file=\"" + kDejaVuBold + "\"/>" +
           "<font id=\"Mono\" file=\"" + kDejaVuMono + "\"/></fonts>";
  }

  static inline const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static inline const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  static inline const std::string kNimbusSans = kUrwOtfDir + "/NimbusSans-Regular.otf";
  static inline const std::string kNimbusSansBold = kUrwOtfDir + "/NimbusSans-Bold.otf";
};

TEST_F(OwnFallbacks, GlyphMissingFromTheFontComesFromItsOwnFallbackOnly) {
  // Both texts share one box, so the br moves the second to the next line, clear of the first. The
  // empty first argument means that there is no deck-wide fallback.
  run_result run =
      run_card(text_element("A ★ star", "Title") + text_element("<br/>B ★", "Helvetica"), fonts("", "Sym"));
  ASSERT_EQ(run.status, 0) << run.log;
  const std::string text = text_of(run.pdf);
  EXPECT_TRUE(has(text, "A ★ star")) << text;
  EXPECT_TRUE(fonts_drawn(run.pdf).count("DejaVuSans")) << listed(fonts_drawn(run.pdf));
  // Helvetica has no list of its own and there is no deck-wide one.
  EXPECT_TRUE(has(text, "B?")) << text;
  // A single warning also proves that the star in Title, served by its fallback, raised none.
  EXPECT_EQ(count(run.log, "[WARN]"), 1u) << run.log;
  EXPECT_TRUE(has(run.log,
                  "[WARN] PDF_show_boxed: No font has the character U+2605 of a text in font 'Helvetica' "
                  "(card 1 of deck 1).\n"))
      << run.log;
}

TEST_F(OwnFallbacks, OwnListIsTriedBeforeTheDeckWideOne) {
  // ★ is in both Mono and Sym: Mono, the title's own, prints it; א is only
  // in Sym, the deck-wide fallback, which still serves the title.
  run_result run = run_card(text_element("★א", "Title"), fonts(" fallback=\"Sym\"", "Mono"));
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  // The two characters are checked separately, because the Hebrew letter is written right to left
  // and the order in which the pair reads back is not what is tested.
  EXPECT_TRUE(has(text_of(run.pdf), "★")) << text_of(run.pdf);
  EXPECT_TRUE(has(text_of(run.pdf), "א")) << text_of(run.pdf);
  const std::set<std::string> drawn = fonts_drawn(run.pdf);
  // Reading back cannot tell which font printed the star, as both fallbacks have it. Mono lacks
  // the Hebrew letter, so Mono being drawn at all means that it printed the star.
  EXPECT_TRUE(drawn.count("DejaVuSansMono")) << listed(drawn);
  EXPECT_TRUE(drawn.count("DejaVuSans")) << listed(drawn);
}

TEST_F(OwnFallbacks, BoldRunFallsBackToTheBoldFaceOfTheFallbackFamily) {
  struct fallback_case {
    const char *list;
    const char *face_used;    // the fallback face that prints the bold ★
    const char *face_unused;  // the other face of the same family
  } cases[] = {
      {"Sym", "DejaVuSans-Bold", "DejaVuSans"},
      // Mono declares no bold face: its regular face prints the bold ★.
      {"Mono", "DejaVuSansMono", "DejaVuSansMono-Bold"},
  };
  for (const fallback_case &c : cases) {
    run_result run = run_card(text_element("<b>Bold ★</b>", "Title"), fonts("", c.list));
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log, "") << c.list;
    EXPECT_TRUE(has(text_of(run.pdf), "Bold ★")) << c.list << text_of(run.pdf);
    const std::set<std::string> drawn = fonts_drawn(run.pdf);
    // The letters of the bold run must stay in Title's own bold face; only the star goes to the
    // fallback.
    EXPECT_TRUE(drawn.count("NimbusSans-Bold")) << c.list << ": " << listed(drawn);
    EXPECT_TRUE(drawn.count(c.face_used)) << c.list << ": " << listed(drawn);
    // The set holds whole names, so DejaVuSans does not match DejaVuSans-Bold here, as it would in
    // a substring search.
    EXPECT_FALSE(drawn.count(c.face_unused)) << c.list << ": " << listed(drawn);
  }
}

TEST_F(OwnFallbacks, StandardFallbackGivesItsFamilysBoldFace) {
  // A declared Type 1 font has ISO-8859-15 codes, without the en dash and
  // the trade mark sign that Times has in WinAnsi.
  const std::string urw = "/usr/share/fonts/type1/urw-base35";
  if (!std::ifstream(urw + "/NimbusSans-Bold.t1"))
    GTEST_SKIP() << "fonts-urw-base35 Type 1 files are not installed";
  const std::string fonts =
      "<fonts default=\"Helvetica\"><path dir=\"" + urw + "\"/>" +
      "<font id=\"Body\" outline=\"NimbusSans-Regular.t1\" "
      "metrics=\"NimbusSans-Regular.afm\" bold=\"BodyBold\" fallback=\"Times-Roman\"/>"
      "<font id=\"BodyBold\" outline=\"NimbusSans-Bold.t1\" metrics=\"NimbusSans-Bold.afm\"/>"
      "</fonts>";
  // The same en dash is needed in a bold and a regular run, so both faces of the fallback must
  // appear: Times-Bold for the first and Times-Roman for the second, although the list names only
  // Times-Roman.
  run_result run = run_card(text_element("<b>a–b™</b> c–d", "Body"), fonts);
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  EXPECT_TRUE(has(text_of(run.pdf), "a–b™ c–d")) << text_of(run.pdf);
  const std::set<std::string> drawn = fonts_drawn(run.pdf);
  EXPECT_TRUE(drawn.count("Times-Bold")) << listed(drawn);
  EXPECT_TRUE(drawn.count("Times-Roman")) << listed(drawn);
}

TEST_F(OwnFallbacks, UnknownIdInTheListIsReportedWithItsLine) {
  run_result run = run_card(text_element("A ★", "Title"), fonts("", "Nope, Sym"));
  ASSERT_EQ(run.status, 0) << run.log;
  // One warning in all means that the unknown id is skipped and the search goes on to Sym, which
  // prints the star; otherwise a missing-character warning would be added.
  EXPECT_EQ(count(run.log, "[WARN]"), 1u) << run.log;
  EXPECT_TRUE(
      has(run.log, "[WARN] tq_create_document: Unknown fallback font 'Nope' of font 'Title' [line 3].\n"))
      << run.log;
  EXPECT_TRUE(has(text_of(run.pdf), "★")) << text_of(run.pdf);
}

// A deck that declares ISO-8859-1 prints what the same bytes printed when
// they reached the PDF layer unconverted, as single bytes.
TEST_F(FontFiles, Latin1DeckPrintsAsBefore) {
  // Binary mode writes the bytes unchanged. The content holds single bytes such as E9 followed by
  // a blank, which is not valid UTF-8, so the deck without a declaration cannot be read as that
  // encoding.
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
  // Byte A4 must give the currency sign, as in ISO-8859-1, and byte 80 the euro, as in
  // Windows-1252, although the declared encoding has only a control character there.
  EXPECT_TRUE(has(text_of(declared + ".pdf"), "café ¤ € été")) << text_of(declared + ".pdf");
  // The undeclared deck serves as the reference. The page contents are compared, not the whole
  // files.
  EXPECT_EQ(page_content(declared + ".pdf"), page_content(raw + ".pdf"));
}

}  // namespace
}  // namespace text_test
