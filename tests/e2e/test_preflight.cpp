// The print-shop check: whole runs on small decks whose one fault each is a
// finding (fonts not embedded, images below the print resolution, art
// short of the bleed edge, text too near the trim), the one block the run
// prints after the document, --strict's exit status, and when the check
// runs at all. The PDF itself is checked by pdffonts and qpdf.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "document_probe.h"

namespace {

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A card 63 by 88 mm with 3 mm of bleed; elements in millimetres.
const char kFullBackground[] = R"(<box x="-3" y="-3" width="69" height="94" fill-color="#1d4e89"/>)";
const char kSafeText[] =
    R"(<text x="6" y="40" width="51" height="10" size="12" color="#ffffff" font="Body">Safe words</text>)";

struct deck_parts {
  std::string paper = R"(<paper type="card"/>)";
  std::string cardsize_extra;  // more attributes of cardsize
  std::string resources;       // images and the like, after the fonts
  std::string front = std::string(kFullBackground) + kSafeText;
  std::string back;      // the back template's elements; none when empty
  std::string top_back;  // attributes of the top-level back element; none when empty
  int cards = 2;
};

std::string write_deck(const probe::temp_dir &dir, const std::string &name, const deck_parts &parts) {
  std::string path = dir.file(name + ".xml");
  std::ofstream out(path);
  out << "<brunhaven:tavro-quenel>\n<unit base=\"mm\"/>\n";
  if (!parts.top_back.empty()) out << "<back " << parts.top_back << "/>\n";
  out << "<fonts><font id=\"Body\" file=\"" << kDejaVu << "\"/></fonts>\n" << parts.resources << "\n";
  out << "<templates><template id=\"f\">" << parts.front << "</template>";
  if (!parts.back.empty()) out << "<template id=\"b\">" << parts.back << "</template>";
  out << "</templates>\n<deck>" << parts.paper << "<cardsize width=\"63\" height=\"88\" bleed=\"3mm\" "
      << parts.cardsize_extra << "/>\n";
  for (int i = 0; i < parts.cards; ++i)
    out << "<card template=\"f\"" << (parts.back.empty() ? "" : " back=\"b\"") << "/>";
  out << "\n</deck>\n</brunhaven:tavro-quenel>\n";
  return path;
}

// Runs the program on the deck; the log is standard error alone.
probe::command_result run(const std::string &deck, const std::string &options = "") {
  std::string pdf = deck.substr(0, deck.size() - 4) + ".pdf";
  return probe::run_deck_file(deck, pdf, options + " >/dev/null");
}

int count_of(const std::string &text, const std::string &part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

const char kHeading[] = "Print-shop check: ";

struct finding_case {
  const char *name;
  deck_parts parts;
  std::string options;
  std::string expected;  // the finding's line, or empty for a clean deck
};

// Names a case by its name in gtest's messages.
void PrintTo(const finding_case &c, std::ostream *out) {
  *out << c.name;
}

std::vector<finding_case> finding_cases() {
  std::string wide = probe::fixture("shapes/wide.png");  // 4 by 2 pixels
  std::string image_resources = "<images><image id=\"w\" file=\"" + wide + "\"/></images>";
  std::string image = R"(<image id="w" x="6" y="6" width="20" height="10"/>)";
  std::vector<finding_case> cases;
  cases.push_back({"clean", {}, "", ""});
  deck_parts helvetica;
  helvetica.front =
      std::string(kFullBackground) +
      R"(<text x="6" y="40" width="51" height="10" size="12" color="#ffffff" font="Helvetica">A</text>)"
      R"(<text x="6" y="20" width="51" height="10" size="12" color="#ffffff" font="Helvetica">B</text>)";
  cases.push_back({"font", helvetica, "", "Font 'Helvetica' is not embedded."});
  deck_parts low;
  low.resources = image_resources;
  low.front = std::string(kFullBackground) + image;
  // 4 pixels across 20 mm: 5 dpi.
  cases.push_back(
      {"image", low, "",
       "Image '" + wide + "' prints at 5 dpi, below 300 dpi (card 1 of deck 1, front, and 1 more card)."});
  cases.push_back({"image passing the run's own minimum", low, "--min-dpi 4", ""});
  cases.push_back(
      {"image below the run's own minimum", low, "--min-dpi 6",
       "Image '" + wide + "' prints at 5 dpi, below 6 dpi (card 1 of deck 1, front, and 1 more card)."});
  deck_parts trimmed;
  trimmed.front = R"(<box x="0" y="0" width="63" height="88" fill-color="#1d4e89"/>)";
  cases.push_back(
      {"art on the trim only", trimmed, "",
       "Art stops short of the bleed edge at the left, right, top, bottom (card 1 of deck 1, front, "
       "and 1 more card)."});
  deck_parts left;
  left.front = R"(<box x="0" y="-3" width="66" height="94" fill-color="#1d4e89"/>)";
  left.cards = 1;
  cases.push_back({"art short on the left", left, "",
                   "Art stops short of the bleed edge at the left (card 1 of deck 1, front)."});
  deck_parts white;
  white.front = kSafeText;
  cases.push_back({"white card", white, "", ""});
  deck_parts near;
  near.front = std::string(kFullBackground) +
               R"(<text x="1" y="40" width="40" height="30" size="12" color="#ffffff" font="Body">)"
               "Near the edge of the card, a long sentence</text>";
  cases.push_back(
      {"text near the trim", near, "",
       "Text 'Near the edge of the card, a l...' is 1.0 mm from the trim, closer than 3.0 mm (card 1 of "
       "deck 1, front, and 1 more card)."});
  deck_parts near_allowed = near;
  near_allowed.cardsize_extra = R"(safe="0.5mm")";
  cases.push_back({"text within a smaller safe distance", near_allowed, "", ""});
  deck_parts turned;
  turned.front =
      std::string(kFullBackground) +
      R"(<text x="20" y="4" width="60" height="10" size="12" color="#ffffff" font="Body" rotation="90">)"
      "Up the side</text>";
  turned.cards = 1;
  // Turned a quarter about its lower-left corner, the box runs up from 4 mm
  // and reaches 10 mm to the left of x 20: 10 mm from the trim, but 4 mm
  // from the bottom and 88 - 64 = 24 mm from the top.
  cases.push_back({"turned text", turned, "", ""});
  deck_parts turned_near = turned;
  turned_near.front =
      std::string(kFullBackground) +
      R"(<text x="20" y="30" width="60" height="10" size="12" color="#ffffff" font="Body" rotation="90">)"
      "Up the side</text>";
  cases.push_back(
      {"turned text past the top", turned_near, "",
       "Text 'Up the side' is 0.0 mm from the trim, closer than 3.0 mm (card 1 of deck 1, front)."});
  return cases;
}

}  // namespace

class PreflightFinding : public testing::TestWithParam<finding_case> {};

TEST_P(PreflightFinding, IsTheOneLineOfTheBlockAndFailsAStrictRun) {
  const finding_case &c = GetParam();
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "deck", c.parts);
  probe::command_result result = run(deck, "--strict --verbose " + c.options);
  std::string pdf = dir.file("deck.pdf");
  EXPECT_EQ(probe::run("qpdf --check " + probe::shell_quote(pdf) + " >/dev/null").status, 0);
  EXPECT_EQ(count_of(result.output, kHeading), 1) << result.output;
  if (c.expected.empty()) {
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("[INFO] tq_preflight_report: Print-shop check: nothing found."),
              std::string::npos)
        << result.output;
    EXPECT_EQ(count_of(result.output, "[WARN]"), 0) << result.output;
    return;
  }
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_NE(result.output.find("[WARN] tq_preflight_report: Print-shop check: 1 problem(s)"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("[WARN] tq_preflight_report: " + c.expected), std::string::npos)
      << result.output;
  EXPECT_EQ(count_of(result.output, "[WARN]"), 2) << "the heading and the finding, nothing else\n"
                                                  << result.output;
}

