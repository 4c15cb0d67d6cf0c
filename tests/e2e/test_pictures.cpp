// Whole runs of the picture outputs, read back with libpng (sizes, pHYs,
// pixels, transparency), pdftoppm (the same page rendered independently)
// and a JSON reader (the Tabletop Simulator saved object).
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "document_probe.h"
#include "png_probe.h"

namespace {

// A deck in points: root elements before the deck, the deck's own elements
// and its cards.
std::string write_deck(const probe::temp_dir &dir, const std::string &root, const std::string &deck,
                       const std::string &cards) {
  std::string path = dir.file("deck.xml");
  std::ofstream(path) << "<brunhaven:tavro-quenel>\n<unit base=\"pt\"/>\n"
                      << root << "\n<deck>\n<paper type=\"a4\"/>\n"
                      << deck << "\n"
                      << cards << "\n</deck>\n</brunhaven:tavro-quenel>\n";
  return path;
}

// Runs the program on `deck` with `options` and no PDF.
probe::command_result run(const std::string &deck, const std::string &options) {
  return probe::run(std::string(TQ_BINARY) + " -i " + probe::shell_quote(deck) + " " + options);
}

// A card filled with one colour, bleed included.
std::string solid_card(const std::string &colour, const std::string &attributes = "") {
  return "<card" + attributes +
         "><box x=\"0pt - $CARD_BLEED\" y=\"0pt - $CARD_BLEED\" width=\"$CARD_TRIM_WIDTH + 2 * " +
         "$CARD_BLEED\" height=\"$CARD_TRIM_HEIGHT + 2 * $CARD_BLEED\" fill-color=\"" + colour +
         "\"/></card>";
}

// Templates that paint a back in one colour.
std::string back_templates(const std::string &ids_and_colours) {
  std::string templates = "<back side=\"width\"/><templates>";
  for (size_t at = 0; at < ids_and_colours.size(); at += 8)
    templates +=
        "<template id=\"" + ids_and_colours.substr(at, 1) +
        "\"><box x=\"0\" y=\"0\" width=\"$CARD_TRIM_WIDTH\" height=\"$CARD_TRIM_HEIGHT\" fill-color=\"" +
        ids_and_colours.substr(at + 1, 7) + "\"/></template>";
  return templates + "</templates>";
}

constexpr probe::rgb kGreen = {0, 255, 0};

}  // namespace

// Each service's pixel size at 300 dpi, bleed included, and the size that
// --dpi and --png-bleed give; every PNG says its resolution in pHYs.
TEST(CardPngs, HaveTheServicesPixelSizesAndTheirResolution) {
  struct {
    const char *cardsize, *options;
    int width, height, dpi;
  } cases[] = {
      {"preset=\"tgc-poker\"", "", 825, 1125, 300},
      {"preset=\"mpc-poker\"", "", 822, 1122, 300},
      {"preset=\"tgc-mini\"", "", 600, 825, 300},
      {"preset=\"tgc-poker\"", "--png-bleed no", 750, 1050, 300},
      {"preset=\"tgc-poker\" bleed=\"0\"", "", 750, 1050, 300},
      {"width=\"72\" height=\"144\"", "--dpi 150", 150, 300, 150},
  };
  for (const auto &c : cases) {
    probe::temp_dir dir;
    std::string deck =
        write_deck(dir, "", std::string("<cardsize ") + c.cardsize + "/>", solid_card("#ff0000"));
    probe::command_result result = run(deck, std::string("--png ") + dir.file("out") + " " + c.options);
    ASSERT_EQ(result.status, 0) << c.cardsize << " " << result.output;
    probe::png_header header = probe::read_png_header(dir.file("out/1-1-front.png"));
    ASSERT_TRUE(header.ok) << c.cardsize;
    EXPECT_EQ(header.width, c.width) << c.cardsize << " " << c.options;
    EXPECT_EQ(header.height, c.height) << c.cardsize << " " << c.options;
    EXPECT_EQ(header.bit_depth, 8);
    EXPECT_EQ(header.colour_type, 2) << "RGB without rounded corners";
    ASSERT_TRUE(header.has_phys);
    EXPECT_EQ(header.phys_unit, 1);
    EXPECT_EQ(header.per_metre_x, static_cast<uint32_t>(std::lround(c.dpi / 0.0254)));
    EXPECT_EQ(header.per_metre_y, header.per_metre_x);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.xml", "out"})) << "no temporary file left";
  }
}

