// Paths, colours and graphics states, checked by rendering with pdftoppm and
// by reading the decompressed content with qpdf.
#include <gtest/gtest.h>

#include "pdf_tool_support.h"

using namespace pdf_test;
using namespace probe;

namespace {

// The file rewritten by qpdf with uncompressed streams, as text.
std::string uncompressed(const temp_dir &dir, const std::string &pdf) {
  std::string qdf = dir.file("qdf.pdf");
  // Disabling object streams matters as much as unpacking: dictionaries kept inside such a stream
  // would not appear as separate objects in the text.
  run("qpdf --qdf --object-streams=disable " + shell_quote(pdf) + " " + shell_quote(qdf));
  return read_file(qdf);
}

std::size_t count_of(const std::string &text, const std::string &part) {
  std::size_t count = 0;
  // Moves on by one character, not by the length of `part`, so overlapping matches count too: "aa"
  // is found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

void expect_color(const rgb &got, const rgb &want, int tolerance = 3) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}

}  // namespace

TEST(PdfGraphics, HalfOpacityBlendsTheFillColour) {
  temp_dir dir;
  std::string path = dir.file("opacity.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    PDF_setcolor(p, "fill", "rgb", 0, 0, 1, 0);
    PDF_rect(p, 0, 0, 100, 100);
    PDF_fill(p);
    PDF_save(p);
    // The opacity is set inside the save, so the restore below must bring back full opacity along
    // with the old colour.
    PDF_set_gstate(p, PDF_create_gstate(p, "opacityfill {0.5} opacitystroke {0.5}"));
    PDF_setcolor(p, "fill", "rgb", 1, 0, 0, 0);
    PDF_rect(p, 0, 0, 50, 100);
    PDF_fill(p);
    PDF_restore(p);
    PDF_setcolor(p, "fill", "rgb", 0, 1, 0, 0);  // after the restore: opaque again
    PDF_rect(p, 50, 0, 50, 50);
    PDF_fill(p);
  });
  raster page = render_page(path, dir.file("opacity"));
  ASSERT_TRUE(page.ok());
  // Half red over full blue gives 127.5 in both channels, so either rounding is accepted. The
  // other two points lie outside the red area, on plain blue and on the green square.
  expect_color(page.at_point(25, 50), {128, 0, 127}, 2);
  expect_color(page.at_point(75, 75), {0, 0, 255});
  expect_color(page.at_point(75, 25), {0, 255, 0});
}

TEST(PdfGraphics, ArcsTurnCounterClockwiseAndJoinTheCurrentPoint) {
  temp_dir dir;
  std::string path = dir.file("arcs.pdf");
  write_page(path, 200, 100, [&](PDF *p) {
    PDF_setcolor(p, "fill", "rgb", 0, 0, 0, 0);
    // 270 to 0 is the lower-right quarter, not three quarters.
    PDF_moveto(p, 50, 50);
    // The end angle is below the start, so the arc runs on to 360 degrees: from (50, 10) to (90,
    // 50). A line from the centre joins it, which makes a closed wedge.
    PDF_arc(p, 50, 50, 40, 270, 0);
    PDF_closepath(p);
    PDF_fill(p);
    // A rounded box from four arcs: corners cut, sides full.
    PDF_arc(p, 110, 10, 10, 180, 270);
    // The previous arc ended at (110, 0) and this one starts at (180, 0); the line joining them is
    // the bottom side. The other sides arise likewise, the left one from PDF_closepath.
    PDF_arc(p, 180, 10, 10, 270, 0);
    PDF_arc(p, 180, 80, 10, 0, 90);
    PDF_arc(p, 110, 80, 10, 90, 180);
    PDF_closepath(p);
    PDF_fill(p);
    PDF_circle(p, 20, 80, 0);  // a zero circle draws nothing visible
    PDF_stroke(p);
  });
  EXPECT_EQ(run("qpdf --check " + shell_quote(path)).status, 0);
  raster page = render_page(path, dir.file("arcs"));
  ASSERT_TRUE(page.ok());
  expect_color(page.at_point(70, 30), {0, 0, 0});        // inside the lower-right quarter
  expect_color(page.at_point(30, 70), {255, 255, 255});  // the upper-left stays empty
  expect_color(page.at_point(30, 30), {255, 255, 255});
  expect_color(page.at_point(86, 46), {0, 0, 0});        // near the 0-degree end
  expect_color(page.at_point(145, 50), {0, 0, 0});       // inside the rounded box
  // About 12.7 from the corner's centre (110, 10), so outside its radius of 10.
  expect_color(page.at_point(101, 1), {255, 255, 255});  // cut corner
  expect_color(page.at_point(145, 1), {0, 0, 0});        // full bottom side
}