INSTANTIATE_TEST_SUITE_P(Decks, PreflightFinding, testing::ValuesIn(finding_cases()),
                         [](const testing::TestParamInfo<finding_case> &info) {
                           std::string name;
                           for (const char *c = info.param.name; *c; ++c)
                             name += (*c >= 'a' && *c <= 'z') ? *c : '_';
                           return name;
                         });

// The fonts the block names are those pdffonts finds without a font
// program, each once: Helvetica, used on every card, and not DejaVu.
TEST(Preflight, NamesEachFontThatPdffontsFindsNotEmbeddedOnce) {
  probe::temp_dir dir;
  deck_parts parts;
  parts.front =
      std::string(kSafeText) +
      R"(<text x="6" y="20" width="51" height="10" size="12" color="#000000" font="Helvetica">X</text>)";
  parts.cards = 3;
  probe::command_result result = run(write_deck(dir, "fonts", parts));
  ASSERT_EQ(result.status, 0) << result.output;
  std::string fonts = probe::run("pdffonts " + probe::shell_quote(dir.file("fonts.pdf"))).output;
  EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
  EXPECT_EQ(count_of(result.output, "is not embedded"), 1) << result.output;
  EXPECT_NE(result.output.find("Font 'Helvetica' is not embedded."), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("DejaVu"), std::string::npos) << result.output;
}

