// Images on a card: declared by id or named by file, fitted, masked and
// turned; read back with qpdf, pdftoppm and pdfimages.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shapes_support.h"

namespace shapes_test {
namespace {

using ShapesImage = ShapesRun;

// wide.png is 4 by 2 pixels, its left half red and its right half blue;
// alpha.png is 2 by 2, its left column opaque red, its right one transparent;
// half_mask.png is 4 by 2 grey, opaque on its left half only.
std::string declared() {
  return "<images><image id=\"wide\" file=\"" + probe::fixture("shapes/wide.png") +
         "\" width=\"40\" height=\"20\"/><image id=\"square\" file=\"" + probe::fixture("shapes/alpha.png") +
         "\" width=\"30\" height=\"30\"/><mask id=\"half\" file=\"" + probe::fixture("shapes/half_mask.png") +
         "\"/></images>";
}

// The attributes are pasted in as they are, so the caller writes the inner quotes itself and, for
// a placement meant to succeed by file, gives width and height as well.
std::string with_file(const std::string &name, const std::string &attributes) {
  return "<image file=\"" + probe::fixture("shapes/" + name) + "\" " + attributes + "/>";
}

// The expected text is a piece of the uncompressed page content. An image is placed by "w 0 0 h x
// y cm", so the first and fourth numbers are the drawn size and the last two the lower-left
// corner. It ends at "/I" to leave the rest of the image's resource name open.
struct placement_case {
  const char *name;
  std::string element;
  const char *expected;
};

TEST_F(ShapesImage, ImagesAreFittedIntoTheirBox) {
  // Without a yes in entire, the image keeps its 2:1 shape: 40 by 20 in a 100 by 100 box scales by
  // min(100/40, 100/20) = 2.5 to 100 by 50, against the lower-left corner of the box. With it, the
  // box is filled, 100 by 100. The 30 by 30 result can come from the declared square image alone.
  // For the turned case, (x, y) goes to (-y, x), so placing at (100, -100) brings the corner back
  // to (100, 100).
  const placement_case cases[] = {
      {"declared, own size", R"(<image id="wide" x="0" y="0"/>)", "q\n40 0 0 20 0 0 cm\n/I"},
      {"declared, element size, meet", R"(<image id="wide" x="10" y="10" width="100" height="100"/>)",
       "q\n100 0 0 50 10 10 cm\n/I"},
      {"entire as TRUE", R"(<image id="wide" x="10" y="10" width="100" height="100" entire="TRUE"/>)",
       "q\n100 0 0 100 10 10 cm\n/I"},
      {"entire as Yes", R"(<image id="wide" x="10" y="10" width="100" height="100" entire="Yes"/>)",
       "q\n100 0 0 100 10 10 cm\n/I"},
      {"entire as anything else", R"(<image id="wide" x="10" y="10" width="100" height="100" entire="1"/>)",
       "q\n100 0 0 50 10 10 cm\n/I"},
      {"file wins over id", with_file("wide.png", R"(id="square" x="0" y="0" width="100" height="100")"),
       "q\n100 0 0 50 0 0 cm\n/I"},
      {"file without height falls back to the id",
       with_file("wide.png", R"(id="square" x="0" y="0" width="100")"), "q\n30 0 0 30 0 0 cm\n/I"},
      {"turned about its lower-left corner", R"(<image id="wide" x="100" y="100" rotation="90"/>)",
       "0 1 -1 0 0 0 cm\nq\n40 0 0 20 100 -100 cm\n/I"},
  };
  for (const placement_case &c : cases) {
    SCOPED_TRACE(c.name);
    // The declarations go along with each case, even those that name a file, so that an id beside
    // the file has something to refer to.
    run_result run = run_card(c.element, declared());
    EXPECT_EQ(run.status, 0) << run.log;
    std::string content = card_content(run);
    EXPECT_NE(content.find(c.expected), std::string::npos) << content;
  }
}

struct rejected_case {
  std::string element;
  const char *message;
};

TEST_F(ShapesImage, RejectedImagesAreReportedAndPlaceNothing) {
  // An empty declaration covers more than absent attributes: a file without its height and with no
  // id to fall back on, an unknown id, an id differing in case ("Wide" for "wide"), the id of a
  // mask, and a missing x. The last two cases have all they need but hold a value that cannot be
  // used, and the message then names the parameter.
  const rejected_case cases[] = {
      {with_file("wide.png", R"(x="0" y="0" width="100")"), "[WARN] tq_put_image: Empty image declaration"},
      {R"(<image id="nothing" x="0" y="0"/>)", "[WARN] tq_put_image: Empty image declaration"},
      {R"(<image id="Wide" x="0" y="0"/>)", "[WARN] tq_put_image: Empty image declaration"},
      {R"(<image id="half" x="0" y="0"/>)", "[WARN] tq_put_image: Empty image declaration"},
      {R"(<image id="wide" y="0"/>)", "[WARN] tq_put_image: Empty image declaration"},
      {R"(<image id="wide" x="2*3" y="0"/>)", "[WARN] tq_put_image: Expression error ('x' parameter)"},
      {R"(<image id="wide" x="0" y="0" height="#ff0000"/>)",
       "[WARN] tq_put_image: Expression error ('height' parameter)"},
  };
  for (const rejected_case &c : cases) {
    SCOPED_TRACE(c.element);
    run_result run = run_card(c.element, declared());
    // A rejected element is a warning, so the run still ends with status 0.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find(std::string(c.message) + " [line 8]."), std::string::npos) << run.log;
    // "Do" is the PDF operator that paints an image, so its absence shows that nothing was placed,
    // whatever name or matrix it would have had.
    EXPECT_EQ(card_content(run).find(" Do\n"), std::string::npos);
  }
}

TEST_F(ShapesImage, FileIsLoadedEvenWhenTheElementIsRejected) {
  std::string missing = dir_.file("missing.png");
  // The element has no x, so it is bound to be rejected. Both warnings are expected: the one about
  // opening the file can appear only if loading was tried in spite of that.
  run_result run = run_card("<image file=\"" + missing + "\" width=\"10\" height=\"10\" y=\"0\"/>");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("[WARN] tq_load_image: Unable to open image '" + missing + "'"), std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("Empty image declaration [line 8]."), std::string::npos) << run.log;
}

// One image that cannot be read costs only its own placement, never the
// document: the cards around it are still written.
TEST_F(ShapesImage, AnImageThatFailedToLoadIsSkippedAndTheDocumentKept) {
  std::string missing = dir_.file("missing.png");
  // The first element has all its attributes, so it gets past the check for an empty declaration
  // and fails for its file alone. The good image follows it on the same card, to show that drawing
  // goes on after the failure.
  run_result run = run_card("<image file=\"" + missing + "\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>" +
                                R"(<image id="wide" x="0" y="0"/>)",
                            declared());
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("[WARN] tq_put_image: Image not loaded, not placed [line 8]."), std::string::npos)
      << run.log;
  std::string content = card_content(run);
  EXPECT_NE(content.find("q\n40 0 0 20 0 0 cm\n/I"), std::string::npos) << content;
}

