// Conditions and the text functions: comparisons give 1 or 0 below "+ -",
// `and` below comparisons, `or` lowest; texts compare as texts and lengths in
// one unit; a text against a number is refused naming both.
#include <string>

#include "expr_support.h"

namespace {

struct condition_case {
  const char *text;
  const char *expected;
};

class ExprConditions : public ExprTest, public testing::WithParamInterface<condition_case> {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    tq_expr_set_string(main_, "Set", "core");
    tq_expr_set_string(main_, "Empty", "");
    tq_expr_set_scalar(main_, "Cost", 3);
  }
};

TEST_P(ExprConditions, GiveTheExpectedValue) {
  EXPECT_EQ(eval(GetParam().text), GetParam().expected) << GetParam().text;
  EXPECT_EQ(logged(), "") << GetParam().text;
}

// Each case would give another value if its operator bound at another
// level (shown after the case where it matters).
const condition_case kComparisons[] = {
    {"1 < 2", "scalar 1"},
    {"2 <= 2", "scalar 1"},
    {"3 > 4", "scalar 0"},
    {"4 >= 5", "scalar 0"},
    {"2 == 2", "scalar 1"},
    {"2 != 2", "scalar 0"},
    {"1 + 2 == 3", "scalar 1"},         // 1 + (2 == 3) = 1 + 0 = 1 too, so:
    {"1 + 2 == 2 + 1", "scalar 1"},     // 1 + (2 == 2) + 1 = 3
    {"2 * 3 > 5", "scalar 1"},          // 2 * (3 > 5) = 0
    {"1 == 1 and 2 == 3", "scalar 0"},  // 1 == (1 and 2) == 3 = 0 as well, but:
    {"1 < 2 and 3 < 4", "scalar 1"},    // ((1 < (2 and 3)) < 4) = 1 also; see next
    {"0 and 0 or 1", "scalar 1"},       // 0 and (0 or 1) = 0
    {"1 or 1 and 0", "scalar 1"},       // (1 or 1) and 0 = 0
    {"not(1 == 2)", "scalar 1"},
    {"not(\"\")", "scalar 1"},
    {"not($Set)", "scalar 0"},
    {"10mm == 1cm", "scalar 1"},  // one unit
    {"1in > 25mm", "scalar 1"},
    {"5 == 5mm", "scalar 1"},  // a number is in the default unit (mm)
    {"$Set == \"core\"", "scalar 1"},
    {"$Set != \"core\"", "scalar 0"},
    {"\"abc\" < \"abd\"", "scalar 1"},
    {"$RED == #ff0000", "scalar 1"},
    {"$A4 == 210x297mm", "scalar 1"},
    {"$A4 != landscape($A4)", "scalar 1"},
    {"($Cost > 2) + ($Cost > 5)", "scalar 1"},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, ExprConditions, testing::ValuesIn(kComparisons));

const condition_case kFunctions[] = {
    {"if($Cost > 2, \"dear\", \"cheap\")", "string 'dear'"},
    {"if($Empty, 1, 2)", "scalar 2"},
    {"if(0mm, 1, 2)", "scalar 2"},
    {"if(\"0\", 1, 2)", "scalar 1"},  // a text that is not empty is true
    {"empty($Empty)", "scalar 1"},
    {"empty($Set)", "scalar 0"},
    {"empty(0)", "scalar 0"},
    {"contains(\"Flying, Quick\", \"Quick\")", "scalar 1"},
    {"contains($Set, \"x\")", "scalar 0"},
    {"upper(\"Élan vital ß\")", "string 'ÉLAN VITAL ß'"},
    {"lower(\"ÉLAN ×\")", "string 'élan ×'"},
    {"replace(\"a-b-c\", \"-\", \" · \")", "string 'a · b · c'"},
    {"replace(\"abc\", \"\", \"x\")", "string 'abc'"},
    {"substr(\"Éclair\", 1, 3)", "string 'cla'"},
    {"substr(\"Éclair\", 0, 2)", "string 'Éc'"},
    {"substr(\"abc\", 2, 10)", "string 'c'"},
    {"substr(\"abc\", 5, 1)", "string ''"},
    {"join(\" · \", \"Unit\", $Empty, \"Flying\")", "string 'Unit · Flying'"},
    {"join(\" · \", \"Unit\", $Empty)", "string 'Unit'"},
    {"join(\"-\", 1mm)", "string '1.000000mm'"},
    {"join(\", \")", "string ''"},
    {"\"Unit\" + if(empty($Empty), \"\", \" · \" + $Empty)", "string 'Unit'"},
};
INSTANTIATE_TEST_SUITE_P(Functions, ExprConditions, testing::ValuesIn(kFunctions));

struct refused_case {
  const char *text;
  const char *message;
};

class ExprConditionRefusals : public ExprTest, public testing::WithParamInterface<refused_case> {};

TEST_P(ExprConditionRefusals, FailWithAMessage) {
  EXPECT_EQ(eval(GetParam().text), "failed") << GetParam().text;
  EXPECT_NE(logged().find(GetParam().message), std::string::npos) << logged();
}

const refused_case kRefusals[] = {
    {"\"42\" == 42", "Cannot compare \"42\" (string) with 42.000000 (scalar)."},
    {"3mm < \"abc\"", "Cannot compare 3.000000mm (measure) with \"abc\" (string)."},
    {"$RED < $BLUE", "Cannot compare #ff0000 (color) with #0000ff (color)."},
    {"$A4 > 1", "(element) with 1.000000 (scalar)."},
    {"1 = 2", "Invalid operator."},
    {"1 ! 2", "Invalid operator."},
    {"1 < ", "Unable to find second operand."},
    {"1 and", "Unable to find second operand."},
    {"substr(\"abc\", -1, 2)", "tq_expr_f_substr: Invalid parameter."},
    {"substr(\"abc\", \"1\", 2)", "tq_expr_f_substr: Invalid parameter."},
    {"if(1, 2)", "Wrong arguments count to function 'if'."},
};
INSTANTIATE_TEST_SUITE_P(Refused, ExprConditionRefusals, testing::ValuesIn(kRefusals));

// A condition ends where an argument or group ends, like any expression.
TEST_F(ExprTest, ConditionsNestInGroupsAndArguments) {
  EXPECT_EQ(eval("(1 < 2) * 5"), "scalar 5");
  EXPECT_EQ(eval("plus(1 < 2, 2 > 1)"), "scalar 2");
  const char *end = nullptr;
  EXPECT_EQ(eval("1 < 2, 7", &end), "scalar 1");
  EXPECT_STREQ(end, ", 7");
  // "and" and "or" are words: a name that starts with them is no operator.
  tq_expr_set_scalar(main_, "android", 4);
  EXPECT_EQ(eval("1 and $android"), "scalar 1");
  EXPECT_EQ(eval("$android or 0"), "scalar 1");
  EXPECT_EQ(logged(), "");
}

}  // namespace
