// The remainder operator binds like "*" and "/", tighter than "+" and "-",
// and operators of one level apply from left to right. Each case gives a
// different value if "%" were read at the level of "+" and "-" (shown after
// each case).
#include <string>

#include "expr_support.h"

namespace {

struct precedence_case {
  const char *text;
  const char *expected;
};

const precedence_case kCases[] = {
    {"10 - 7 % 4", "scalar 7"},               // (10 - 7) % 4 = 3
    {"2 + 7 % 4", "scalar 5"},                // 9 % 4 = 1
    {"1 + 10 % 4 * 2", "scalar 5"},           // 11 % 8 = 3
    {"20 % 6 / 2", "scalar 1"},               // 20 % 3 = 2
    {"7 % 4 * 3", "scalar 9"},                // 7 % 12 = 7
    {"10 - 9 % 5 - 1", "scalar 5"},           // (1 % 5) - 1 = 0
    {"10mm - 7mm % 4mm", "measure 7 mm"},     // 3 mm
    {"1cm + 25mm % 10mm", "measure 1.5 cm"},  // 3.5 cm % 1 cm = 0 cm
    {"(10 - 7) % 4", "scalar 3"},             // the group decides
};

class ExprPrecedence : public ExprTest, public testing::WithParamInterface<precedence_case> {};

TEST_P(ExprPrecedence, RemainderBindsLikeProducts) {
  EXPECT_EQ(eval(GetParam().text), GetParam().expected) << GetParam().text;
  EXPECT_EQ(logged(), "");
}

INSTANTIATE_TEST_SUITE_P(Mixed, ExprPrecedence, testing::ValuesIn(kCases));

}  // namespace
