// Transparency of images as rendered by pdftoppm: a GIF's transparent colour
// lets what is behind it show, and a JPEG drawn through a declared mask
// (mask-id) shows only where the mask is opaque.
#include <string>
#include <vector>

#include "shapes_support.h"

namespace shapes_test {
namespace {

using ImageTransparency = ShapesRun;

struct sample {
  int x, y;  // page point
  probe::rgb expected;
};

void expect_samples(const run_result &run, const std::vector<sample> &samples) {
  ASSERT_EQ(run.status, 0) << run.log;
  probe::raster page = rendering(run.pdf);
  ASSERT_TRUE(page.ok());
  for (const sample &s : samples)
    EXPECT_TRUE(near(page.at_point(s.x, s.y), s.expected, 8))
        << s.x << "," << s.y << ": " << page.at_point(s.x, s.y);
}

constexpr probe::rgb kYellow = {255, 255, 0};
constexpr probe::rgb kGreen = {0, 255, 0};

// transparent.gif is 4 by 3 pixels: red, green, blue, white / white, blue,
// green, red / four blue, with blue as its transparent colour. Drawn 10
// points a pixel over a yellow box, its blue pixels show yellow.
TEST_F(ImageTransparency, GifTransparentColourShowsWhatIsBehind) {
  run_result run =
      run_card(R"(<box x="40" y="40" width="60" height="50" fill-color="#ffff00"/>)"
               "<image file=\"" +
               probe::fixture("images/transparent.gif") + R"(" x="50" y="50" width="40" height="30"/>)");
  // Pixel (column c, row r from the top) has its centre at (55 + 10c, 75 - 10r).
  expect_samples(run, {{55, 75, probe::kRed},
                       {65, 75, kGreen},
                       {75, 75, kYellow},
                       {85, 75, probe::kWhite},
                       {65, 65, kYellow},
                       {85, 65, probe::kRed},
                       {55, 55, kYellow},
                       {85, 55, kYellow},
                       {45, 45, kYellow}});
}

// red.jpg is 40 by 20 pixels of red; half_mask.png is opaque on its left
// half only. Declared or named on the element, the mask keeps the right
// half of the JPEG from being drawn.
TEST_F(ImageTransparency, JpegWithMaskIdShowsOnlyWhereTheMaskIsOpaque) {
  std::string resources = "<images><mask id=\"half\" file=\"" + probe::fixture("shapes/half_mask.png") +
                          "\"/><image id=\"masked\" file=\"" + probe::fixture("shapes/red.jpg") +
                          "\" mask-id=\"half\"/></images>";
  run_result run =
      run_card(R"(<image id="masked" x="0" y="0" width="100" height="50"/>)"
               "<image file=\"" +
                   probe::fixture("shapes/red.jpg") +
                   R"(" x="0" y="100" width="100" height="50" mask-id="half"/>)"
                   "<image file=\"" +
                   probe::fixture("shapes/red.jpg") + R"(" x="0" y="150" width="100" height="50"/>)",
               resources);
  expect_samples(run, {{25, 25, probe::kRed},
                       {75, 25, probe::kWhite},
                       {25, 125, probe::kRed},
                       {75, 125, probe::kWhite},
                       // Without a mask both halves are red.
                       {25, 175, probe::kRed},
                       {75, 175, probe::kRed}});
}

}  // namespace
}  // namespace shapes_test
