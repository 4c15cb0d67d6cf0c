// Lines, curves, polygons, circles, ellipses, boxes, grids and hexagons drawn on a card,
// checked in the page content read back by qpdf and in pixels rendered by
// pdftoppm.
#include <string>

#include "shapes_support.h"

namespace shapes_test {
namespace {

using ShapesDrawing = ShapesRun;

std::string line_tag(int line) {
  return "[line " + std::to_string(line) + "].";
}

// An element whose required attributes are incomplete: its message, at its
// level and under its drawer's name, and no PDF output at all.
struct declaration_case {
  const char *element;
  // The level is part of the text searched for, so a drawer that changes from [WARN] to [ERR]
  // breaks its row. Lines, beziers, circles and ellipses report at ERR; polygons, boxes, grids and
  // hexagons at WARN.
  const char *expected;  // "[LEVEL] function: message" without the line tag
};

// Each row leaves out either its paint or one geometry attribute. The first line has its four
// coordinates but no color, the bezier lacks cp-y2, the second ellipse lacks ry. A round-box is
// reported under tq_put_box, the name a plain box has too.
const declaration_case kIncompleteDeclarations[] = {
    {R"(<line x1="1" y1="2" x2="3" y2="4"/>)", "[ERR] tq_put_line: Empty line declaration"},
    {R"(<bezier x1="1" y1="2" x2="3" y2="4" cp-x1="1" cp-y1="1" cp-x2="1" color="#ff0000"/>)",
     "[ERR] tq_put_bezier: Empty line declaration"},
    {R"(<polygon x="1" y="2"><line x="5" y="5"/></polygon>)",
     "[WARN] tq_put_polygon: Empty polygon declaration"},
    {R"(<polygon y="2" fill-color="#ff0000"/>)", "[WARN] tq_put_polygon: Empty polygon declaration"},
    {R"(<circle x="50" y="50" radius="10"/>)", "[ERR] tq_put_circle: Empty circle declaration"},
    {R"(<ellipse x="50" y="50" rx="10" ry="5"/>)", "[ERR] tq_put_ellipse: Empty ellipse declaration"},
    {R"(<ellipse x="50" y="50" rx="10" fill-color="#ff0000"/>)",
     "[ERR] tq_put_ellipse: Empty ellipse declaration"},
    {R"(<box x="1" y="2" width="3" height="4"/>)", "[WARN] tq_put_box: Empty box declaration"},
    {R"(<round-box x="1" y="2" width="3" radius="1" fill-color="#ff0000"/>)",
     "[WARN] tq_put_box: Empty box declaration"},
    {R"(<grid x="0" y="0" cell-width="1" cell-height="1" nbr-width="2" line-color="#000000"/>)",
     "[WARN] tq_put_grid: Empty grid declaration"},
    {R"(<hexagon x="0" y="0" line-color="#000000"/>)", "[WARN] tq_put_hexagon: Empty hexagon declaration"},
};

// Runs one card per row, so that a message or a drawing can come from that row's element alone.
TEST_F(ShapesDrawing, IncompleteDeclarationIsReportedAndDrawsNothing) {
  for (const declaration_case &c : kIncompleteDeclarations) {
    SCOPED_TRACE(c.element);
    run_result run = run_card(c.element);
    // Even a message at level ERR leaves the exit status at 0: an incomplete element costs its own
    // drawing, not the run.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find(std::string(c.expected) + " " + line_tag(kFirstElementLine)), std::string::npos)
        << run.log;
    EXPECT_TRUE(draws_nothing(run));
  }
}

// A geometry attribute that fails: its message only (the first failure
// ends the evaluation) and no PDF output at all.
struct geometry_case {
  // The whole XML of the element, handed to run_card as it stands.
  const char *element;
  const char *attribute;  // the one reported
};

// 400 digits: read as a number, it is infinite.
const std::string kHuge(400, '9');

// Rows with two bad attributes fix the order of evaluation: the first line has a bad x1 and a bad
// y2 and must name x1, and the ellipse with a bad y and ry must name y. The others show what
// counts as a failure: a product such as 2*3, a colour where a length belongs, an unknown name, a
// negative radius, and a unit on a count (nbr-width="10mm").
const geometry_case kBadGeometry[] = {
    {R"(<line x1="2*3" y1="2" x2="3" y2="bad(" color="#ff0000"/>)", "x1"},
    {R"(<line x1="1" y1="2" x2="3" y2="#00ff00" color="#ff0000"/>)", "y2"},
    {R"(<bezier x1="1" y1="2" x2="3" y2="4" cp-x1="1" cp-y1="1" cp-x2="1" cp-y2="2*3" color="#ff0000"/>)",
     "cp-y2"},
    {R"(<polygon x="1" y="unknown_variable_" fill-color="#ff0000"/>)", "y"},
    {R"(<circle x="50" y="50" radius="2*3" fill-color="#ff0000"/>)", "radius"},
    {R"(<circle x="50" y="50" radius="-5" fill-color="#ff0000"/>)", "radius"},
    {R"(<ellipse x="50" y="50" rx="10" ry="2*3" fill-color="#ff0000"/>)", "ry"},
    {R"(<ellipse x="50" y="unknown_variable_" rx="10" ry="bad(" fill-color="#ff0000"/>)", "y"},
    {R"(<ellipse x="50" y="50" rx="-5" ry="5" line-color="#ff0000"/>)", "rx"},
    {R"(<ellipse x="50" y="50" rx="5" ry="-1mm" line-color="#ff0000"/>)", "ry"},
    {R"(<box x="1" y="2" width="3" height="4*5" fill-color="#ff0000"/>)", "height"},
    {R"(<grid x="0" y="0" cell-width="1" cell-height="2*3" nbr-width="2" nbr-height="2" line-color="#000000"/>)",
     "cell-height"},
    {R"(<grid x="0" y="0" cell-width="1" cell-height="1" nbr-width="10mm" nbr-height="2" line-color="#000000"/>)",
     "nbr-width"},
    {R"(<hexagon x="0" y="-bad" width="20" line-color="#000000"/>)", "y"},
};

TEST_F(ShapesDrawing, FailingGeometryIsReportedAndDrawsNothing) {
  for (const geometry_case &c : kBadGeometry) {
    SCOPED_TRACE(c.element);
    run_result run = run_card(c.element);
    EXPECT_EQ(run.status, 0);
    // The attribute's name stands between quotes in the message, so a search for 'y' does not
    // match 'cp-y2' or 'ry'.
    EXPECT_NE(run.log.find("Expression error ('" + std::string(c.attribute) + "' parameter) " +
                           line_tag(kFirstElementLine)),
              std::string::npos)
        << run.log;
    // Searches again from one character past the first hit; a second hit means that evaluation
    // went on after the failure. With no hit at all, npos + 1 wraps to 0 and this check passes, so
    // the check above is the one that catches a missing message.
    EXPECT_EQ(run.log.find("Expression error", run.log.find("Expression error") + 1), std::string::npos)
        << "only the first failure is reported: " << run.log;
    EXPECT_TRUE(draws_nothing(run));
  }
}

// A value can be well formed and still be unusable: the digits parse, but the result has no finite
// size. The test tries it once as a coordinate and once as a count, since a count also decides how
// many lines a grid draws.
TEST_F(ShapesDrawing, InfiniteNumbersAreRefusedAsExpressionErrors) {
  // The raw strings are cut inside the attribute's quotes: the first ends with the opening quote,
  // the next starts with the closing one, and kHuge becomes the value between them.
  const std::string elements[] = {
      R"(<line x1=")" + kHuge + R"(" y1="2" x2="3" y2="4" color="#ff0000"/>)",
      R"(<grid x="0" y="0" cell-width="1" cell-height="1" nbr-width="2" nbr-height=")" + kHuge +
          R"(" line-color="#000000"/>)",
  };
  // Paired with elements by index. The loop's bound of 2 is written by hand, so a new case needs a
  // new entry in both arrays and a higher bound.
  const char *attributes[] = {"x1", "nbr-height"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(elements[i]);
    run_result run = run_card(elements[i]);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.log.find(std::string("Expression error ('") + attributes[i] + "' parameter)"),
              std::string::npos)
        << run.log;
    EXPECT_TRUE(draws_nothing(run));
  }
}

// An element and the operators it must add to the page, in this order.
struct content_case {
  // Shown by SCOPED_TRACE when a row fails; nothing is compared with it.
  const char *name;
  const char *element;
  // Matched as one unbroken piece, newlines included, so an operator put in between or two swapped
  // ones fail the row. A piece that runs from q to Q also fixes that the graphics state is saved
  // before the drawing and restored after it.
  const char *expected;
};

// Numbers are in points, so 1in becomes 72. A rotation of 90 writes the matrix 0 1 -1 0, which
// sends (x, y) to (-y, x). The path is then given in turned coordinates: the pivot (10, 10) is
// written 10 -10 and lands on (10, 10) again, while the corner (20, 10), written 20 -10, lands on
// (10, 20). Curves place their control points at 0.55228 of the radius, 5.5228 for 10. A hexagon
// 20 wide has sides of 20/√3 = 11.547, hence the heights 5.7735, 17.3205 and 23.094.
const content_case kShapes[] = {
    {"line", R"(<line x1="10" y1="20" x2="30" y2="40" color="#ff0000" width="2"/>)",
     "q\n1 0 0 RG\n2 w\n10 20 m\n30 40 l\nS\nQ\n"},
    {"line in inches", R"(<line x1="1in" y1="20" x2="30" y2="40" color="#ff0000"/>)",
     "72 20 m\n30 40 l\nS\n"},
    {"bezier",
     R"(<bezier x1="0" y1="0" x2="10" y2="10" cp-x1="1" cp-y1="2" cp-x2="3" cp-y2="4" color="#00ff00"/>)",
     "q\n0 1 0 RG\n0 0 m\n1 2 3 4 10 10 c\nS\nQ\n"},
    {"polygon filled",
     R"(<polygon x="10" y="10" fill-color="#0000ff"><line x="20" y="10"/><line x="20" y="20"/></polygon>)",
     "q\n0 0 1 rg\n10 10 m\n20 10 l\n20 20 l\nh\nf\nQ\n"},
    {"polygon stroked", R"(<polygon x="10" y="10" line-color="#0000ff"><line x="20" y="10"/></polygon>)",
     "q\n0 0 1 RG\n10 10 m\n20 10 l\nh\nS\nQ\n"},
    {"polygon filled and stroked",
     R"(<polygon x="10" y="10" fill-color="#0000ff" line-color="#ff0000"><line x="20" y="10"/></polygon>)",
     "q\n0 0 1 rg\n1 0 0 RG\n10 10 m\n20 10 l\nh\nB\nQ\n"},
    {"polygon children",
     R"(<polygon x="10" y="10" fill-color="#0000ff"><LINE x="20" y="10"/><!-- c --><box x="1"/><Bezier x="10" y="20" cp-x1="1" cp-y1="2" cp-x2="3" cp-y2="4"/></polygon>)",
     "10 10 m\n20 10 l\n1 2 3 4 10 20 c\nh\nf\n"},
    {"polygon without children", R"(<polygon x="10" y="10" fill-color="#0000ff"/>)", "10 10 m\nh\nf\n"},
    {"polygon rotated about its start point",
     R"(<polygon x="10" y="10" fill-color="#0000ff" rotation="90"><line x="20" y="10"/><bezier x="20" y="20" cp-x1="10" cp-y1="20" cp-x2="30" cp-y2="10"/></polygon>)",
     "0 1 -1 0 0 0 cm\n10 -10 m\n20 -10 l\n10 0 30 -10 20 0 c\nh\nf\n"},
    // A circle takes no rotation: the whole path, from the state's opening to
    // its closing, holds no turn ("cm") and stays at (50, 50).
    {"circle, rotation ignored", R"(<circle x="50" y="50" radius="10" line-color="#000000" rotation="90"/>)",
     "q\n0 0 0 RG\n60 50 m\n60 55.5228 55.5228 60 50 60 c\n44.4772 60 40 55.5228 40 50 c\n"
     "40 44.4772 44.4772 40 50 40 c\n55.5228 40 60 44.4772 60 50 c\nh\nS\nQ\n"},
    {"ellipse", R"(<ellipse x="50" y="50" rx="20" ry="10" fill-color="#0000ff"/>)",
     "q\n0 0 1 rg\n70 50 m\n70 55.5228 61.0457 60 50 60 c\n38.9543 60 30 55.5228 30 50 c\n"
     "30 44.4772 38.9543 40 50 40 c\n61.0457 40 70 44.4772 70 50 c\nh\nf\nQ\n"},
    {"ellipse rotated about its centre",
     R"(<ellipse x="50" y="50" rx="20" ry="10" line-color="#000000" rotation="90"/>)",
     "0 1 -1 0 0 0 cm\n70 -50 m\n70 -44.4772 61.0457 -40 50 -40 c\n"},
    {"ellipse style order",
     R"(<ellipse x="10" y="10" rx="4" ry="2" fill-color="#ff0000" line-color="#00ff00" line-width="2" dash1="3" dash2="1" rotation="90"/>)",
     "1 0 0 rg\n0 1 0 RG\n2 w\n0 1 -1 0 0 0 cm\n[3 1] 0 d\n14 -10 m\n"},
    {"ellipse opacity then blend mode",
     R"(<ellipse x="10" y="10" rx="4" ry="2" fill-color="#000000" blendmode="Multiply" opacity="0.5"/>)",
     "q\n/GS0 gs\n/GS1 gs\n0 0 0 rg\n"},
    {"box", R"(<box x="10" y="10" width="40" height="20" fill-color="#ff0000"/>)",
     "q\n1 0 0 rg\n10 10 40 20 re\nf\nQ\n"},
    {"round-box without radius", R"(<round-box x="10" y="10" width="40" height="20" line-color="#ff0000"/>)",
     "10 10 40 20 re\nS\n"},
    {"box with radius", R"(<box x="10" y="10" width="40" height="20" radius="5" fill-color="#ff0000"/>)",
     "10 15 m\n10 12.2386 12.2386 10 15 10 c\n45 10 l\n47.7614 10 50 12.2386 50 15 c\n50 25 l\n"
     "50 27.7614 47.7614 30 45 30 c\n15 30 l\n12.2386 30 10 27.7614 10 25 c\nh\nf\n"},
    {"box with a radius wider than half of it",
     R"(<box x="0" y="0" width="10" height="10" radius="8" fill-color="#ff0000"/>)", "0 8 m\n"},
    {"box rotated about its corner",
     R"(<box x="10" y="10" width="40" height="20" fill-color="#ff0000" rotation="90"/>)",
     "0 1 -1 0 0 0 cm\n10 -10 40 20 re\nf\n"},
    {"grid 3 by 2",
     R"(<grid x="0" y="0" cell-width="10" cell-height="10" nbr-width="3" nbr-height="2" line-color="#000000"/>)",
     "0 0 30 20 re\n10 0 m\n10 20 l\n20 0 m\n20 20 l\n0 10 m\n30 10 l\nS\n"},
    {"grid 2.5 by 1",
     R"(<grid x="0" y="0" cell-width="10" cell-height="10" nbr-width="2.5" nbr-height="1" line-color="#000000"/>)",
     "0 0 25 10 re\n10 0 m\n10 10 l\n20 0 m\n20 10 l\nS\n"},
    {"grid with an empty width count",
     R"(<grid x="0" y="0" cell-width="10" cell-height="10" nbr-width="" nbr-height="2" line-color="#000000"/>)",
     "0 0 0 20 re\n0 10 m\n0 10 l\nS\n"},
    {"grid rotated",
     R"(<grid x="10" y="0" cell-width="10" cell-height="10" nbr-width="1" nbr-height="1" fill-color="#000000" rotation="90"/>)",
     "0 1 -1 0 0 0 cm\n0 -10 10 10 re\nf\n"},
    {"hexagon 20 wide", R"(<hexagon x="0" y="0" width="20" line-color="#000000"/>)",
     "10 0 m\n0 5.7735 l\n0 17.3205 l\n10 23.094 l\n20 17.3205 l\n20 5.7735 l\nh\nS\n"},
    {"hexagon rotated", R"(<hexagon x="10" y="0" width="20" line-color="#000000" rotation="90"/>)",
     "0 1 -1 0 0 0 cm\n10 -10 m\n0 -4.2265 l\n"},
    {"dash with both lengths", R"(<line x1="0" y1="0" x2="9" y2="9" color="#000000" dash1="3" dash2="1"/>)",
     "[3 1] 0 d\n0 0 m\n"},
    {"box style order",
     R"(<box x="10" y="10" width="4" height="2" fill-color="#ff0000" line-color="#00ff00" line-width="2" dash1="3" dash2="1" rotation="90"/>)",
     "1 0 0 rg\n0 1 0 RG\n2 w\n0 1 -1 0 0 0 cm\n[3 1] 0 d\n10 -10 4 2 re\nB\n"},
    {"polygon style order",
     R"(<polygon x="10" y="10" fill-color="#ff0000" line-color="#00ff00" line-width="2" dash1="3" dash2="1" rotation="90"/>)",
     "1 0 0 rg\n0 1 0 RG\n2 w\n[3 1] 0 d\n0 1 -1 0 0 0 cm\n10 -10 m\nh\nB\n"},
    {"opacity then blend mode",
     R"(<line x1="0" y1="0" x2="9" y2="9" color="#000000" blendmode="Multiply" opacity="0.5"/>)",
     "q\n/GS0 gs\n/GS1 gs\n0 0 0 RG\n"},
};

// The style rows hold an order that differs between drawers: boxes and ellipses write the turn
// (cm) before the dash (d), polygons the dash before the turn. Opacity comes before the blend mode
// even where the attributes stand the other way round. Merging the drawers' style code would show
// up here.
TEST_F(ShapesDrawing, ShapesAddTheirPathAtTheirPlace) {
  for (const content_case &c : kShapes) {
    SCOPED_TRACE(c.name);
    run_result run = run_card(c.element);
    EXPECT_EQ(run.status, 0) << run.log;
    std::string content = card_content(run);
    // A search and not a comparison of the whole page, so a row can state just the part it is
    // about, such as the first point of a box whose radius is too wide.
    EXPECT_NE(content.find(c.expected), std::string::npos) << content;
  }
}

// Style attributes that fail: reported, left out, and the element still
// drawn. A dash needs both lengths: one alone is left out without a message.
struct style_case {
  const char *element;
  const char *attribute;  // named in the message, or null: nothing logged
  // Proves that the element survived its bad attribute. It also shows what takes the attribute's
  // place: a round-box whose radius fails is drawn with re, as a plain rectangle.
  const char *expected;   // the drawn path
  // Starts with the space after the last operand and ends with the newline, so that it matches a
  // whole operator. Case counts: " rg\n" is the fill colour and does not match the stroke's "
  // RG\n".
  const char *absent;     // the operator that must not be written
};

// A colour that fails is not the same as a colour left out. A line with no color draws nothing,
// but with color="10mm" it is still stroked, without an RG of its own. In the same way the box
// with fill-color="#zz" still ends in B, filled and stroked, though no rg was written.
const style_case kBadStyles[] = {
    {R"(<line x1="0" y1="0" x2="9" y2="9" color="10mm"/>)", "color", "0 0 m\n9 9 l\nS\n", " RG\n"},
    {R"(<line x1="0" y1="0" x2="9" y2="9" color="#000000" width="-1"/>)", "width", "0 0 m\n9 9 l\nS\n",
     " w\n"},
    {R"(<box x="1" y="1" width="2" height="2" fill-color="#zz" line-color="#000000"/>)", "fill-color",
     "1 1 2 2 re\nB\n", " rg\n"},
    {R"(<box x="1" y="1" width="2" height="2" fill-color="#ff0000" line-width="2*3"/>)", "line-width",
     "1 1 2 2 re\nf\n", " w\n"},
    {R"(<box x="1" y="1" width="2" height="2" fill-color="#ff0000" rotation="90mm"/>)", "rotation",
     "1 1 2 2 re\nf\n", " cm\n"},
    {R"(<round-box x="1" y="1" width="2" height="2" fill-color="#ff0000" radius="2*3"/>)", "radius",
     "1 1 2 2 re\nf\n", " c\n"},
    {R"(<hexagon x="0" y="0" width="20" line-color="#000000" dash1="3" dash2="x+"/>)", "dash2", "10 0 m\n",
     " d\n"},
    {R"(<line x1="0" y1="0" x2="9" y2="9" color="#000000" dash1="3"/>)", nullptr, "0 0 m\n9 9 l\nS\n",
     " d\n"},
};

TEST_F(ShapesDrawing, FailingStyleIsReportedAndLeftOut) {
  for (const style_case &c : kBadStyles) {
    SCOPED_TRACE(c.element);
    run_result run = run_card(c.element);
    if (c.attribute) {
      EXPECT_NE(run.log.find("Expression error ('" + std::string(c.attribute) + "' parameter) " +
                             line_tag(kFirstElementLine)),
                std::string::npos)
          << run.log;
    } else {
      // The whole log must be empty, which is stricter than looking for one missing message.
      EXPECT_EQ(run.log, "");
    }
    std::string content = card_content(run);
    EXPECT_NE(content.find(c.expected), std::string::npos) << content;
    // Looks through the whole content of the page, so this holds only while nothing else on the
    // card writes that operator.
    EXPECT_EQ(content.find(c.absent), std::string::npos) << content;
  }
}

// The children stand on lines of their own, below the polygon's opening tag, yet the messages must
// carry the line of that tag. A tag taken from the child itself would be one or more lines too
// high and fail.
TEST_F(ShapesDrawing, BadPolygonChildIsSkippedWithThePolygonsLine) {
  run_result run = run_card(
      "<polygon x=\"10\" y=\"10\" fill-color=\"#0000ff\">\n"
      "<line x=\"20\"/>\n"
      "<bezier x=\"2*3\" y=\"1\" cp-x1=\"1\" cp-y1=\"1\" cp-x2=\"1\" cp-y2=\"\"/>\n"
      "<bezier x=\"1\" y=\"1\" cp-x1=\"1\" cp-y1=\"1\" cp-x2=\"1mm*\" cp-y2=\"1\"/>\n"
      "<line x=\"30\" y=\"30\"/>\n"
      "</polygon>");
  std::string tag = " " + line_tag(kFirstElementLine);
  // An attribute that is absent, here the y of the first line, is reported in the same words as
  // one that cannot be evaluated.
  EXPECT_NE(run.log.find("[WARN] tq_put_polygon: Bad line parameter ('y')" + tag), std::string::npos)
      << run.log;
  EXPECT_NE(run.log.find("Bad line parameter ('x')" + tag), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("Bad line parameter ('cp-y2')"), std::string::npos)
      << "an empty text is the length 0: " << run.log;
  EXPECT_NE(run.log.find("Bad line parameter ('cp-x2')" + tag), std::string::npos) << run.log;
  std::string content = card_content(run);
  // Of the four children the last one alone is left, so the path goes from the start point (10,
  // 10) straight to (30, 30). A bad child neither ends the polygon nor leaves a point behind.
  EXPECT_NE(content.find("10 10 m\n30 30 l\nh\nf\n"), std::string::npos) << content;
}

// Lines closer together than 0.01 pt cannot be told apart: the grid keeps
// every tenth of them, across its whole outline, and says so.
TEST_F(ShapesDrawing, AbsurdGridIsReducedWithAWarning) {
  run_result run = run_card(
      R"(<grid x="0" y="0" cell-width="0.001" cell-height="10" nbr-width="1000" nbr-height="1" line-color="#000000"/>)");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("[WARN] tq_put_grid: Grid reduced to 99 lines " + line_tag(kFirstElementLine)),
            std::string::npos)
      << run.log;
  std::string content = card_content(run);
  // The outline keeps its full width of 1, and as it is written with re, it adds no m to the count
  // below.
  EXPECT_NE(content.find("0 0 1 10 re\n"), std::string::npos);
  size_t moves = 0;
  // Each inner line opens with one m, so counting these operators counts the lines. The search
  // resumes at + 1 to get past the hit just found.
  for (size_t at = content.find(" m\n"); at != std::string::npos; at = content.find(" m\n", at + 1)) ++moves;
  EXPECT_EQ(moves, 99u);
  // The 99th line kept is edge number 990, and 990 times 0.001 is 0.99.
  EXPECT_NE(content.find("0.99 0 m\n"), std::string::npos) << "the last line kept is on the last cell edge";
}

TEST_F(ShapesDrawing, OpacityIsQuotedAsOneValue) {
  // Were the text put into the option list as it stands, it would add a
  // blend mode; as one value it is no opacity, and is left out.
  run_result run = run_card(
      R"(<box x="0" y="0" width="9" height="9" fill-color="#ff0000" opacity="1 blendmode Multiply"/>)");
  EXPECT_EQ(run.status, 0) << run.log;
  // The line is written out here and not taken from kFirstElementLine, so both have to change
  // together if the element moves within the card.
  EXPECT_NE(run.log.find("Expression error ('opacity' parameter) [line 8]."), std::string::npos) << run.log;
  // With --qdf and object streams disabled, qpdf writes the dictionaries as plain text, so that a
  // key can be found by a simple search.
  std::string objects =
      probe::run("qpdf --qdf --object-streams=disable " + probe::shell_quote(run.pdf) + " -").output;
  // /BM is the key of a blend mode in a graphics state dictionary.
  EXPECT_EQ(objects.find("/BM"), std::string::npos);
  // Stronger than the check before it: with the opacity left out as well, the page needs no
  // graphics state dictionary at all.
  EXPECT_EQ(objects.find("/ExtGState"), std::string::npos);
}

// Pixels, rendered by an independent reader.
TEST_F(ShapesDrawing, RenderedShapesLieWhereTheyAreDeclared) {
  // The four shapes lie apart from each other, so each sample below speaks for one shape.
  // Coordinates start at the lower left, with y pointing up.
  run_result run = run_card(
      R"(<circle x="50" y="50" radius="10" fill-color="#0000ff"/>)"
      R"(<box x="100" y="100" width="50" height="20" fill-color="#ff0000" rotation="90"/>)"
      R"(<polygon x="150" y="10" fill-color="#ff0000" rotation="90"><line x="190" y="10"/><line x="190" y="20"/></polygon>)"
      R"(<line x1="10" y1="150" x2="60" y2="150" color="#0000ff" width="4"/>)");
  probe::raster page = rendering(run.pdf);
  // Stops the test here, because pixel checks mean nothing without a rendered page.
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(near(page.at_point(50, 50), probe::kBlue)) << page.at_point(50, 50);
  EXPECT_TRUE(near(page.at_point(50, 57), probe::kBlue)) << page.at_point(50, 57);
  EXPECT_TRUE(near(page.at_point(50, 62), probe::kWhite)) << page.at_point(50, 62);
  // 8 across and 8 up is 11.3 from the centre, outside the radius of 10 but inside the square
  // around the circle. A square drawn in its place would fail here.
  EXPECT_TRUE(near(page.at_point(58, 58), probe::kWhite)) << page.at_point(58, 58);
  // Turned counter-clockwise about its lower-left corner: x 80..100, y 100..150.
  EXPECT_TRUE(near(page.at_point(90, 140), probe::kRed)) << page.at_point(90, 140);
  // This point lies inside the box as declared, x 100..150 and y 100..120, so it is white only if
  // the box was really turned.
  EXPECT_TRUE(near(page.at_point(120, 110), probe::kWhite)) << page.at_point(120, 110);
  // The triangle (150,10) (190,10) (190,20) turned about (150,10): it now
  // points up, with its corners at (150,10) (150,50) (140,50).
  EXPECT_TRUE(near(page.at_point(147, 45), probe::kRed)) << page.at_point(147, 45);
  // Before the turn the triangle covers y 10..15 at x = 170, so this sample would be red if the
  // rotation were lost.
  EXPECT_TRUE(near(page.at_point(170, 12), probe::kWhite)) << page.at_point(170, 12);
  EXPECT_TRUE(near(page.at_point(30, 150), probe::kBlue)) << page.at_point(30, 150);
  // A width of 4 centred on y = 150 covers 148..152, so 155 is clear of it.
  EXPECT_TRUE(near(page.at_point(30, 155), probe::kWhite)) << page.at_point(30, 155);
}

// An ellipse covers the points inside its radii and no others; turned, it
// turns about its centre.
TEST_F(ShapesDrawing, RenderedEllipseCoversItsInsideOnly) {
  // The same radii are used twice, lying and turned, so that mixing up rx and ry or losing the
  // rotation changes the colour of some sample.
  run_result run =
      run_card(R"(<ellipse x="60" y="150" rx="40" ry="10" fill-color="#ff0000"/>)"
               R"(<ellipse x="150" y="60" rx="40" ry="10" fill-color="#0000ff" rotation="90"/>)");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(run.log, "");
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  // Samples on the axes stay at least 3 pt from the edge, away from its blended pixels. The corner
  // samples follow from the ellipse's equation: (95, 158) is 35 and 8 from the centre, and
  // (35/40)² + (8/10)² is about 1.41, more than 1 and so outside.
  struct {
    int x, y;
    probe::rgb colour;
  } points[] = {
      // Across 40 to each side, 10 up and down.
      {60, 150, probe::kRed},
      {96, 150, probe::kRed},
      {24, 150, probe::kRed},
      {60, 157, probe::kRed},
      {60, 143, probe::kRed},
      {104, 150, probe::kWhite},
      {60, 163, probe::kWhite},
      {95, 158, probe::kWhite},  // inside the bounding box, outside the ellipse
      {25, 142, probe::kWhite},
      // Turned a quarter: 10 to each side, 40 up and down.
      {150, 60, probe::kBlue},
      {150, 96, probe::kBlue},
      {150, 24, probe::kBlue},
      {157, 60, probe::kBlue},
      {165, 60, probe::kWhite},
      {150, 104, probe::kWhite},
      {158, 95, probe::kWhite},
  };
  for (const auto &p : points)
    EXPECT_TRUE(near(page.at_point(p.x, p.y), p.colour))
        << p.x << ", " << p.y << ": " << page.at_point(p.x, p.y);
}

TEST_F(ShapesDrawing, OpacityAndBlendModeMixColours) {
  // The yellow box has to come before the cyan one: Multiply mixes a shape with what is already on
  // the page. Without the blend mode the second box would simply cover the first and the sample
  // would be cyan.
  run_result run =
      run_card(R"(<box x="0" y="0" width="50" height="50" fill-color="#ff0000" opacity="0.3"/>)"
               R"(<box x="100" y="0" width="50" height="50" fill-color="#ffff00"/>)"
               R"(<box x="100" y="0" width="50" height="50" fill-color="#00ffff" blendmode="Multiply"/>)");
  // The expected pink is 255 - 0.3 * 255 = 178.5 for green and blue, while red stays at 255. The
  // fourth argument of near leaves room for rounding.
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  // 30 % red over white.
  EXPECT_TRUE(near(page.at_point(25, 25), {255, 178, 178}, 4)) << page.at_point(25, 25);
  // Yellow times cyan is green.
  EXPECT_TRUE(near(page.at_point(125, 25), {0, 255, 0})) << page.at_point(125, 25);
}

// The first box sets an opacity and a turn, the second sets neither. A leaked opacity would make
// the sample pink, and a leaked turn of 45 degrees would move the second box away from it. The
// second box's own bad line-color must not disturb its fill either.
TEST_F(ShapesDrawing, StylesDoNotLeakToTheNextElement) {
  run_result run =
      run_card(R"(<box x="0" y="0" width="50" height="50" fill-color="#0000ff" opacity="0.3" rotation="45"/>)"
               R"(<box x="100" y="100" width="50" height="50" fill-color="#ff0000" line-color="#zz"/>)");
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  EXPECT_TRUE(near(page.at_point(125, 125), probe::kRed)) << page.at_point(125, 125);
}

}  // namespace
}  // namespace shapes_test