// The PNG shows the pixels pdftoppm renders from the same one-card-per-page
// page: text, strokes and fills.
TEST(CardPngs, AgreeWithPdftoppmOfTheSamePage) {
  probe::temp_dir dir;
  std::string deck = write_deck(
      dir, "", "<cardsize width=\"120\" height=\"160\" bleed=\"6\"/>",
      "<card><circle x=\"60\" y=\"80\" radius=\"40\" fill-color=\"#3366cc\" line-color=\"#000000\" "
      "line-width=\"3\"/><text x=\"10\" y=\"130\" width=\"100\" height=\"20\" size=\"14\">Quenel "
      "Ag</text></card>");
  ASSERT_EQ(
      run(deck, "--png " + dir.file("out") + " --dpi 200 -o " + dir.file("cards.pdf") + " --per-card").status,
      0);
  probe::raster reference = probe::render_page(dir.file("cards.pdf"), dir.file("ref"), {1, 200, false, true});
  probe::png_pixels png = probe::read_png(dir.file("out/1-1-front.png"));
  ASSERT_TRUE(reference.ok());
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(png.width, reference.width);
  ASSERT_EQ(png.height, reference.height);
  long total = 0;
  int worst = 0, dark = 0;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      probe::rgb ours = png.at(x, y);
      probe::rgb theirs = {reference.at(x, y, 0), reference.at(x, y, 1), reference.at(x, y, 2)};
      int difference =
          std::max({std::abs(ours.r - theirs.r), std::abs(ours.g - theirs.g), std::abs(ours.b - theirs.b)});
      worst = std::max(worst, difference);
      total += difference;
      dark += theirs.r < 64 && theirs.g < 64 ? 1 : 0;
    }
  EXPECT_GT(dark, 500) << "the page has text and a stroke to compare";
  EXPECT_LE(worst, 24) << "no pixel differs by more than anti-aliasing";
  EXPECT_LT(static_cast<double>(total) / (png.width * png.height), 0.5);
}

// --png-corners: RGBA, the corners outside the radius transparent, the rest
// opaque.
TEST(CardPngs, RoundedCornersAreTransparent) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "", "<cardsize width=\"72\" height=\"72\"/>", solid_card("#ff0000"));
  ASSERT_EQ(run(deck, "--png " + dir.file("out") + " --dpi 100 --png-corners 0.2in").status, 0);
  EXPECT_EQ(probe::read_png_header(dir.file("out/1-1-front.png")).colour_type, 6);
  probe::png_pixels png = probe::read_png(dir.file("out/1-1-front.png"));
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(png.width, 100);
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {4, 4}})
    EXPECT_EQ(png.alpha(x, y), 0) << x << "," << y;
  for (auto [x, y] : {std::pair{50, 50}, {50, 0}, {0, 50}, {99, 50}, {12, 12}, {20, 0}})
    EXPECT_EQ(png.alpha(x, y), 255) << x << "," << y;
  EXPECT_TRUE(probe::near(png.at(50, 50), probe::kRed));
}

