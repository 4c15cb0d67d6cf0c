// Whole runs that embed the standard fonts, `<pdf embed-fonts="yes"/>` or
// --embed-fonts, read back with pdffonts, pdftotext -bbox and qpdf.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shapes_support.h"
#include "render_compare.h"

namespace {

const char *const kCard =
    R"(<text x="5" y="150" width="190" height="30" size="14" color="#000000" font="Helvetica">Helvetica AVAWAY 1,234.50</text>
<text x="5" y="110" width="190" height="30" size="12" color="#000000" font="Times-Bold">Times Bold quizzed fox</text>
<text x="5" y="70" width="190" height="30" size="11" color="#000000" font="Courier">Courier {mono} 0123</text>
<text x="5" y="30" width="190" height="30" size="16" color="#000000" font="Symbol">αβγ ∑∞→ ≤≥</text>)";

// Writes the one-card deck with `resources` and runs the program on it with
// `options`; the PDF's path, or "" when the run failed.
std::string render(const probe::temp_dir &dir, const std::string &name, const std::string &resources,
                   const std::string &options = "") {
  const std::string deck = dir.file(name + ".xml"), pdf = dir.file(name + ".pdf");
  std::ofstream(deck) << shapes_test::deck_text({kCard}, resources);
  // A fixed creation date: the same request gives the same bytes.
  probe::command_result run = probe::run("SOURCE_DATE_EPOCH=1700000000 " + probe::program_command(deck, pdf) +
                                         " " + options + " 2>&1 >/dev/null");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("WARN"), std::string::npos) << run.output;
  return run.status == 0 ? pdf : std::string();
}

// The font rows of pdffonts.
std::vector<std::string> font_rows(const std::string &pdf) {
  std::istringstream out(probe::run("pdffonts " + probe::shell_quote(pdf)).output);
  std::vector<std::string> rows;
  std::string row;
  bool past_header = false;
  while (std::getline(out, row)) {
    if (past_header) rows.push_back(row);
    if (row.rfind("----", 0) == 0) past_header = true;
  }
  return rows;
}

// Whether pdffonts says every font is embedded (`yes yes`: embedded and a
// subset) or none is (`no no`).
bool every_font(const std::string &pdf, const std::string &columns) {
  std::vector<std::string> rows = font_rows(pdf);
  if (rows.size() != 4) return false;
  for (const std::string &row : rows) {
    std::istringstream words(row);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // name type... encoding emb sub uni object generation
    if (w.size() < 7 || w[w.size() - 5] + " " + w[w.size() - 4] != columns) return false;
  }
  return true;
}

bool faces_installed() {
  return !probe::read_file("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf").empty();
}

}  // namespace

TEST(EmbedFonts, DeckAttributeAndOptionEmbedEveryStandardFontWithoutMovingText) {
  if (!faces_installed()) GTEST_SKIP() << "fonts-urw-base35 is not installed";
  probe::temp_dir dir;
  const std::string plain = render(dir, "plain", "");
  const std::string by_deck = render(dir, "deck", "<pdf embed-fonts=\"yes\"/>");
  const std::string by_option = render(dir, "option", "", "--embed-fonts");
  ASSERT_FALSE(plain.empty() || by_deck.empty() || by_option.empty());
  EXPECT_TRUE(every_font(plain, "no no")) << probe::run("pdffonts " + plain).output;
  for (const std::string &pdf : {by_deck, by_option}) {
    SCOPED_TRACE(pdf);
    EXPECT_TRUE(every_font(pdf, "yes yes")) << probe::run("pdffonts " + pdf).output;
    EXPECT_EQ(probe::run("qpdf --check " + probe::shell_quote(pdf)).status, 0);
    std::vector<probe::word_box> before = probe::words_of(plain), after = probe::words_of(pdf);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GE(before.size(), 12u);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(before[i].text, after[i].text);
      EXPECT_NEAR(before[i].x_min, after[i].x_min, 0.01) << before[i].text;
      EXPECT_NEAR(before[i].x_max, after[i].x_max, 0.01) << before[i].text;
    }
    // The words' top and bottom in pdftotext come from the font descriptor,
    // which only the embedded fonts have: the lines' height is compared on
    // renders, where poppler draws the unembedded fonts with the same faces.
    const probe::render_options options = {.dpi = 144, .grey = true};
    probe::raster a = probe::render_page(plain, dir.file("plain-page"), options);
    probe::raster b = probe::render_page(pdf, dir.file("embedded-page"), options);
    ASSERT_TRUE(a.ok() && b.ok() && a.pixels.size() == b.pixels.size());
    const probe::render_difference difference = probe::compare_renders(a, b);
    EXPECT_GT(difference.ink, 500u);
    EXPECT_LE(difference.differing, difference.ink / 100)
        << difference.differing << " of " << difference.ink << " inked pixels differ";
  }
  // The option asks for exactly what the attribute asks for.
  EXPECT_TRUE(probe::read_file(by_deck) == probe::read_file(by_option));
}

TEST(EmbedFonts, AttributeOtherThanYesEmbedsNothing) {
  probe::temp_dir dir;
  const std::string pdf = render(dir, "no", "<pdf embed-fonts=\"no\"/>");
  ASSERT_FALSE(pdf.empty());
  EXPECT_TRUE(every_font(pdf, "no no")) << probe::run("pdffonts " + pdf).output;
}
