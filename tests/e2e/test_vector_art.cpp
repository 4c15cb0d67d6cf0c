// SVG and PDF artwork drawn as vectors, recoloured, fitted with `fit`, read
// safely when hostile; gradient fills; and the print resolution warning.
// Everything is read back with poppler (pdftoppm, pdfimages), qpdf and
// librsvg's own rsvg-convert.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shapes_support.h"

namespace {

using shapes_test::rendering;
using shapes_test::run_result;

// `command -v` is a shell built-in that exits with 0 when the name resolves, so nothing of the
// tool itself is run. Tests that need rsvg-convert call this first and skip themselves instead of
// failing on a machine without it.
bool have_tool(const char *name) {
  return probe::run(std::string("command -v ") + name + " >/dev/null").status == 0;
}

// A 100 by 100 pixel SVG (75 by 75 points): a red square over the left half,
// a blue circle on the right.
constexpr char kTwoShapes[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<rect x='0' y='0' width='50' height='100' fill='#ff0000'/>"
    "<circle cx='75' cy='50' r='20' fill='#0000ff'/></svg>";

// 200 by 100 pixels: the left half red, the right half blue.
constexpr char kWide[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
    "<rect width='100' height='100' fill='#ff0000'/><rect x='100' width='100' height='100' "
    "fill='#0000ff'/></svg>";

// A single-colour icon: a black filled square and a black ring with no fill.
constexpr char kIcon[] =
    "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
    "<rect x='0' y='0' width='40' height='40'/>"
    "<circle cx='70' cy='70' r='25' fill='none' stroke='black' stroke-width='6'/></svg>";

// Fixture for the artwork tests. A test writes its SVG into the temporary folder, declares it in
// an images block, runs a card and then measures the PDF. The measuring helpers are static because
// they depend on their arguments alone, not on the state of a run.
class VectorArt : public shapes_test::ShapesRun {
 protected:
  std::string write(const std::string &name, const std::string &text) {
    std::string path = dir_.file(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program is started on the file. Writing the same name again replaces the earlier text,
    // as the band test does with band.xml.
    std::ofstream(path) << text;
    return path;
  }
  static std::string images(const std::string &declarations) {
    return "<images>" + declarations + "</images>";
  }
  // `more` is pasted into the tag as it stands, so it must hold whole attributes, such as
  // page="2". The id and the file are not escaped either, so they must not contain quotes or other
  // XML special characters.
  static std::string declare(const std::string &id, const std::string &file, const std::string &more = "") {
    return "<image id=\"" + id + "\" file=\"" + file + "\" " + more + "/>";
  }
  // pdfimages -list: the lines past its two header lines, one per raster image.
  static int raster_count(const std::string &pdf) {
    std::string list = probe::run("pdfimages -list " + probe::shell_quote(pdf)).output;
    int lines = 0;
    for (char c : list) lines += c == '\n';
    // With no images the tool prints its two header lines and the result is 0; with three images
    // it prints five lines and the result is 3. No output at all gives -2, so a listing that
    // failed does not pass for a PDF without images.
    return lines - 2;
  }
  static int count_of(const std::string &text, const std::string &part) {
    int count = 0;
    // The search resumes one character after the last hit, so overlapping hits count too: "aa" is
    // found twice in "aaa". The strings counted here cannot overlap themselves, so for them this
    // is the plain number of occurrences.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
  // Rewrites the PDF with its streams uncompressed and its objects outside object streams, so that
  // dictionary entries such as "/Subtype /Form" can be found by a plain text search. In the file
  // as written they could be hidden in compressed data. If qpdf writes nothing, the text is empty
  // and counts come out as 0.
  static std::string qdf(const std::string &pdf) {
    return probe::run("qpdf --qdf --object-streams=disable " + probe::shell_quote(pdf) + " - 2>/dev/null")
        .output;
  }
};

TEST_F(VectorArt, SvgIsVectorAndMatchesLibrsvgsOwnRendering) {
  if (!have_tool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  std::string svg = write("shapes.svg", kTwoShapes);
  run_result run =
      run_card("<image id=\"a\" x=\"0\" y=\"0\" width=\"200\" height=\"200\"/>", images(declare("a", svg)));
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  // A matching picture alone would not prove vector output, since an SVG rasterised finely enough
  // would also pass the pixel comparison below.
  EXPECT_EQ(raster_count(run.pdf), 0) << "the SVG must not become a raster image";

  // librsvg's own PDF of the SVG at the same size, rendered by the same reader.
  std::string reference = dir_.file("reference.pdf");
  ASSERT_EQ(probe::run("rsvg-convert -f pdf -w 200 -h 200 -o " + probe::shell_quote(reference) + " " +
                       probe::shell_quote(svg))
                .status,
            0);
  probe::raster ours = rendering(run.pdf);
  probe::raster theirs = probe::render_page(reference, dir_.file("reference"), {1, 96});
  ASSERT_TRUE(ours.ok() && theirs.ok());
  // The loop below walks both pixel buffers with one index taken from our rendering, so equal
  // sizes must be established first. These are ASSERTs because going on with a smaller reference
  // would read past its end.
  ASSERT_EQ(ours.width, theirs.width);
  ASSERT_EQ(ours.height, theirs.height);
  long difference = 0;
  for (std::size_t i = 0; i < ours.pixels.size(); ++i)
    difference += std::abs(ours.pixels[i] - theirs.pixels[i]);
  // The limit is on the mean difference per stored sample, out of 255, not on the worst one. Small
  // differences along smoothed edges are therefore tolerated, while a shape that is missing or
  // shifted noticeably raises the mean.
  EXPECT_LT(static_cast<double>(difference) / static_cast<double>(ours.pixels.size()), 2.0);
  // The 100-pixel drawing fills the 200-point card, so each SVG unit is 2 points. The red half
  // covers x from 0 to 100, and the circle's centre (75, 50) lands on (150, 100). Both samples lie
  // at half height, where the direction of the y axis makes no difference.
  EXPECT_TRUE(probe::near(ours.at_point(50, 100), probe::kRed));
  EXPECT_TRUE(probe::near(ours.at_point(150, 100), probe::kBlue));
}

TEST_F(VectorArt, EdgesStaySharpAtEightTimesZoom) {
  std::string svg = write("shapes.svg", kTwoShapes);
  run_result run =
      run_card("<image id=\"a\" x=\"0\" y=\"0\" width=\"200\" height=\"200\"/>", images(declare("a", svg)));
  ASSERT_EQ(run.status, 0) << run.log;
  // 576 dpi is 8 pixels per point, so the 200-point page is 1600 pixels wide. A raster of the
  // SVG's own 100 pixels would have one source pixel for every 16 pixels here, and scaling it up
  // smoothly would blur the edge well beyond the limit.
  probe::raster zoomed = probe::render_page(run.pdf, dir_.file("zoom"), {1, 576});
  ASSERT_TRUE(zoomed.ok());
  // Across the red square's right edge (x = 100 pt, pixel 800): at most two
  // pixels between full red and white.
  int row = zoomed.height / 2, blended = 0;
  // The window of 40 pixels is centred on the edge at 800. The circle starts at 55 SVG units,
  // which is 110 points or pixel 880, so it cannot add blended pixels to the count.
  for (int x = 780; x < 820; ++x) {
    int red = zoomed.at(x, row, 0), green = zoomed.at(x, row, 1);
    // A pixel is blended when it is neither full red (high red, almost no green) nor white (both
    // high). Green alone separates the two colours, so blue need not be read.
    if (!(red > 250 && green < 5) && !(red > 250 && green > 250)) ++blended;
  }
  EXPECT_LE(blended, 2);
}

TEST_F(VectorArt, EachFileAndPageIsEmbeddedOnce) {
  std::string svg = write("shapes.svg", kTwoShapes);
  std::string element =
      "<image id=\"a\" x=\"0\" y=\"0\" width=\"50\" height=\"50\"/>"
      "<image file=\"" +
      svg + "\" x=\"60\" y=\"0\" width=\"50\" height=\"50\"/>";
  // Each card draws the file twice, once through the declared id and once by its path, which makes
  // six uses on three cards. A single form in the output shows that both ways of naming the file,
  // and all the cards, share one embedded copy.
  run_result run = run_cards({element, element, element}, images(declare("a", svg)));
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(count_of(qdf(run.pdf), "/Subtype /Form"), 1);
}

TEST_F(VectorArt, PdfPagesAreArtToo) {
  if (!have_tool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  std::string red = write("red.svg",
                          "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' "
                          "height='40' fill='#ff0000'/></svg>");
  std::string blue = write("blue.svg",
                           "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' "
                           "height='40' fill='#0000ff'/></svg>");
  std::string two = dir_.file("two.pdf");
  // Joins the two one-page PDFs in order, so page 1 of two.pdf is red and page 2 is blue. The
  // colour seen on the card then tells which page was drawn.
  ASSERT_EQ(
      probe::run("rsvg-convert -f pdf -o " + dir_.file("r.pdf") + " " + red + " && rsvg-convert -f pdf -o " +
                 dir_.file("b.pdf") + " " + blue + " && qpdf --empty --pages " + dir_.file("r.pdf") + " " +
                 dir_.file("b.pdf") + " -- " + two)
          .status,
      0);
  // The first declaration names no page and is expected to give page 1, while the second asks for
  // page 2. The third image asks for page 3 of a two-page file: the run must still end with status
  // 0 and draw the other two. Its small box at the left edge stays clear of both sample points.
  run_result run = run_card(
      "<image id=\"first\" x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"
      "<image id=\"second\" x=\"100\" y=\"100\" width=\"100\" height=\"100\"/>"
      "<image file=\"" +
          two + "\" page=\"3\" x=\"0\" y=\"100\" width=\"10\" height=\"10\"/>",
      images(declare("first", two) + declare("second", two, "page=\"2\"")));
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(raster_count(run.pdf), 0);
  probe::raster page = rendering(run.pdf);
  EXPECT_TRUE(probe::near(page.at_point(50, 50), probe::kRed)) << page.at_point(50, 50);
  EXPECT_TRUE(probe::near(page.at_point(150, 150), probe::kBlue)) << page.at_point(150, 150);
  EXPECT_NE(run.log.find("Unable to open image '" + two + "'"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("no page 3"), std::string::npos) << run.log;
}

// The hostile files of tests/fixtures/art, also the seeds of the fuzz target
// fuzz_art: each run ends normally with a valid PDF, and a file is either
// refused with a reason or drawn without what it must not reach.
TEST_F(VectorArt, HostileFilesAreRefusedOrBounded) {
  struct hostile {
    const char *name;
    bool loads;        // the file is drawn (what it asks for being left out)
    bool vector_only;  // no raster image in the output
  } cases[] = {
      {"laughs.svg", false, true},          // entities that expand to a billion
      {"external.svg", true, true},         // images and uses of other files
      {"huge_canvas.svg", true, false},     // a blurred canvas of a hundred million pixels
      {"truncated.svg", false, true},       // cut inside a tag
      {"page_loop.pdf", false, true},       // a page tree that holds itself
      {"inflating.pdf", false, true},       // 40 kB that inflate to 40 MiB
      {"form_loop.pdf", true, true},        // a form that draws itself, also recoloured
      {"broken_objects.pdf", false, true},  // objects cut short, offsets to nowhere
  };
  // Each file is drawn twice, as it is and with a colour, so the recolouring path meets the same
  // input as the plain one. The checks in the loop are EXPECTs, so one failing file does not hide
  // the results of those after it.
  for (const hostile &c : cases) {
    std::string file = probe::fixture(std::string("art/") + c.name);
    run_result run = run_card("<image file=\"" + file +
                              "\" x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>"
                              "<image file=\"" +
                              file + "\" x=\"100\" y=\"0\" width=\"100\" height=\"100\" color=\"#0000ff\"/>");
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.log;
    // The colon and blank at the end of the searched text are part of the check: a refusal has to
    // be followed by a reason. For a file that should load, the same search must find nothing.
    bool refused = run.log.find("Unable to open image '" + file + "': ") != std::string::npos;
    EXPECT_EQ(refused, !c.loads) << c.name << ": " << run.log;
    // Where vector_only is false a raster image is allowed but not required, so the blurred canvas
    // is not held to either result.
    if (c.vector_only) {
      EXPECT_EQ(raster_count(run.pdf), 0) << c.name;
    }
    // qpdf exits with 0 when it finds neither errors nor warnings, so a damaged structure carried
    // over from the input would show here even if a viewer could still display the page.
    EXPECT_EQ(probe::run("qpdf --check " + probe::shell_quote(run.pdf) + " >/dev/null").status, 0) << c.name;
  }
}

TEST_F(VectorArt, ColorRecoloursEveryShapeButKeepsWhatIsUnfilled) {
  std::string icon = write("icon.svg", kIcon);
  run_result run = run_card(
      "<image id=\"icon\" x=\"0\" y=\"0\" width=\"100\" height=\"100\" color=\"#0000ff\"/>"
      "<image id=\"icon\" x=\"100\" y=\"100\" width=\"100\" height=\"100\" color=\"#ff0000\"/>"
      "<image id=\"icon\" x=\"100\" y=\"0\" width=\"100\" height=\"100\"/>",
      images(declare("icon", icon)));
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  // The 100-unit viewBox fills a 100-point box, so units are points with y turned over. The
  // square's centre (20, 20) is sampled at (20, 80), and the ring's centre (70, 70) at (70, 30).
  // The stroke covers radii 22 to 28, so y = 7, which is 23 below the centre, lies on it. The
  // other two icons are the same drawing moved by (100, 100) and (100, 0).
  probe::raster page = rendering(run.pdf);
  EXPECT_TRUE(probe::near(page.at_point(20, 80), probe::kBlue)) << page.at_point(20, 80);   // the square
  EXPECT_TRUE(probe::near(page.at_point(70, 30), probe::kWhite)) << page.at_point(70, 30);  // inside the ring
  EXPECT_TRUE(probe::near(page.at_point(70, 2 + 30 - 25), probe::kBlue, 40));               // the ring
  EXPECT_TRUE(probe::near(page.at_point(120, 180), probe::kRed)) << page.at_point(120, 180);  // in red
  EXPECT_TRUE(probe::near(page.at_point(120, 80), {0, 0, 0})) << page.at_point(120, 80);      // as drawn
  // Three colours of one file: three forms, one per colour.
  EXPECT_EQ(count_of(qdf(run.pdf), "/Subtype /Form"), 3);
}

TEST_F(VectorArt, ColorOnARasterImageIsAWarning) {
  run_result run =
      run_card("<image id=\"wide\" x=\"0\" y=\"0\" width=\"100\" height=\"50\" color=\"#0000ff\"/>",
               images(declare("wide", probe::fixture("shapes/wide.png"))));
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("Only SVG and PDF images take a colour; the image keeps its own [line 8]."),
            std::string::npos)
      << run.log;
  // The warning must not cost the image: it is still drawn, with its own red left half instead of
  // the requested blue.
  EXPECT_TRUE(probe::near(rendering(run.pdf).at_point(10, 25), probe::kRed));
}

// A 2:1 image in a 100 by 100 box at (50, 50), raster and vector alike.
TEST_F(VectorArt, CoverFillsTheBoxWithoutBarsAndIsClippedToIt) {
  std::string wide_svg = write("wide.svg", kWide);
  struct fit_case {
    const char *attributes;
    probe::rgb left, right;  // inside the box, near its left and right sides
  } cases[] = {
      {"fit=\"cover\"", probe::kRed, probe::kBlue},
      {"fit=\"cover\" focus-x=\"0\"", probe::kRed, probe::kRed},
      {"fit=\"cover\" focus-x=\"1\"", probe::kBlue, probe::kBlue},
  };
  for (const char *file : {"wide.png", "wide.svg"}) {
    std::string path = file == std::string("wide.png") ? probe::fixture("shapes/wide.png") : wide_svg;
    for (const fit_case &c : cases) {
      // To cover the 100-point square the 2:1 image is scaled to 200 by 100, and half its width is
      // cut off. By default the middle stays, from 50 to 150, so the box shows red on the left and
      // blue on the right. A focus-x of 0 keeps 0 to 100, all red, and 1 keeps 100 to 200, all
      // blue.
      run_result run = run_card("<image id=\"w\" x=\"50\" y=\"50\" width=\"100\" height=\"100\" " +
                                    std::string(c.attributes) + "/>",
                                images(declare("w", path)));
      ASSERT_EQ(run.status, 0) << run.log;
      EXPECT_EQ(run.log, "");
      probe::raster page = rendering(run.pdf);
      // The samples at y = 146 and 54 lie 4 points inside the box. Had the image been fitted
      // whole, it would be 50 points high, from 75 to 125, and both would fall on white bars.
      std::string what = std::string(file) + " " + c.attributes;
      // No bars: the top and bottom of the box are covered.
      EXPECT_TRUE(probe::near(page.at_point(60, 146), c.left, 10)) << what << page.at_point(60, 146);
      EXPECT_TRUE(probe::near(page.at_point(60, 54), c.left, 10)) << what;
      EXPECT_TRUE(probe::near(page.at_point(140, 54), c.right, 10)) << what;
      // Clipped at the box.
      EXPECT_TRUE(probe::near(page.at_point(40, 100), probe::kWhite)) << what;
      EXPECT_TRUE(probe::near(page.at_point(160, 100), probe::kWhite)) << what;
    }
  }
}

TEST_F(VectorArt, ContainAndFillAreTheOldFitMethods) {
  std::string wide = probe::fixture("shapes/wide.png");
  // Each entry holds the new attribute, a bar, and the older spelling it must match. Nothing
  // follows the bar for contain, so that case compares it with an image that has no fitting
  // attribute at all.
  for (const char *pair : {"fit=\"contain\"|", "fit=\"fill\"|entire=\"yes\""}) {
    std::string attributes(pair);
    std::string named = attributes.substr(0, attributes.find('|')),
                old = attributes.substr(attributes.find('|') + 1);
    std::string box = "x=\"0\" y=\"0\" width=\"100\" height=\"100\" ";
    run_result ours = run_card("<image id=\"w\" " + box + named + "/>", images(declare("w", wide)));
    run_result before = run_card("<image id=\"w\" " + box + old + "/>", images(declare("w", wide)));
    // Compares what the two cards contain rather than how they look, so a small change of position
    // or scale counts as a difference even where it would not show in a rendering.
    EXPECT_EQ(card_content(ours), card_content(before)) << named;
  }
}

TEST_F(VectorArt, GradientsAreShadingsWithTheirColoursInPlace) {
  struct gradient_case {
    const char *fill;
    int x[3], y[3];  // where the first, middle and last colours are sampled
    // Without an angle the gradient runs from top to bottom; with 90 it runs from left to right.
    // The radial one starts at the centre and reaches its last colour 100 points out, at the side
    // of the box, so x = 150 is halfway and expects a mid grey of 128.
    probe::rgb expected[3];
  } cases[] = {
      {"linear(#ff0000, #0000ff)", {100, 100, 100}, {198, 100, 2}, {{255, 0, 0}, {128, 0, 128}, {0, 0, 255}}},
      {"linear(#f00 0%, #00ff00 50%, #0000ff 100%, 90)",
       {2, 100, 198},
       {100, 100, 100},
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
      {"radial(#ffffff, #000000)",
       {100, 150, 200},
       {100, 100, 100},
       {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}}},
  };
  for (const gradient_case &c : cases) {
    run_result run = run_card("<box x=\"0\" y=\"0\" width=\"200\" height=\"200\" fill-color=\"" +
                              std::string(c.fill) + "\"/>");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.log, "") << c.fill;
    EXPECT_EQ(raster_count(run.pdf), 0) << c.fill;
    EXPECT_NE(qdf(run.pdf).find("/ShadingType"), std::string::npos) << c.fill;
    probe::raster page = rendering(run.pdf);
    for (int i = 0; i < 3; ++i) {
      // The page is 200 points wide, so a sample at 200 would fall outside it and is moved to 199.
      // Samples near the ends are not quite the pure colours: 2 points into 200 is 1 percent of
      // the way, about 3 of 255, or twice that with three stops. The tolerance of 12 leaves room
      // for this.
      int x = std::min(c.x[i], 199), y = std::min(c.y[i], 199);
      EXPECT_TRUE(probe::near(page.at_point(x, y), c.expected[i], 12))
          << c.fill << " at " << x << "," << y << ": " << page.at_point(x, y);
    }
  }
}

TEST_F(VectorArt, TheBandTakesAGradientAndOneThatCannotBePaintedIsSaidOnce) {
  // Two pages of one card each, the band reaching from 20 pt to 180 pt.
  auto run_band = [this](const std::string &band) {
    std::string deck = write("band.xml",
                             "<brunhaven:tavro-quenel>\n  <unit base=\"pt\"/>\n  <deck>\n"
                             "    <paper width=\"200\" height=\"200\" margin=\"40\"/>\n"
                             "    <cardsize width=\"120\" height=\"120\" space=\"0\"/>\n"
                             "    <hidden-ditch odd=\"" +
                                 band +
                                 "\"/>\n"
                                 "    <card></card>\n    <card></card>\n  </deck>\n</brunhaven:tavro-quenel>\n");
    run_result result;
    // Both calls write to the same PDF, so the first result has to be rendered and checked before
    // the lambda is called again.
    result.pdf = dir_.file("band.pdf");
    probe::command_result run = probe::run(probe::program_command(deck, result.pdf) + " >/dev/null");
    result.status = run.status;
    result.log = run.output;
    return result;
  };
  run_result run = run_band("linear(#ff0000, #0000ff)");
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(raster_count(run.pdf), 0);
  probe::raster page = rendering(run.pdf);
  // The outer samples lie 2 points inside the ends of the band. The middle one lies within the
  // card area, from 40 to 160, and shows the band because the cards are empty.
  EXPECT_TRUE(probe::near(page.at_point(100, 178), {255, 0, 0}, 30)) << page.at_point(100, 178);
  EXPECT_TRUE(probe::near(page.at_point(100, 100), {128, 0, 128}, 30)) << page.at_point(100, 100);
  EXPECT_TRUE(probe::near(page.at_point(100, 22), {0, 0, 255}, 30)) << page.at_point(100, 22);

  run_result bad = run_band("linear(#ff0000)");
  ASSERT_EQ(bad.status, 0) << bad.log;
  EXPECT_EQ(count_of(bad.log, "Invalid hidden-ditch colour 'linear(#ff0000)' [line 3]. No band drawn."), 1)
      << bad.log;
  EXPECT_TRUE(probe::near(rendering(bad.pdf).at_point(100, 100), probe::kWhite)) << bad.log;
}

TEST_F(VectorArt, GradientsFillEveryShapeAndAreOutlined) {
  // Both gradients use the same colour at each end, so the expected fill does not depend on where
  // a sample falls, and the test is about the shape alone.
  run_result run = run_card(
      "<circle x=\"50\" y=\"50\" radius=\"40\" fill-color=\"radial(#ff0000, #ff0000)\" "
      "line-color=\"#0000ff\" line-width=\"4\"/>"
      "<hexagon x=\"110\" y=\"110\" width=\"80\" fill-color=\"linear(#00ff00, #00ff00)\"/>");
  ASSERT_EQ(run.status, 0) << run.log;
  probe::raster page = rendering(run.pdf);
  EXPECT_TRUE(probe::near(page.at_point(50, 50), probe::kRed));
  EXPECT_TRUE(probe::near(page.at_point(50, 90), probe::kBlue, 60)) << page.at_point(50, 90);  // the outline
  // (12, 12) is about 54 points from the centre, while the outline ends at 42. White here shows
  // that the gradient is cut to the circle and does not fill the square around it.
  EXPECT_TRUE(probe::near(page.at_point(12, 12), probe::kWhite));  // the circle's box, outside it
  EXPECT_TRUE(probe::near(page.at_point(150, 156), {0, 255, 0}));
}

TEST_F(VectorArt, AGradientWhereAFlatColourIsNeededGivesItsFirstColour) {
  run_result run = run_card(
      "<line x1=\"0\" y1=\"100\" x2=\"200\" y2=\"100\" width=\"10\" color=\"linear(#0000ff, #ff0000)\"/>");
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.log.find("A gradient cannot be used for 'color'; its first colour is used [line 8]."),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(probe::near(rendering(run.pdf).at_point(100, 100), probe::kBlue));
  // With a single colour the gradient itself is invalid, so there is no first colour to fall back
  // on: the parameter is reported as an error instead of being replaced.
  run_result bad =
      run_card("<box x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill-color=\"linear(#0000ff)\"/>");
  EXPECT_NE(bad.log.find("Expression error ('fill-color' parameter) [line 8]."), std::string::npos)
      << bad.log;
}

TEST_F(VectorArt, LowResolutionIsReportedOncePerImageAndSizeWhenAsked) {
  std::string wide = probe::fixture("shapes/wide.png");
  std::string svg = write("wide.svg", kWide);
  // wide.png is 4 pixels across: 4 / (144 pt / 72) = 2 dpi in a 144 pt box.
  std::string elements =
      "<image id=\"w\" x=\"0\" y=\"0\" width=\"144\" height=\"72\"/>"
      "<image id=\"v\" x=\"0\" y=\"100\" width=\"144\" height=\"72\"/>";
  std::string resources = images(declare("w", wide) + declare("v", svg));
  // This run must come first. The commands further down open deck1.xml as the deck without a
  // minimum and deck2.xml as the one with min-dpi 300, and those names follow the order of the
  // runs.
  run_result quiet = run_cards({elements, elements}, resources);
  EXPECT_EQ(quiet.log, "") << "no check unless asked";
  run_result asked = run_cards({elements, elements}, "<images min-dpi=\"300\">" + declare("w", wide) +
                                                         declare("v", svg) + "</images>");
  std::string message = "Image '" + wide + "' prints at 2 dpi (card 1 of deck 1) [line 8].";
  EXPECT_NE(asked.log.find(message), std::string::npos) << asked.log;
  // The raster image appears on two cards at the same size and is reported for the first alone.
  // The SVG drawn beside it has no pixels to count and must not add a message.
  EXPECT_EQ(count_of(asked.log, "prints at"), 1) << asked.log;
  // deck2.xml asks for 300 dpi itself, so an empty log shows that the option takes precedence over
  // the deck and that 0 turns the check off.
  probe::command_result off = probe::run(
      probe::program_command(dir_.file("deck2.xml"), dir_.file("off.pdf")) + " --min-dpi 0 >/dev/null");
  EXPECT_EQ(off.output, "");
  probe::command_result low = probe::run(
      probe::program_command(dir_.file("deck1.xml"), dir_.file("low.pdf")) + " --min-dpi 1 >/dev/null");
  EXPECT_EQ(low.output, "") << "2 dpi passes a minimum of 1";
  // deck1.xml sets no minimum, so here the option alone turns the check on. The image prints at 2
  // dpi, which passes a minimum of 1 but falls short of 3.
  probe::command_result high = probe::run(
      probe::program_command(dir_.file("deck1.xml"), dir_.file("high.pdf")) + " --min-dpi 3 >/dev/null");
  EXPECT_NE(high.output.find(message), std::string::npos) << high.output;
}

}  // namespace