// One file per face, named from the pattern's variables and columns, unsafe
// characters replaced, a name used twice numbered with a warning.
TEST(CardPngs, NamesComeFromThePatternAndStayUnique) {
  probe::temp_dir dir;
  std::ofstream(dir.file("cards.csv"))
      << "Name,Colour\nAce/Spades,#ff0000\nAce/Spades,#00ff00\nKing,#0000ff\n";
  std::string deck = write_deck(dir, back_templates("b#0000ff"), "<cardsize width=\"50\" height=\"70\"/>",
                                "<cards data=\"" + dir.file("cards.csv") +
                                    "\" back=\"b\"><box x=\"0\" y=\"0\" width=\"50\" "
                                    "height=\"70\" fill-color=\"$Colour\"/></cards>");
  probe::command_result result = run(deck, "--png " + dir.file("out") + " --dpi 36 --png-name '$Name'");
  ASSERT_EQ(result.status, 0) << result.output;
  std::vector<std::string> files;
  for (const auto &entry : std::filesystem::directory_iterator(dir.file("out")))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"Ace_Spades-2.png", "Ace_Spades-back-2.png", "Ace_Spades-back.png",
                                      "Ace_Spades.png", "King-back.png", "King.png"}));
  EXPECT_NE(result.output.find("'Ace_Spades' is used twice; this one is 'Ace_Spades-2'"), std::string::npos)
      << result.output;
  EXPECT_TRUE(probe::near(probe::read_png(dir.file("out/Ace_Spades-2.png")).at(10, 10), kGreen));
  EXPECT_TRUE(probe::near(probe::read_png(dir.file("out/King-back.png")).at(10, 10), probe::kBlue));

  // The default pattern: deck, card and face.
  ASSERT_EQ(run(deck, "--png " + dir.file("plain") + " --dpi 36").status, 0);
  EXPECT_TRUE(probe::read_png_header(dir.file("plain/1-3-front.png")).ok);
  EXPECT_TRUE(probe::read_png_header(dir.file("plain/1-3-back.png")).ok);
}

// A failed run leaves no partial folder: the earlier folder stays whole and
// no temporary folder or PDF is left beside it.
TEST(CardPngs, FailureLeavesTheEarlierFolderWhole) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, "", "<cardsize width=\"200\" height=\"200\"/>",
                 "<card><text x=\"10\" y=\"100\" width=\"180\" height=\"60\" size=\"30\">Tavro "
                 "Quenel</text></card>" +
                     solid_card("#00ff00"));
  ASSERT_EQ(run(deck, "--png " + dir.file("out") + " --dpi 72").status, 0);
  std::string earlier = probe::read_file(dir.file("out/1-1-front.png"));
  ASSERT_FALSE(earlier.empty());
  // Files larger than 20 KB cannot be written: the big pictures fail.
  probe::command_result result =
      probe::run("trap '' XFSZ; ulimit -f 40; " + std::string(TQ_BINARY) + " -i " + probe::shell_quote(deck) +
                 " --png " + dir.file("out") + " --dpi 1200");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("Unable to write picture"), std::string::npos) << result.output;
  EXPECT_EQ(probe::read_file(dir.file("out/1-1-front.png")), earlier);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.xml", "out"}));

  // A folder holding anything but pictures is never replaced.
  std::ofstream(dir.file("out/notes.txt")) << "mine\n";
  result = run(deck, "--png " + dir.file("out") + " --dpi 72");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("holds other files than pictures ('notes.txt')"), std::string::npos)
      << result.output;
  EXPECT_EQ(probe::read_file(dir.file("out/1-1-front.png")), earlier);
}

// The pictures and the PDF in one run: the PDF is written as before.
TEST(CardPngs, CombineWithThePdf) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, "", "<cardsize width=\"100\" height=\"100\"/>", solid_card("#ff0000"));
  ASSERT_EQ(run(deck, "-o " + dir.file("deck.pdf") + " --png " + dir.file("out") + " --dpi 72").status, 0);
  EXPECT_EQ(probe::page_count(dir.file("deck.pdf")), 1);
  EXPECT_TRUE(probe::read_png_header(dir.file("out/1-1-front.png")).ok);
  // Standard input is read once: pictures need the deck from a file.
  EXPECT_EQ(probe::run(std::string(TQ_BINARY) + " -i - --png " + dir.file("x") + " < " + deck).status, 1);
  EXPECT_EQ(run(deck, "--png " + dir.file("x") + " --dpi 0").status, 1);
}

namespace {

nlohmann::json read_json(const std::string &path) {
  return nlohmann::json::parse(probe::read_file(path), nullptr, false);
}

// The colour at the centre of cell `index` of a sheet of `columns` ×
// `rows` cells without gaps.
probe::rgb cell_colour(const probe::png_pixels &sheet, int columns, int rows, int index) {
  int width = sheet.width / columns, height = sheet.height / rows;
  return sheet.at((index % columns) * width + width / 2, (index / columns) * height + height / 2);
}

constexpr probe::rgb kYellow = {255, 255, 0};

}  // namespace

