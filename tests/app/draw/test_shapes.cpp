// The pieces of card drawing that need no PDF: turning an anchor, finding a
// declared image, and the evaluation of drawing attributes by kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/drawing.h"
#include "draw/image.h"
#include "draw/shapes.h"
#include "expr/expr.h"
#include "model/conf.h"
#include "ydom.h"
#include "ylog.h"
#include "ymalloc.h"

namespace {

// An anchor in any units and its expected place, which is in points whatever the units were.
struct rotation_case {
  tq_measure x, y;
  double angle;
  double expected_x, expected_y;  // points
};

// The expected values follow x' = x cos a + y sin a and y' = y cos a - x sin a. For (10, 20) at 90
// degrees that gives (20, -10). The inch row shows that the conversion to points is part of the
// result: 1 in becomes 72 pt and lands at (0, -72).
const rotation_case kRotations[] = {
    {{TQ_POINT, 10}, {TQ_POINT, 20}, 0, 10, 20},
    {{TQ_POINT, 10}, {TQ_POINT, 20}, 90, 20, -10},
    {{TQ_POINT, 10}, {TQ_POINT, 20}, 180, -10, -20},
    {{TQ_POINT, 10}, {TQ_POINT, 20}, -90, -20, 10},
    {{TQ_INCH, 1}, {TQ_POINT, 0}, 90, 0, -72},
    {{TQ_POINT, 1}, {TQ_POINT, 0}, 45, std::sqrt(0.5), -std::sqrt(0.5)},
};

TEST(RotatePoint, MapsTheAnchorIntoTheTurnedSystemInPoints) {
  for (const rotation_case &c : kRotations) {
    SCOPED_TRACE(c.angle);
    // The function overwrites both measures in place, so it works on copies of the constant row.
    tq_measure x = c.x, y = c.y;
    tq_rotate_point(&x, &y, c.angle);
    EXPECT_EQ(x.unit, TQ_POINT);
    EXPECT_EQ(y.unit, TQ_POINT);
    EXPECT_NEAR(x.value, c.expected_x, 1e-9);
    EXPECT_NEAR(y.value, c.expected_y, 1e-9);
  }
}

// A model with an expression context and a few declared images and masks.
class DrawingModel : public testing::Test {
 protected:
  // The log callback discards its lines, because many cases below are refused on purpose. The
  // single empty element belongs to doc_ and stays valid until TearDown deletes that document.
  void SetUp() override {
    main_ = new tq_main();
    main_->default_unit = TQ_MILLIMETER;
    ASSERT_EQ(tq_expr_init(main_), 1);
    ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
    ylog_set_callback([](const char *) {});
    doc_ = ydom_new();
    ASSERT_EQ(ydom_read_memory(doc_, "<e/>"), 1);
    element_ = ydom_node_first_child(doc_->root);
  }

  void TearDown() override {
    ydom_del(doc_);
    tq_free_main(main_);
    ylog_reset(YLOG_WARN);
  }

  // The list owns the image. The returned pointer survives later additions, since a growing vector
  // moves only the unique_ptr and not the image behind it; the lookup test compares such a pointer
  // after two more additions.
  static tq_image *add_image(std::vector<std::unique_ptr<tq_image>> *list, const char *id) {
    list->push_back(std::make_unique<tq_image>());
    tq_image *image = list->back().get();
    image->id = id;
    return image;
  }

  // Writes the attribute on the one shared element, so a later call with the same name replaces
  // the value that an earlier drawing would read. The result only borrows main_ and element_.
  tq_drawing drawing(const char *name, const char *value) {
    ydom_node_set_attribute(element_, name, value);
    return {main_, element_, &tq_kind(TQ_KIND_BOX)};
  }