TEST(PdfGraphics, IdenticalGraphicsStatesAreWrittenOnce) {
  temp_dir dir;
  std::string path = dir.file("gstates.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    int first = PDF_create_gstate(p, "opacityfill 0.5 opacitystroke 0.5");
    // States are compared by value, not by spelling: 0.50 and .5 equal 0.5, and the braces do not
    // matter.
    EXPECT_EQ(PDF_create_gstate(p, "opacityfill {0.50} opacitystroke {.5}"), first);
    int blend = PDF_create_gstate(p, "blendmode {multiply}");
    EXPECT_NE(blend, first);
    EXPECT_EQ(PDF_create_gstate(p, "blendmode Multiply"), blend);
    for (int i = 0; i < 10; ++i) {
      PDF_set_gstate(p, PDF_create_gstate(p, "opacityfill 0.5 opacitystroke 0.5"));
      PDF_set_gstate(p, PDF_create_gstate(p, "blendmode Multiply"));
    }
  });
  std::string text = uncompressed(dir, path);
  // Over twenty requests but two distinct states, so two objects.
  EXPECT_EQ(count_of(text, "/Type /ExtGState"), 2u);
  EXPECT_EQ(count_of(text, "/BM /Multiply"), 1u);
  // The search is case-sensitive: /ca is the fill opacity, while the stroke opacity is written as
  // /CA and is not counted.
  EXPECT_EQ(count_of(text, "/ca 0.5"), 1u);
}

TEST(PdfGraphics, ContentNumbersHaveAtMostFourDecimals) {
  temp_dir dir;
  std::string path = dir.file("numbers.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    PDF_setlinewidth(p, 0.123456);
    PDF_setdash(p, 3, 1.5);
    PDF_moveto(p, 1.23456789, 2.5);
    // The tiny negative value rounds to zero and must be written as "0", without a minus sign.
    PDF_lineto(p, 3.10000, -0.00001);
    PDF_stroke(p);
    PDF_setdash(p, 0, 0);
    PDF_translate(p, 10, 20);
    // The cosine of 90 degrees is not exactly zero in floating point, so the matrix shows plain
    // zeros only after rounding.
    PDF_rotate(p, 90);
  });
  std::string text = uncompressed(dir, path);
  for (const char *line : {"0.1235 w", "[3 1.5] 0 d", "1.2346 2.5 m", "3.1 0 l", "[] 0 d", "1 0 0 1 10 20 cm",
                           "0 1 -1 0 0 0 cm"})
    EXPECT_TRUE(contains(text, line)) << line;
}

TEST(PdfGraphics, UnbalancedSaveAndOpenPathAreClosedAtPageEnd) {
  temp_dir dir;
  std::string path = dir.file("balanced.pdf");
  write_page(path, 100, 100, [&](PDF *p) {
    PDF_save(p);
    PDF_save(p);
    PDF_moveto(p, 0, 0);
    PDF_lineto(p, 10, 10);
  });
  command_result check = run("qpdf --check " + shell_quote(path));
  EXPECT_EQ(check.status, 0) << check.output;
  std::string text = uncompressed(dir, path);
  // The open path ends first, with "n", which paints nothing, because "Q" is not allowed inside a
  // path. Then one "Q" follows for each of the two saves.
  EXPECT_TRUE(contains(text, "10 10 l\nn\nQ\nQ\n")) << text;
}