// Three cards and their common back: one sheet of 4 × 1 cells whose last is
// the back (the hidden card), back.png, and a saved object that holds the
// cards in order with CardIDs from 100.
TEST(TabletopSimulator, SheetCellsHoldTheCardsAndTheHiddenCellTheBack) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, back_templates("y#ffff00"), "<cardsize width=\"63\" height=\"88\" bleed=\"9\"/>",
                 solid_card("#ff0000", " back=\"y\"") + solid_card("#00ff00", " back=\"y\"") +
                     solid_card("#0000ff", " back=\"y\""));
  probe::command_result result =
      run(deck,
          "--tts " + dir.file("tts") + " --tts-url https://example.org/decks --png-name 'card $CARD_INDEX'");
  ASSERT_EQ(result.status, 0) << result.output;
  nlohmann::json saved = read_json(dir.file("tts/deck.json"));
  ASSERT_FALSE(saved.is_discarded());
  ASSERT_EQ(saved["ObjectStates"].size(), 1u);
  const nlohmann::json &object = saved["ObjectStates"][0];
  EXPECT_EQ(object["Name"], "DeckCustom");
  EXPECT_EQ(object["DeckIDs"], nlohmann::json({100, 101, 102}));
  const nlohmann::json &custom = object["CustomDeck"]["1"];
  EXPECT_EQ(custom["FaceURL"], "https://example.org/decks/sheet-1.png");
  EXPECT_EQ(custom["BackURL"], "https://example.org/decks/back.png");
  EXPECT_EQ(custom["NumWidth"], 4);
  EXPECT_EQ(custom["NumHeight"], 1);
  EXPECT_EQ(custom["BackIsHidden"], false);
  EXPECT_EQ(custom["UniqueBack"], false);
  ASSERT_EQ(object["ContainedObjects"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json &card = object["ContainedObjects"][i];
    EXPECT_EQ(card["Name"], "Card");
    EXPECT_EQ(card["CardID"], 100 + i);
    EXPECT_EQ(card["Nickname"], "card " + std::to_string(i + 1));
    EXPECT_EQ(card["CustomDeck"]["1"], custom);
  }
  probe::png_pixels sheet = probe::read_png(dir.file("tts/sheet-1.png"));
  ASSERT_TRUE(sheet.ok());
  EXPECT_LE(std::max(sheet.width, sheet.height), 4096);
  EXPECT_EQ(sheet.width % 4, 0);
  const probe::rgb expected[] = {probe::kRed, kGreen, probe::kBlue, kYellow};
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(probe::near(cell_colour(sheet, 4, 1, i), expected[i])) << "cell " << i;
  // The cells hold the trimmed cards: the bleed is not in the sheet.
  EXPECT_NEAR(sheet.width / 4 * 88, sheet.height * 63, 88) << "cells of the card's proportions";
  probe::png_pixels back = probe::read_png(dir.file("tts/back.png"));
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(probe::near(back.at(back.width / 2, back.height / 2), kYellow));

  // Without --tts-url the sheets are named by file URLs.
  ASSERT_EQ(run(deck, "--tts " + dir.file("local")).status, 0);
  std::string url = read_json(dir.file("local/deck.json"))["ObjectStates"][0]["CustomDeck"]["1"]["FaceURL"];
  EXPECT_EQ(url, "file://" + std::filesystem::canonical(dir.path()).string() + "/local/sheet-1.png");
}