TEST_F(ShapesImage, BadRotationPlacesTheImageUnturned) {
  // The turn is the one value at fault here, and unlike a bad x or height it does not cost the
  // placement: the image keeps its declared 40 by 20 at (10, 10).
  run_result run = run_card(R"(<image id="wide" x="10" y="10" rotation="5mm"/>)", declared());
  EXPECT_NE(run.log.find("Expression error ('rotation' parameter) [line 8]."), std::string::npos) << run.log;
  std::string content = card_content(run);
  EXPECT_NE(content.find("q\n40 0 0 20 10 10 cm\n/I"), std::string::npos) << content;
  EXPECT_EQ(content.find("0 1 -1 0"), std::string::npos) << content;
}

TEST_F(ShapesImage, MasksAndAlphaHideTheirPart) {
  // The four placements tile separate parts of the card, so that no sample can pick up the colour
  // of a neighbour: the two masked ones at the lower left, the one with alpha at the lower right,
  // and the plain one above it.
  run_result run =
      run_card(with_file("wide.png", "x=\"0\" y=\"0\" width=\"100\" height=\"50\" mask=\"" +
                                         probe::fixture("shapes/half_mask.png") + "\"") +
                   with_file("wide.png", R"(x="0" y="100" width="100" height="50" mask-id="half")") +
                   with_file("alpha.png", R"(x="100" y="0" width="100" height="100")") +
                   with_file("wide.png", R"(x="100" y="150" width="100" height="50")"),
               declared());
  EXPECT_EQ(run.status, 0) << run.log;
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  // The points are the centres of the left and right halves: an image at x = 0 and 100 wide is
  // sampled at 25 and 75. White is the bare page showing through the hidden half. The unmasked
  // image proves that the right half would be blue if nothing hid it.
  const struct {
    int x, y;
    probe::rgb expected;
  } samples[] = {
      {25, 25, probe::kRed},   {75, 25, probe::kWhite},   // mask by file
      {25, 125, probe::kRed},  {75, 125, probe::kWhite},  // mask by id
      {125, 50, probe::kRed},  {175, 50, probe::kWhite},  // alpha channel
      {125, 175, probe::kRed}, {175, 175, probe::kBlue},  // no mask: both halves
  };
  for (const auto &s : samples) EXPECT_TRUE(near(page.at_point(s.x, s.y), s.expected)) << s.x << "," << s.y;
}

// Object numbers of the images of the document, one per placement.
std::vector<std::string> image_objects(const std::string &pdf) {
  // The tool's error output is dropped, so a failed run gives no rows and an empty result, which
  // the caller's count then catches.
  std::istringstream list(probe::run("pdfimages -list " + probe::shell_quote(pdf) + " 2>/dev/null").output);
  std::vector<std::string> objects;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::vector<std::string> columns;
    for (std::string field; fields >> field;) columns.push_back(field);
    // The size test comes first because it guards both indexes. It drops the dashed rule, which is
    // a single field; the type column drops the heading and the rows of soft masks. Column 10,
    // counted from 0, is the object number.
    if (columns.size() > 10 && columns[2] == "image") objects.push_back(columns[10]);
  }
  return objects;
}

TEST_F(ShapesImage, FileNamedOnEveryCardIsStoredOnce) {
  std::string element = with_file("noise.png", R"(x="0" y="0" width="20" height="20")");
  // The deck of one card is the baseline: subtracting its size leaves what the other 99 cards
  // cost.
  run_result one = run_cards({element});
  run_result hundred = run_cards(std::vector<std::string>(100, element));
  ASSERT_EQ(hundred.status, 0) << hundred.log;
  std::vector<std::string> objects = image_objects(hundred.pdf);
  // Two counts are needed: 100 rows show that each card does place the image, and the set of one
  // number shows that they all refer to the same stored object.
  EXPECT_EQ(objects.size(), 100u);
  EXPECT_EQ(std::set<std::string>(objects.begin(), objects.end()).size(), 1u);
  // The image's data is 3 kB of noise: a copy per card would add that much
  // to each of them.
  auto extra = std::filesystem::file_size(hundred.pdf) - std::filesystem::file_size(one.pdf);
  // The limit allows 1000 bytes for each of the 99 further cards, 99000 in all, while copies of 3
  // kB would add about 297000.
  EXPECT_LT(extra, 99u * 1000u);
}

}  // namespace
}  // namespace shapes_test
