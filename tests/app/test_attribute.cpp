// Attribute texts: plain lengths read directly in the caller's unit, other
// texts evaluated as expressions, and the default unit restored afterwards.
#include "expr/attribute.h"
#include "expr_support.h"

namespace {

// Evaluates attribute texts in a given unit and compares the result, written out as text, together
// with the logged warnings. The attribute() helper turns any result other than 1 into "failed";
// otherwise it describes the value first and frees it afterwards, because the description needs
// the value intact. The document's default unit is set before each evaluation and must be the same
// after it, on success and on failure.
class AttributeTest : public ExprTest {
 protected:
  std::string attribute(const char *text, tq_unit unit) {
    tq_expr_value value = {};
    if (tq_eval_attribute(main_, text, &value, unit) != 1) return "failed";
    std::string described = describe(value);
    tq_expr_free_value(&value, 1);
    return described;
  }
};

TEST_F(AttributeTest, PlainLengthsAndExpressions) {
  // In "10mm + 5" the bare number takes the unit of the measure, giving 15 mm. In "10 + 1cm" the
  // measure becomes a number in the caller's unit: 10 + 10 = 20 for millimetres, 10 + 1 = 11 for
  // centimetres. "15 mm" with a space inside is no plain length and fails as an expression.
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
    messages().clear();
    // Set anew for each case, so a unit left behind by one case cannot affect the next.
    main_->default_unit = TQ_INCH;
    EXPECT_EQ(attribute(c.text, c.unit), c.expected);
    EXPECT_EQ(logged(), c.warning);
    EXPECT_EQ(main_->default_unit, TQ_INCH);
  }
}

TEST_F(AttributeTest, MissingTextFailsAndKeepsTheUnit) {
  tq_expr_value value = {};
  // Differs from the point passed below, so a unit that was not restored would show. Null text is
  // an error, whereas empty text gives 0.
  main_->default_unit = TQ_CENTIMETER;
  EXPECT_EQ(tq_eval_attribute(main_, nullptr, &value, TQ_POINT), -22);
  EXPECT_EQ(main_->default_unit, TQ_CENTIMETER);
  EXPECT_EQ(logged(), "expr [WARN] tq_expr_eval: Invalid expression.");
}

}  // namespace