// Cards with different backs get sheets of backs, cell for cell; more than
// 69 cards take a second sheet whose CardIDs start at 200.
TEST(TabletopSimulator, UniqueBacksAndSecondSheet) {
  probe::temp_dir dir;
  std::string cards;
  for (int i = 0; i < 71; ++i)
    cards += solid_card(i == 69 ? "#0000ff" : "#ff0000", i % 2 ? " back=\"y\"" : " back=\"g\"");
  std::string deck =
      write_deck(dir, back_templates("y#ffff00g#00ff00"), "<cardsize width=\"63\" height=\"88\"/>", cards);
  ASSERT_EQ(run(deck, "--tts " + dir.file("tts") + " --dpi 20").status, 0);
  nlohmann::json object = read_json(dir.file("tts/deck.json"))["ObjectStates"][0];
  ASSERT_EQ(object["DeckIDs"].size(), 71u);
  EXPECT_EQ(object["DeckIDs"][68], 168);
  EXPECT_EQ(object["DeckIDs"][69], 200);
  EXPECT_EQ(object["DeckIDs"][70], 201);
  const nlohmann::json &first = object["CustomDeck"]["1"], &second = object["CustomDeck"]["2"];
  EXPECT_EQ(first["UniqueBack"], true);
  EXPECT_EQ(first["NumWidth"], 10);
  EXPECT_EQ(first["NumHeight"], 7);
  EXPECT_EQ(second["NumWidth"], 3);
  EXPECT_EQ(second["NumHeight"], 1);
  EXPECT_EQ(object["ContainedObjects"][70]["CustomDeck"]["2"], second);
  probe::png_pixels backs = probe::read_png(dir.file("tts/backs-1.png"));
  ASSERT_TRUE(backs.ok());
  EXPECT_TRUE(probe::near(cell_colour(backs, 10, 7, 0), kGreen));
  EXPECT_TRUE(probe::near(cell_colour(backs, 10, 7, 1), kYellow));
  EXPECT_TRUE(probe::near(cell_colour(backs, 10, 7, 69), kGreen))
      << "the hidden cell: the sheet's first back";
  probe::png_pixels faces = probe::read_png(dir.file("tts/sheet-2.png"));
  ASSERT_TRUE(faces.ok());
  EXPECT_TRUE(probe::near(cell_colour(faces, 3, 1, 0), probe::kBlue))
      << "the 70th card opens the second sheet";
  EXPECT_TRUE(probe::near(cell_colour(faces, 3, 1, 1), probe::kRed));
  EXPECT_TRUE(probe::read_png_header(dir.file("tts/backs-2.png")).ok);
}

// The contact sheet: the fronts in rows of --sheet-columns, with gaps of
// the background between them.
TEST(ContactSheet, HoldsEveryFrontInRows) {
  probe::temp_dir dir;
  std::string deck = write_deck(dir, back_templates("y#ffff00"), "<cardsize width=\"72\" height=\"72\"/>",
                                solid_card("#ff0000", " back=\"y\"") + solid_card("#00ff00", " back=\"y\"") +
                                    solid_card("#0000ff", " back=\"y\""));
  ASSERT_EQ(run(deck, "--sheet " + dir.file("sheet.png") + " --sheet-columns 2 --dpi 64").status, 0);
  probe::png_pixels sheet = probe::read_png(dir.file("sheet.png"));
  ASSERT_TRUE(sheet.ok());
  // Cells of 64 pixels, gaps of 4 between and around them.
  EXPECT_EQ(sheet.width, 2 * 64 + 3 * 4);
  EXPECT_EQ(sheet.height, 2 * 64 + 3 * 4);
  EXPECT_TRUE(probe::near(sheet.at(4 + 32, 4 + 32), probe::kRed));
  EXPECT_TRUE(probe::near(sheet.at(72 + 32, 4 + 32), kGreen));
  EXPECT_TRUE(probe::near(sheet.at(4 + 32, 72 + 32), probe::kBlue));
  probe::rgb background = {0xd8, 0xd8, 0xd8};
  EXPECT_TRUE(probe::near(sheet.at(70, 36), background)) << "the gap between cards";
  EXPECT_TRUE(probe::near(sheet.at(72 + 32, 72 + 32), background)) << "no fourth card";
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.xml", "sheet.png"}));
}

