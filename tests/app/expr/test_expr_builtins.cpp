// The built-in constants and functions found by name, each with its value
// or its result, whatever their place in the tables.
#include <string>

#include "expr_support.h"

namespace {

// Runs expression texts that name a built-in constant or function and compares the outcome as
// text. Each row pairs an expression with the form eval gives its value, a kind word followed by
// numbers and units, so "width($A4)" must read "measure 210 mm". One parameterized test serves
// both row lists, so covering another built-in takes a new row and no new test code.
struct builtin_case {
  const char *text;
  const char *expected;
};

// GoogleTest builds a new fixture object for each row, so a failing row does not stop the others.
class ExprBuiltins : public ExprTest, public testing::WithParamInterface<builtin_case> {};

TEST_P(ExprBuiltins, AnswerByName) {
  // The comparison is on formatted text: $PI shows as 3.14159, so a difference in later digits
  // passes here. The streamed text names the row on failure.
  EXPECT_EQ(eval(GetParam().text), GetParam().expected) << GetParam().text;
  // A right value is not enough; a row that also logs a warning fails.
  EXPECT_EQ(logged(), "");
}

// No name generator is given, so rows are known by index and inserting one renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Constants, ExprBuiltins,
    testing::Values(
        builtin_case{"$DECK_TOTAL", "scalar 0"}, builtin_case{"$PI", "scalar 3.14159"},
        builtin_case{"$BLACK", "color 0 0 0"}, builtin_case{"$WHITE", "color 1 1 1"},
        builtin_case{"$GREY", "color 0.5 0.5 0.5"}, builtin_case{"$RED", "color 1 0 0"},
        builtin_case{"$GREEN", "color 0 1 0"}, builtin_case{"$BLUE", "color 0 0 1"},
        builtin_case{"$YELLOW", "color 1 1 0"}, builtin_case{"$TURQUOISE", "color 0 1 1"},
        builtin_case{"$PURPLE", "color 1 0 1"}, builtin_case{"$DARK_RED", "color 0.5 0 0"},
        builtin_case{"$DARK_GREEN", "color 0 0.5 0"}, builtin_case{"$DARK_BLUE", "color 0 0 0.5"},
        builtin_case{"$DARK_YELLOW", "color 0.5 0.5 0"}, builtin_case{"$DARK_TURQUOISE", "color 0 0.5 0.5"},
        builtin_case{"$DARK_PURPLE", "color 0.5 0 0.5"}, builtin_case{"$A4", "element 210 mm x 297 mm"},
        builtin_case{"$LETTER", "element 8.5 in x 11 in"}, builtin_case{"$E_A3_2", "element 156 mm x 441 mm"},
        builtin_case{"$BUSINESS_CARD", "element 51 mm x 90 mm"}));

// One call of each function under its own name and argument count.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExprBuiltins,
    testing::Values(
        builtin_case{"var(\"PI\")", "scalar 3.14159"}, builtin_case{"width($A4)", "measure 210 mm"},
        builtin_case{"height($LETTER)", "measure 11 in"},
        builtin_case{"landscape($A4)", "element 297 mm x 210 mm"}, builtin_case{"plus(7, 2)", "scalar 9"},
        builtin_case{"minus(7, 2)", "scalar 5"}, builtin_case{"mult(7, 2)", "scalar 14"},
        builtin_case{"div(7, 2)", "scalar 3.5"}, builtin_case{"mod(7, 2)", "scalar 1"},
        builtin_case{"strlen(\"abc\")", "scalar 3"}, builtin_case{"sin(30)", "scalar 0.5"},
        builtin_case{"cos(0)", "scalar 1"}, builtin_case{"tan(45)", "scalar 1"},
        builtin_case{"asin(0.5)", "scalar 30"}, builtin_case{"acos(0.5)", "scalar 60"},
        builtin_case{"atan(1)", "scalar 45"}, builtin_case{"string(2)", "string '2.000000'"},
        builtin_case{"scalar(\"2.5cm\")", "scalar 2.5"}, builtin_case{"value(12)", "measure 12 mm"},
        builtin_case{"element(\"63x88mm\")", "element 63 mm x 88 mm"},
        builtin_case{"color(0.25)", "color 0.25 0.25 0.25"}));

}  // namespace