// One block after everything else the run says, however many decks and
// findings: here two decks of one card per page, each with its faults.
TEST(Preflight, PrintsOneBlockAfterTheRestOfTheLog) {
  probe::temp_dir dir;
  std::string path = dir.file("two.xml");
  std::ofstream(path)
      << "<brunhaven:tavro-quenel><unit base=\"mm\"/>"
         "<fonts><font id=\"Body\" file=\""
      << kDejaVu
      << "\"/></fonts>"
         "<deck><paper type=\"card\"/><cardsize width=\"63\" height=\"88\" bleed=\"3mm\"/>"
         "<card><box x=\"0\" y=\"0\" width=\"63\" height=\"88\" fill-color=\"#000000\"/></card>"
         "<card><unknown-element/></card></deck>"
         "<deck><paper type=\"card\"/><cardsize width=\"63\" height=\"88\" bleed=\"3mm\"/>"
         "<card><text x=\"0\" y=\"0\" width=\"30\" height=\"10\" size=\"10\" color=\"#000000\" "
         "font=\"Body\">Corner</text></card></deck></brunhaven:tavro-quenel>\n";
  probe::command_result result = run(path);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(count_of(result.output, kHeading), 1) << result.output;
  size_t heading = result.output.find(kHeading);
  EXPECT_NE(result.output.find("Print-shop check: 2 problem(s)"), std::string::npos) << result.output;
  size_t art = result.output.find(
      "Art stops short of the bleed edge at the left, right, top, bottom (card 1 of deck 1, front).");
  size_t text = result.output.find(
      "Text 'Corner' is 0.0 mm from the trim, closer than 3.0 mm (card 1 of deck 2, front).");
  EXPECT_NE(art, std::string::npos) << result.output;
  EXPECT_NE(text, std::string::npos) << result.output;
  EXPECT_LT(heading, art);
  EXPECT_LT(heading, text);
  EXPECT_LT(result.output.find("unknown-element"), heading) << "the reader's warning comes first";
}

// A sheet deck is checked only when asked; --per-card makes it one card per
// page, which checks it too. Backs are named by their own sides, though on
// sheets turned over top to bottom the back page is drawn half a turn round.
TEST(Preflight, SheetDecksAreCheckedOnlyWhenAskedOrOneCardPerPage) {
  probe::temp_dir dir;
  deck_parts parts;
  parts.paper = R"(<paper type="a4" margin="10"/>)";
  parts.top_back = R"(side="width")";
  parts.back = R"(<box x="0" y="-3" width="66" height="94" fill-color="#7a1f2b"/>)";
  std::string deck = write_deck(dir, "sheet", parts);
  probe::command_result plain = run(deck);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.output, "") << "no check of a sheet deck unless asked";
  std::string expected =
      "Art stops short of the bleed edge at the left (card 1 of deck 1, back, and 1 more card).";
  for (const char *option : {"--preflight", "--per-card"}) {
    SCOPED_TRACE(option);
    probe::command_result checked = run(deck, std::string("--strict ") + option);
    EXPECT_EQ(checked.status, 2) << checked.output;
    EXPECT_EQ(count_of(checked.output, kHeading), 1) << checked.output;
    EXPECT_NE(checked.output.find(expected), std::string::npos) << checked.output;
    EXPECT_EQ(count_of(checked.output, "Art stops short"), 1) << checked.output;
  }
}

// The PDF is the same with the check as without it.
TEST(Preflight, LeavesThePdfAsItWas) {
  probe::temp_dir dir;
  deck_parts parts;
  parts.paper = R"(<paper type="a4" margin="10"/>)";
  std::string deck = write_deck(dir, "same", parts);
  std::string plain = dir.file("plain.pdf"), checked = dir.file("checked.pdf");
  // A fixed creation date makes the two runs comparable byte for byte.
  ASSERT_EQ(probe::run("SOURCE_DATE_EPOCH=0 " + probe::program_command(deck, plain) + " >/dev/null").status,
            0);
  ASSERT_EQ(
      probe::run("SOURCE_DATE_EPOCH=0 " + probe::program_command(deck, checked) + " --preflight 2>/dev/null")
          .status,
      0);
  EXPECT_EQ(probe::read_file(plain), probe::read_file(checked));
}