// `<output>` in the deck asks for the pictures that --png, --tts and
// --sheet give, in the deck's own folder, whatever the working directory;
// the command line's own option wins over the deck's.
TEST(DeckOutputs, WritesThePicturesTheDeckAsksForBesideIt) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, "<output png=\"cards\" sheet=\"all.png\"/>", "<cardsize width=\"72\" height=\"72\"/>",
                 solid_card("#ff0000") + solid_card("#00ff00"));
  probe::command_result result =
      probe::run("cd / && " + std::string(TQ_BINARY) + " -i " + probe::shell_quote(deck) + " -o " +
                 probe::shell_quote(dir.file("deck.pdf")) + " --dpi 36");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(probe::page_count(dir.file("deck.pdf")), 1);
  probe::png_pixels second = probe::read_png(dir.file("cards/1-2-front.png"));
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.width, 36);
  EXPECT_TRUE(probe::near(second.at(18, 18), kGreen));
  EXPECT_TRUE(probe::read_png_header(dir.file("all.png")).ok);

  ASSERT_EQ(run(deck, "--png " + dir.file("chosen") + " --dpi 36").status, 0);
  EXPECT_TRUE(probe::read_png_header(dir.file("chosen/1-1-front.png")).ok);
}

// A deck names folders inside its own: an absolute path or one that climbs
// out is refused with a warning, and the PDF is written all the same.
TEST(DeckOutputs, RefusesPathsOutsideTheDecksFolder) {
  probe::temp_dir dir;
  const std::string refused[] = {"/tmp/tq-deck-output", "../outside", "cards/../../outside"};
  for (const std::string &path : refused) {
    std::string deck = write_deck(dir, "<output png=\"" + path + "\"/>",
                                  "<cardsize width=\"72\" height=\"72\"/>", solid_card("#ff0000"));
    probe::command_result result = run(deck, "-o " + dir.file("deck.pdf") + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(
        result.output.find("[WARN] tq_read_conf: Output '" + path +
                           "' of <output png> must be a relative path inside the deck's folder [line 3]: "
                           "ignored."),
        std::string::npos)
        << result.output;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"deck.pdf", "deck.xml"})) << path;
  }
}

// `<tts hidden="back"/>`: the back is the hidden card, so every cell holds a
// card, seventy to a sheet, and the saved object says BackIsHidden.
TEST(TabletopSimulator, ABackThatIsHiddenLeavesNoHiddenCell) {
  probe::temp_dir dir;
  std::string cards;
  for (int i = 0; i < 71; ++i) cards += solid_card(i == 69 ? "#0000ff" : "#ff0000", " back=\"y\"");
  std::string deck = write_deck(dir, back_templates("y#ffff00") + "<tts hidden=\"back\"/>",
                                "<cardsize width=\"63\" height=\"88\"/>", cards);
  ASSERT_EQ(run(deck, "--tts " + dir.file("tts") + " --dpi 20").status, 0);
  nlohmann::json object = read_json(dir.file("tts/deck.json"))["ObjectStates"][0];
  ASSERT_EQ(object["DeckIDs"].size(), 71u);
  EXPECT_EQ(object["DeckIDs"][69], 169);
  EXPECT_EQ(object["DeckIDs"][70], 200);
  const nlohmann::json &first = object["CustomDeck"]["1"], &second = object["CustomDeck"]["2"];
  EXPECT_EQ(first["BackIsHidden"], true);
  EXPECT_EQ(first["NumWidth"], 10);
  EXPECT_EQ(first["NumHeight"], 7);
  EXPECT_EQ(second["NumWidth"], 1);
  EXPECT_EQ(second["NumHeight"], 1);
  probe::png_pixels sheet = probe::read_png(dir.file("tts/sheet-1.png"));
  ASSERT_TRUE(sheet.ok());
  EXPECT_TRUE(probe::near(cell_colour(sheet, 10, 7, 69), probe::kBlue)) << "the 70th card, not the back";

  // Any other value is warned about, and the hidden cell stays.
  deck = write_deck(dir, back_templates("y#ffff00") + "<tts hidden=\"frog\"/>",
                    "<cardsize width=\"63\" height=\"88\"/>", solid_card("#ff0000", " back=\"y\""));
  probe::command_result result = run(deck, "--tts " + dir.file("tts") + " --dpi 20 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Unknown hidden card 'frog' [line 3]"), std::string::npos) << result.output;
  EXPECT_EQ(read_json(dir.file("tts/deck.json"))["ObjectStates"][0]["CustomDeck"]["1"]["NumWidth"], 2);
}

