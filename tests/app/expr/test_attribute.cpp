// Attribute texts: plain lengths read directly in the caller's unit, other
// texts evaluated as expressions, and the default unit restored afterwards.
#include <stdexcept>

#include "expr/attribute.h"
#include "expr_support.h"
#include "ydom.h"

namespace {

// Adds the evaluation of attribute texts to the shared expression fixture, which supplies the
// model and the captured messages.
class AttributeTest : public ExprTest {
 protected:
  // Success is exactly 1. A failure becomes the word "failed", so one column of a table can hold
  // values and failures alike.
  std::string attribute(const char *text, tq_unit unit) {
    tq_expr_value value;
    if (tq_eval_attribute(main_, text, &value, unit) != 1) return "failed";
    return describe(value);
  }
};

TEST_F(AttributeTest, PlainLengthsAndExpressions) {
  // A bare "15" is a measure in the unit passed in, but "(15)" is an expression and gives a
  // scalar. In "10 + 1cm" the measure is first turned into the caller's unit, so the result is 20
  // in millimetres and 11 in centimetres. An empty warning means that nothing may be logged.
  const struct {
    const char *text;
    tq_unit unit;
    const char *expected;
    const char *warning;
  } cases[] = {
      {"15", TQ_MILLIMETER, "measure 15 mm", ""},
      {"15", TQ_INCH, "measure 15 in", ""},
      {"-15mm", TQ_INCH, "measure -15 mm", ""},
      {" \t15mm\r\n ", TQ_POINT, "measure 15 mm", ""},
      {"2.5IN", TQ_POINT, "measure 2.5 in", ""},
      {"", TQ_CENTIMETER, "measure 0 cm", ""},
      {"   ", TQ_POINT, "measure 0 pt", ""},
      {"--5mm", TQ_POINT, "measure 0 mm", ""},
      {"(15)", TQ_MILLIMETER, "scalar 15", ""},
      {"10mm + 5", TQ_POINT, "measure 15 mm", ""},
      {"10 + 5", TQ_MILLIMETER, "scalar 15", ""},
      // Expressions convert into the caller's unit, not the document's.
      {"10 + 1cm", TQ_MILLIMETER, "scalar 20", ""},
      {"10 + 1cm", TQ_CENTIMETER, "scalar 11", ""},
      {"string(1cm)", TQ_CENTIMETER, "string '1.000000cm'", ""},
      {"15mmx", TQ_MILLIMETER, "failed", "expr [WARN] tq_expr_get_operand: Unknown operand type (15mmx)."},
      {"15 mm", TQ_MILLIMETER, "failed", "expr [WARN] tq_expr_eval: Invalid operator."},
      {"1.5.2", TQ_MILLIMETER, "failed", "expr [WARN] tq_expr_get_operand: Unknown operand type (1.5.2)."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Leaves only the messages of this case for the comparison below.
    messages().clear();
    // Most rows pass a different unit, so a swap that was not undone would show in the last check
    // of the loop.
    main_->default_unit = TQ_INCH;
    EXPECT_EQ(attribute(c.text, c.unit), c.expected);
    EXPECT_EQ(logged(), c.warning);
    EXPECT_EQ(main_->default_unit, TQ_INCH);
  }
}

// The unit has to be restored on the failing path too, which is why the one passed differs from
// the model's.
TEST_F(AttributeTest, MissingTextFailsAndKeepsTheUnit) {
  tq_expr_value value;
  main_->default_unit = TQ_CENTIMETER;
  EXPECT_EQ(tq_eval_attribute(main_, nullptr, &value, TQ_POINT), -22);
  EXPECT_EQ(main_->default_unit, TQ_CENTIMETER);
  EXPECT_EQ(logged(), "expr [WARN] tq_expr_eval: Invalid expression.");
}

// One attribute of an element: absent, evaluated as written or as a number,
// in the unit it is given, the document's unit untouched.
TEST_F(AttributeTest, AttributeOfAnElement) {
  ydom_t *doc = ydom_new();
  ASSERT_EQ(ydom_read_memory(doc, "<e x=\"12\" n=\"12\" bad=\"1 +\" empty=\"\"/>"), 1);
  const ydom_node_t *element = ydom_node_first_child(doc->root);
  main_->default_unit = TQ_INCH;
  messages().clear();  // the reader's own traces
  {
    tq_attribute x(main_, element, "x", TQ_POINT);
    EXPECT_TRUE(x.present());
    ASSERT_TRUE(x.is(TQ_EXPR_MEASURE));
    EXPECT_EQ(describe(x.value()), "measure 12 pt");
    // The same text "12" as in x, but read as a number it gives a scalar and takes no unit.
    tq_attribute n(main_, element, "n", TQ_POINT, tq_attribute_form::as_number);
    ASSERT_TRUE(n.is(TQ_EXPR_SCALAR));
    EXPECT_EQ(n.value().scalar, 12);
    tq_attribute empty(main_, element, "empty", TQ_CENTIMETER);
    EXPECT_TRUE(empty.present());
    EXPECT_EQ(describe(empty.value()), "measure 0 cm");
    EXPECT_TRUE(messages().empty());
    // Present but of no type: a caller can tell a text that failed to evaluate from an attribute
    // that is not there.
    tq_attribute bad(main_, element, "bad", TQ_POINT);
    EXPECT_TRUE(bad.present());
    EXPECT_FALSE(bad.is(TQ_EXPR_MEASURE));
    EXPECT_FALSE(messages().empty()) << "the evaluator says why";
    messages().clear();
    tq_attribute absent(main_, element, "absent", TQ_POINT);
    EXPECT_FALSE(absent.present());
    EXPECT_FALSE(absent.is(TQ_EXPR_SCALAR));
    EXPECT_TRUE(messages().empty()) << "an absent attribute is not evaluated";
  }
  // Checked once the block has closed, so the destructors of the attributes have run as well.
  EXPECT_EQ(main_->default_unit, TQ_INCH);
  ydom_del(doc);
}

// A setting changed for a scope is put back however the scope is left.
TEST(ScopedSetting, RestoresTheValueOnEveryWayOut) {
  int32_t precision = 3;
  {
    // With the pointer alone the guard only remembers the value, and the code changes it
    // afterwards.
    tq_scoped_setting<int32_t> kept(&precision);
    precision = 7;
  }
  EXPECT_EQ(precision, 3);
  tq_unit unit = TQ_INCH;
  try {
    // With a second argument the guard also sets the new value at once.
    tq_scoped_setting<tq_unit> swap(&unit, TQ_POINT);
    EXPECT_EQ(unit, TQ_POINT);
    // Leaving the try block destroys the guard before the handler runs, so the old unit is back by
    // the check below.
    throw std::runtime_error("thrown while the unit is swapped");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(unit, TQ_INCH);
}

}  // namespace