  tq_main *main_ = nullptr;
  ydom_t *doc_ = nullptr;
  ydom_node_t *element_ = nullptr;
};

// Of two images with the same id the first added wins. The comparison respects case, a mask's id
// is not found among images, and a null or empty id gives null.
TEST_F(DrawingModel, FindImageTakesTheFirstExactIdAmongImagesOnly) {
  add_image(&main_->masks, "mask");
  tq_image *first = add_image(&main_->images, "card");
  add_image(&main_->images, "card");
  add_image(&main_->images, "Back");
  EXPECT_EQ(tq_find_image(main_, "card"), first);
  EXPECT_EQ(tq_find_image(main_, "Card"), nullptr);
  EXPECT_EQ(tq_find_image(main_, "back"), nullptr);
  EXPECT_EQ(tq_find_image(main_, "mask"), nullptr);
  EXPECT_EQ(tq_find_image(main_, nullptr), nullptr);
  EXPECT_EQ(tq_find_image(main_, ""), nullptr);
}

// The points are compared only when the text is accepted.
struct length_case {
  const char *text;
  bool accepted;
  double points;
};

// The unit is the millimetre, so a bare 0.3528 is one point. An empty text is a length of zero,
// not an error. "2*3" evaluates to a scalar and is refused, as are a colour, a number beyond the
// range of a double and a length of 1e13 points, while one of twelve digits still passes.
const length_case kLengths[] = {
    {"10pt", true, 10},
    {"1in", true, 72},
    {"0.3528", true, 1},
    {"", true, 0},
    {"2*3", false, 0},
    {"#ff0000", false, 0},
    {"1e999", false, 0},
    {"10000000000000pt", false, 0},
    {"-999999999999pt", true, -999999999999},
};

TEST_F(DrawingModel, LengthsMustBeUsableMeasures) {
  for (const length_case &c : kLengths) {
    SCOPED_TRACE(c.text);
    // Starting from -1, a call that accepts the text without storing a result is noticed even
    // where zero is expected.
    double points = -1;
    EXPECT_EQ(tq_eval_length(drawing("x", c.text), "x", main_->default_unit, &points), c.accepted);
    if (c.accepted) {
      EXPECT_NEAR(points, c.points, 1e-6);
    }
  }
  // A missing attribute is a failure, unlike the empty one in the table, which counts as zero.
  double points;
  EXPECT_FALSE(tq_eval_length(drawing("x", "1"), "absent", main_->default_unit, &points));
}

// The unit of numbers written without one is an argument: the document's
// unit is neither used nor changed by it.
TEST_F(DrawingModel, LengthsTakeTheUnitTheyAreGiven) {
  double points = 0;
  EXPECT_TRUE(tq_eval_length(drawing("size", "12"), "size", TQ_POINT, &points));
  EXPECT_EQ(points, 12);
  EXPECT_TRUE(tq_eval_length(drawing("size", "1"), "size", TQ_INCH, &points));
  EXPECT_EQ(points, 72);
  // A unit written in the text wins over the argument: 2 mm is 2 / 0.3528, about 5.67 pt, although
  // inches were passed.
  EXPECT_TRUE(tq_eval_length(drawing("size", "2mm"), "size", TQ_INCH, &points));
  EXPECT_NEAR(points, 2 / 0.3528, 1e-9);
  EXPECT_FALSE(tq_eval_length(drawing("size", "(12)"), "size", TQ_POINT, &points)) << "a scalar";
  EXPECT_EQ(main_->default_unit, TQ_MILLIMETER);
}

// For a number of cells and their size: the inner lines wanted, the step between the drawn ones,
// and how many are drawn, which is wanted / step rounded down.
struct grid_case {
  double count, cell;
  long wanted, step, drawn;
};

// Inner grid lines: every one while they are at least 0.01 pt apart and at
// most a million; beyond that every step-th, still on cell edges.
TEST(GridLines, OnlyAbsurdCountsAreReduced) {
  // A part of a cell still has a line before it, so 2.5 cells want 2 lines. With 1000001 lines
  // wanted the step is 2 and 500000 are drawn. At 1e9 cells of 0.001 pt the spacing alone would
  // need a step of 10, but the count needs 1000, and the larger one holds. A negative cell counts
  // by its magnitude, and a cell of zero leaves a single line.
  const grid_case cases[] = {
      {3, 10, 2, 1, 2},
      {2.5, 10, 2, 1, 2},
      {1, 10, 0, 1, 0},
      {0, 10, 0, 1, 0},
      {-4, 10, 0, 1, 0},
      {20001, 1, 20000, 1, 20000},
      {1000001, 1, 1000000, 1, 1000000},
      {1000002, 1, 1000001, 2, 500000},
      {1e9, 0.001, 999999999, 1000, 999999},
      {1000, 0.01, 999, 1, 999},
      {1000, 0.001, 999, 10, 99},
      {1000, -0.001, 999, 10, 99},
      {5, 0, 4, 4, 1},
  };
  for (const grid_case &c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " cells of " + std::to_string(c.cell));
    tq_grid_lines lines = tq_inner_grid_lines(c.count, c.cell);
    EXPECT_EQ(lines.wanted, c.wanted);
    EXPECT_EQ(lines.step, c.step);
    EXPECT_EQ(lines.drawn, c.drawn);
  }
}

// The reverse of the rule for lengths: "2*3" is welcome because its result is a scalar, and "90mm"
// is refused because it carries a unit. The 400 nines exceed what a double can hold and must fail,
// not come back as infinity.
TEST_F(DrawingModel, NumbersMustBeUsableScalars) {
  double number = 0;
  EXPECT_TRUE(tq_eval_number(drawing("n", "2.5"), "n", &number));
  EXPECT_EQ(number, 2.5);
  EXPECT_TRUE(tq_eval_number(drawing("n", "2*3"), "n", &number));
  EXPECT_EQ(number, 6);
  EXPECT_FALSE(tq_eval_number(drawing("n", "90mm"), "n", &number));
  EXPECT_FALSE(tq_eval_number(drawing("n", "nothing_known"), "n", &number));
  EXPECT_FALSE(tq_eval_number(drawing("n", std::string(400, '9').c_str()), "n", &number));
}

// Channels run from 0 to 1, so 0x80 is 128 / 255, about 0.502.
TEST_F(DrawingModel, ColoursMustBeColours) {
  tq_expr_color color = {};
  EXPECT_TRUE(tq_eval_color(drawing("c", "#ff8000"), "c", &color));
  EXPECT_NEAR(color.red, 1, 1e-9);
  EXPECT_NEAR(color.green, 128 / 255.0, 1e-3);
  EXPECT_NEAR(color.blue, 0, 1e-9);
  EXPECT_FALSE(tq_eval_color(drawing("c", "10mm"), "c", &color));
}

}  // namespace