// The back template "y" in yellow and a template "hidden" in magenta.
const std::string kBackAndHidden =
    back_templates("y#ffff00") +
    "<templates><template id=\"hidden\"><box x=\"0\" y=\"0\" width=\"$CARD_TRIM_WIDTH\" "
    "height=\"$CARD_TRIM_HEIGHT\" fill-color=\"#ff00ff\"/></template></templates>";

// `<tts hidden="TEMPLATE-ID"/>`: the template, drawn as a card of the deck's
// size, fills the hidden cell of every sheet of fronts; the saved object is
// the one the back as hidden card gives, and the back stays the back.
TEST(TabletopSimulator, HiddenCellShowsTheTemplateOnEverySheet) {
  probe::temp_dir dir;
  const probe::rgb kMagenta = {255, 0, 255};
  std::string cards;
  for (int i = 0; i < 71; ++i) cards += solid_card("#ff0000", " back=\"y\"");
  const std::string size = "<cardsize width=\"63\" height=\"88\" bleed=\"9\"/>";
  const std::string url = " --tts-url https://example.org/d --dpi 20";
  std::string deck = write_deck(dir, kBackAndHidden + "<tts hidden=\"hidden\"/>",
                                size, cards);
  probe::command_result result = run(deck, "--tts " + dir.file("tts") + url + " 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output, "");
  probe::png_pixels first = probe::read_png(dir.file("tts/sheet-1.png"));
  probe::png_pixels second = probe::read_png(dir.file("tts/sheet-2.png"));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_TRUE(probe::near(cell_colour(first, 10, 7, 68), probe::kRed));
  EXPECT_TRUE(probe::near(cell_colour(first, 10, 7, 69), kMagenta)) << "the hidden cell of sheet 1";
  EXPECT_TRUE(probe::near(cell_colour(second, 3, 1, 1), probe::kRed));
  EXPECT_TRUE(probe::near(cell_colour(second, 3, 1, 2), kMagenta)) << "the hidden cell of sheet 2";
  probe::png_pixels back = probe::read_png(dir.file("tts/back.png"));
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(probe::near(back.at(back.width / 2, back.height / 2), kYellow));

  // The same deck with the back in the hidden cell writes the same deck.json.
  probe::temp_dir other;
  std::string plain = write_deck(other, kBackAndHidden, size, cards);
  ASSERT_EQ(run(plain, "--tts " + other.file("tts") + url).status, 0);
  std::ifstream with_template(dir.file("tts/deck.json")), with_back(other.file("tts/deck.json"));
  std::string json_template((std::istreambuf_iterator<char>(with_template)), {});
  std::string json_back((std::istreambuf_iterator<char>(with_back)), {});
  EXPECT_FALSE(json_back.empty());
  EXPECT_TRUE(json_template == json_back) << "deck.json differs";
  EXPECT_TRUE(probe::near(cell_colour(probe::read_png(other.file("tts/sheet-1.png")), 10, 7, 69), kYellow));
}

// A hidden card that names no template is reported with the closest id,
// and the back keeps the hidden cell.
TEST(TabletopSimulator, UnknownHiddenTemplateIsReportedAndTheBackKept) {
  probe::temp_dir dir;
  std::string deck =
      write_deck(dir, kBackAndHidden + "<tts hidden=\"hiden\"/>",
                 "<cardsize width=\"63\" height=\"88\"/>", solid_card("#ff0000", " back=\"y\""));
  probe::command_result result = run(deck, "--tts " + dir.file("tts") + " --dpi 20 2>&1");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("[WARN] tq_read_conf: Unknown hidden card 'hiden' [line 3]: the closest template "
                               "is 'hidden'; the last cell keeps the back."),
            std::string::npos)
      << result.output;
  probe::png_pixels sheet = probe::read_png(dir.file("tts/sheet-1.png"));
  ASSERT_TRUE(sheet.ok());
  EXPECT_TRUE(probe::near(cell_colour(sheet, 2, 1, 1), kYellow));
}
