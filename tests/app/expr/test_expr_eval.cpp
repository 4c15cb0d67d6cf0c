// The expression language as a table: text, default unit and precision in;
// the value (kind, numbers, unit) or failure and the warnings out.
#include <cmath>
#include <string>

#include "expr_support.h"

namespace {

// Evaluates expression texts and checks the resulting value, the warnings logged on the way and,
// in some tests, where reading stopped. Most of the language is covered by one table, whose rows
// run in turn on the same main_ after its default unit, precision and message list have been set
// afresh. The separate tests after it cover what a row cannot express: the end pointer, missing
// text, very large angles, very deep nesting and changed function entries.
struct expr_case {
  const char *text;
  const char *expected;  // a description of the value, or "failed"
  const char *warnings;  // "function: message" lines joined by " | "
  // Rows name a unit only where it matters. Precision comes after it, so a row that sets a
  // precision must write the unit too, even when it is the usual millimetre.
  tq_unit unit = TQ_MILLIMETER;
  // -1 leaves the precision unset, which gives six decimals when a number joins a string: "Total:
  // 3.000000".
  int precision = -1;
};

// Warnings of module expr at level WARN, without that common prefix; any
// other line is kept whole so that the comparison shows it.
std::string expr_warnings() {
  const std::string prefix = "expr [WARN] ";
  std::string joined;
  for (const std::string &line : ExprTest::messages()) {
    // A line shorter than the prefix simply compares unequal and is kept whole; comparing from
    // position 0 cannot throw.
    std::string shown = line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
    // The separator goes in only once there is text before it, so a single warning matches a row's
    // text without a stray " | ".
    joined += (joined.empty() ? "" : " | ") + shown;
  }
  return joined;
}

// The left operand sets kind and unit: 15mm + 1cm is 25 mm, 1cm + 15mm is 2.5 cm, and 10 + 1cm is
// the scalar 20, the length being read in the default unit. An inch counts as 25.4016 mm, so in
// inches that last sum is 10.3937. A minus without a left operand acts as if 0 stood there: 3 * -2
// is 3 * 0 - 2 = -2. Remainders use whole numbers: 7.9 % 3 is 7 % 3 = 1. Colours do so on a scale
// of 255: $WHITE % 0.5 is 255 % 127 = 1, shown as 1/255.
const expr_case kCases[] = {
    // Numbers, precedence, groups and the absence of a unary sign.
    {"12", "scalar 12", ""},
    {".5", "scalar 0.5", ""},
    {"-5", "scalar -5", ""},
    {"3 * -2", "scalar -2", ""},
    {"2 + 3 * 4", "scalar 14", ""},
    {"10 - 2 * 3 - 1", "scalar 3", ""},
    {"8 / 2 * 4", "scalar 16", ""},
    {"(1 + 2) * 3", "scalar 9", ""},
    {"( 1 + 2 ) * 3 ", "scalar 9", ""},
    {"2 * (3 + (4 - 1)) % 5", "scalar 2", ""},
    {"sin( )", "scalar 0", ""},
    // Lengths and elements, and the units they combine in.
    {"15mm + 1cm", "measure 25 mm", ""},
    {"1cm + 15mm", "measure 2.5 cm", ""},
    {"10 + 5mm", "scalar 15", ""},
    {"10 + 1cm", "scalar 20", ""},
    {"10 + 1cm", "scalar 10.3937", "", TQ_INCH},
    {"5mm + 10", "measure 15 mm", ""},
    {"1in + 72pt", "measure 2 in", ""},
    {"10PT", "measure 10 pt", ""},
    {"5mm * 2mm", "measure 10 mm", ""},
    {"6cm / 2cm", "measure 3 cm", ""},
    {"10x20mm + 5", "element 15 mm x 25 mm", ""},
    {"10x-5mm", "element 10 mm x -5 mm", ""},
    {"2.5x3.5IN", "element 2.5 in x 3.5 in", ""},
    {"10x20mm + 1cm", "element 20 mm x 30 mm", ""},
    {"10x20mm - 1x1cm", "element 0 mm x 10 mm", ""},
    {"1x1in + 10x20mm", "element 1.39368 in x 1.78735 in", ""},
    {"10x20mm % 3", "element 1 mm x 2 mm", ""},
    {"5mm + 10x20mm", "failed", "tq_expr_f_plus: Invalid second parameter."},
    {"5mm + $RED", "failed", "tq_expr_f_plus: Invalid second parameter."},
    {"1 + \"a\"", "failed", "tq_expr_f_plus: Invalid second parameter."},
    {"63x88", "failed", "tq_expr_get_operand: Unknown operand type (63x88)."},
    {"1.5.2", "failed", "tq_expr_get_operand: Unknown operand type (1.5.2)."},
    {"1e-5", "failed", "tq_expr_get_operand: Unknown operand type (1e-5)."},
    // Division and remainder.
    {"7.9 % 3", "scalar 1", ""},
    {"(0 - 7) % 3", "scalar -1", ""},
    {"8.5cm % 3cm", "measure 2 cm", ""},
    {"1 / 4", "scalar 0.25", ""},
    {"1 / 0", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"1cm / 0mm", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"7 % 0.5", "failed", "tq_expr_f_mod: Invalid second parameter (division by 0)."},
    {"7 % -3", "failed", "tq_expr_f_mod: Invalid second parameter (division by 0)."},
    {"10x20mm / 1x0mm", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"1 / $BLACK", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"1 / $WHITE", "failed", "tq_expr_f_div: Invalid second parameter."},
    {"9999999999 % 7", "scalar 1", ""},
    // Strings.
    {"\"Total: \" + 3", "string 'Total: 3.000000'", ""},
    {"\"Total: \" + 3", "string 'Total: 3'", "", TQ_MILLIMETER, 0},
    {"\"x\" + 3.5", "string 'x3.50'", "", TQ_MILLIMETER, 2},
    {"\"a\" + 1in", "string 'a25.401600'", ""},
    {"\"a\" + \"b\" + 1", "string 'ab1.000000'", ""},
    {"\"\" + $RED", "string '#ff0000'", ""},
    {"\"a\" + 1x2mm", "failed", "tq_expr_f_plus: Invalid second parameter (element)."},
    {"\"Total: \" - 1", "failed", "tq_expr_f_minus: Invalid first parameter (string)."},
    {"\"a\" * 2", "failed", "tq_expr_f_mult: Invalid first parameter (string)."},
    {"\"a\" / 0", "failed", "tq_expr_f_div: Invalid first parameter (string)."},
    {"\"a\" % 2", "failed", "tq_expr_f_mod: Invalid first parameter (string)."},
    // Colours.
    {"#ff8000", "color 1 0.501961 0", ""},
    {"#FF8000aa", "color 1 0.501961 0", ""},
    {"#ff80", "failed", "tq_expr_get_operand: Unknown operand type (#ff80)."},
    {"$BLACK - 0.5", "color -0.5 -0.5 -0.5", ""},
    {"$RED + $GREEN", "color 1 1 0", ""},
    {"$WHITE + 1", "color 1 1 1", ""},
    {"$GREY + 0.5", "color 1 1 1", ""},
    {"$PURPLE - $RED", "color 0 0 1", ""},
    {"$GREY * 4", "color 1 1 1", ""},
    {"$WHITE % 0.5", "color 0.00392157 0.00392157 0.00392157", ""},
    {"$WHITE % 0.001", "failed", "tq_expr_f_mod: Invalid second parameter (division by 0)."},
    {"$RED + 1mm", "failed", "tq_expr_f_plus: Invalid second parameter."},
    {"1x2mm + $RED", "failed", "tq_expr_f_plus: Invalid second parameter."},
    {"1x2mm * $RED", "failed", "tq_expr_f_mult: Invalid second parameter."},
    {"1x2mm - $RED", "failed", "tq_expr_f_minus: Invalid second parameter (color)."},
    {"1x2mm % $RED", "failed", "tq_expr_f_mod: Invalid second parameter (color)."},
    {"1x2mm / $RED", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"1x2mm / $WHITE", "failed", "tq_expr_f_div: Invalid second parameter (color)."},
    // The operand reader and the evaluator's own failures.
    {"", "failed", "tq_expr_get_operand: Empty expression."},
    {" \t\n", "failed", "tq_expr_get_operand: Empty expression."},
    {"\"abc", "failed", "tq_expr_get_operand: Unterminated string."},
    {"1 +", "failed",
     "tq_expr_get_operand: Empty expression. | tq_expr_eval: Unable to find second operand."},
    {"5 mm", "failed", "tq_expr_eval: Invalid operator."},
    {"1 @ 2", "failed", "tq_expr_eval: Invalid operator."},
    {"\"a\"\"b\"", "failed", "tq_expr_eval: Invalid operator."},
    {"$pi", "failed", "tq_expr_get_operand: Unknown variable (pi)."},
    {"$", "failed", "tq_expr_get_operand: Unknown variable ()."},
    {"$PI * 2", "scalar 6.28319", ""},
    {"(1 + 2", "failed", "tq_expr_get_operand: Unclosed parenthesis."},
    {"(1, 2)", "failed", "tq_expr_get_operand: Unclosed parenthesis."},
    {"plus(1, 2", "failed", "tq_expr_do_func: Unclosed argument list of function 'plus'."},
    {"sin (30)", "failed", "tq_expr_get_operand: Unknown operand type (sin)."},
    {"SIN(30)", "failed", "tq_expr_get_func: Unknown function 'SIN'"},
    {"nosuch(1)", "failed", "tq_expr_get_func: Unknown function 'nosuch'"},
    {"sin()", "failed", "tq_expr_get_func: Wrong arguments count to function 'sin'."},
    {"plus(1)", "failed", "tq_expr_get_func: Wrong arguments count to function 'plus'."},
    {"plus(1, nosuch(2))", "failed", "tq_expr_get_func: Unknown function 'nosuch'"},
    // The library, word operators included.
    {"plus(1, 2)", "scalar 3", ""},
    {"minus(mult(2, 3), div(8, 4))", "scalar 4", ""},
    {"mod(7, 3)", "scalar 1", ""},
    {"div(1, 0)", "failed", "tq_expr_f_div: Invalid second parameter (division by 0)."},
    {"var(\"PI\")", "scalar 3.14159", ""},
    {"var(\"nosuch\")", "failed", ""},
    {"var(1)", "failed", "tq_expr_f_var: Invalid parameter."},
    {"$A4", "element 210 mm x 297 mm", ""},
    {"$LETTER", "element 8.5 in x 11 in", ""},
    {"width($A4)", "measure 210 mm", ""},
    {"height($LETTER)", "measure 11 in", ""},
    {"landscape($A4)", "element 297 mm x 210 mm", ""},
    {"landscape(landscape($A4))", "element 210 mm x 297 mm", ""},
    {"width(10mm)", "failed", "tq_expr_f_width: Invalid parameter."},
    {"height(1)", "failed", "tq_expr_f_height: Invalid parameter."},
    {"landscape(\"a\")", "failed", "tq_expr_f_landscape: Invalid parameter."},
    {"strlen(\"abc\")", "scalar 3", ""},
    {"strlen(\"\")", "scalar 0", ""},
    {"strlen(12)", "failed", "tq_expr_f_strlen: Invalid parameter."},
    {"sin(30)", "scalar 0.5", ""},
    {"cos(0)", "scalar 1", ""},
    {"tan(45)", "scalar 1", ""},
    {"asin(0.5)", "scalar 30", ""},
    {"acos(0.5)", "scalar 60", ""},
    {"atan(1)", "scalar 45", ""},
    {"asin(sin(30))", "scalar 30", ""},
    {"sin($PI)", "scalar 0.0548037", ""},
    {"sin(30mm)", "failed", "tq_expr_f_sin: Invalid parameter."},
    {"cos(\"a\")", "failed", "tq_expr_f_cos: Invalid parameter."},
    {"tan($RED)", "failed", "tq_expr_f_tan: Invalid parameter."},
    {"asin(1mm)", "failed", "tq_expr_f_asin: Invalid parameter."},
    {"acos($A4)", "failed", "tq_expr_f_acos: Invalid parameter."},
    {"atan(\"1\")", "failed", "tq_expr_f_atan: Invalid parameter."},
    {"string(2)", "string '2.000000'", ""},
    {"string(1in)", "string '25.401600mm'", ""},
    {"string(1cm)", "string '10.000000mm'", ""},
    {"string(1in)", "string '1.000000in'", "", TQ_INCH},
    {"string(2pt)", "string '2.000000pt'", "", TQ_POINT},
    {"string($A4)", "string '210.000000x297.000000mm'", ""},
    {"string($A4)", "string '21.000000x29.700000cm'", "", TQ_CENTIMETER},
    {"string($RED)", "string '#ff0000'", ""},
    {"string(color(2))", "string '#ffffff'", ""},
    {"string($BLACK - 1)", "string '#000000'", ""},
    {"string(2.6)", "string '3'", "", TQ_MILLIMETER, 0},
    {"string(\"x\")", "string 'x'", ""},
    {"scalar(\"2.5cm\")", "scalar 2.5", ""},
    {"scalar(\"abc\")", "scalar 0", ""},
    {"scalar(2x3in)", "scalar 6", "", TQ_INCH},
    {"scalar(1x1cm)", "scalar 100", ""},
    {"scalar(1cm)", "scalar 10", ""},
    {"scalar($GREY)", "scalar 0.5", ""},
    {"value(12)", "measure 12 mm", ""},
    {"value(\"2in\")", "measure 2 in", ""},
    {"value(\"12\")", "measure 12 cm", "", TQ_CENTIMETER},
    {"value(5pt)", "measure 5 pt", ""},
    {"value($A4)", "failed", "tq_expr_f_value: Invalid parameter."},
    {"value($RED)", "failed", "tq_expr_f_value: Invalid parameter."},
    {"element(\"63x88mm\")", "element 63 mm x 88 mm", ""},
    {"element(\"63x88\")", "failed", "tq_expr_f_element: Invalid string content."},
    {"element($A4)", "element 210 mm x 297 mm", ""},
    {"element(1)", "failed", "tq_expr_f_element: Invalid parameter."},
    {"color(0.25)", "color 0.25 0.25 0.25", ""},
    {"color(\"#ff8000\")", "color 1 0.501961 0", ""},
    {"color(\"#12zz56\")", "color 0.0705882 0 0.337255", ""},
    {"color(\"ff8000\")", "color 0 0 0", "tq_expr_f_color: Invalid parameter."},
    {"color(\"#ff80\")", "color 0 0 0", "tq_expr_f_color: Invalid parameter."},
    {"color($RED)", "color 1 0 0", ""},
    {"color(5mm)", "failed", "tq_expr_f_color: Invalid parameter."},
    {"color($A4)", "failed", "tq_expr_f_color: Invalid parameter."},
};

TEST_F(ExprTest, TableOfExpressions) {
  for (const expr_case &c : kCases) {
    // Adds the expression to any failure message in this pass; without it a failed row in the long
    // table would be hard to find.
    SCOPED_TRACE(c.text);
    // All rows run within one test, so messages would otherwise pile up and a row would be charged
    // with the warnings of earlier ones.
    messages().clear();
    // Set for every row, even to the usual value, because main_ is shared: a row in inches would
    // otherwise change the results of the rows after it.
    main_->default_unit = c.unit;
    main_->expr.precision = c.precision;
    EXPECT_EQ(eval(c.text), c.expected);
    // The whole list is compared in order. For "1 +" the operand reader's warning must come first
    // and the evaluator's second; an additional warning fails the row even if the value is right.
    EXPECT_EQ(expr_warnings(), c.warnings);
  }
}

TEST_F(ExprTest, StopsBeforeCommaOrParenthesisThatIsNotItsOwn) {
  // Receives the place in the text where evaluation stopped, so the tests can see what was left
  // unread.
  const char *end = nullptr;
  // A comma ends the expression without a warning or failure. This is what lets an argument list
  // be read one expression at a time.
  EXPECT_EQ(eval("1, 2", &end), "scalar 1");
  EXPECT_STREQ(end, ", 2");
  // The same holds for a closing parenthesis that was not opened in this text: the value so far is
  // returned and the parenthesis is left for the caller.
  EXPECT_EQ(eval("4) + 1", &end), "scalar 4");
  EXPECT_STREQ(end, ") + 1");
  // This parenthesis belongs to the call, so reading goes on after it: 0.5 * 2 = 1, and the end is
  // the closing null.
  EXPECT_EQ(eval("sin(30) * 2", &end), "scalar 1");
  EXPECT_STREQ(end, "");
}

// A huge angle is reduced to one turn before it becomes radians; taken
// whole, it would give infinite radians and a NaN.
TEST_F(ExprTest, HugeAnglesAreReducedToOneTurn) {
  // The digits are written out because the language has no exponent form; a text such as "1e-5" is
  // refused as an unknown operand.
  std::string huge = "1" + std::string(308, '0');  // 10^308
  // The remainder of two whole numbers is whole, so the six decimals of std::to_string lose
  // nothing and the reduced angle is exact.
  std::string turn = std::to_string(std::fmod(1e308, 360.0));
  for (std::string function : {"sin", "cos", "tan"}) {
    std::string reduced = eval((function + "(" + turn + ")").c_str());
    // Compares the function at the huge angle with the same function at its remainder, so no sine
    // or cosine has to be written into the test.
    EXPECT_EQ(eval((function + "(" + huge + ")").c_str()), reduced) << function;
    // Needed besides the comparison, since two NaN results would give equal texts and pass it.
    EXPECT_EQ(reduced.find("nan"), std::string::npos) << reduced;
  }
  // An everyday angle beyond one turn: 390 - 360 = 30.
  EXPECT_EQ(eval("sin(390)"), eval("sin(30)"));
}

TEST_F(ExprTest, MissingTextIsAnInvalidExpression) {
  tq_expr_value value;
  // Here the pointer to the text is itself null; the second call passes a valid pointer that holds
  // null. Both must be caught before any character is read.
  EXPECT_EQ(tq_expr_eval(main_, nullptr, &value), -22);
  const char *missing = nullptr;
  EXPECT_EQ(tq_expr_eval(main_, &missing, &value), -22);
  // One warning for each of the two calls, joined by " | ".
  EXPECT_EQ(logged(),
            "expr [WARN] tq_expr_eval: Invalid expression. | expr [WARN] tq_expr_eval: Invalid expression.");
}

TEST_F(ExprTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // The parentheses are balanced, so depth is the only thing wrong with this text.
  std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(eval(deep.c_str()), "failed");
  // Looks for the message anywhere in the log, so other warnings logged along with it do not
  // matter.
  EXPECT_NE(logged().find("Expression nested too deeply."), std::string::npos);
  std::string calls;
  // Calls nest through their arguments rather than through groups, so this path needs a depth
  // limit as well. The calls are never closed and would fail anyway; the point is that evaluation
  // returns instead of overrunning the stack.
  for (int i = 0; i < 100000; i++) calls += "sin(";
  EXPECT_EQ(eval(calls.c_str()), "failed");
  // The limit must not hinder ordinary use: 50 nested groups still have to work, so it may lie
  // anywhere above 50 and below 100000.
  std::string shallow = std::string(50, '(') + "1" + std::string(50, ')');
  EXPECT_EQ(eval(shallow.c_str()), "scalar 1");
}

TEST_F(ExprTest, FunctionOfMoreThanThreeArgumentsCannotBeCalled) {
  // A function receives the main object, a place for its result and three argument slots, so there
  // is nowhere to pass a fourth. The lambda captures nothing and its body is not expected to run.
  auto four = [](tq_main *, tq_expr_value *, tq_expr_arg, tq_expr_arg, tq_expr_arg) { return TQ_OK; };
  // Registering with four arguments is accepted; the refusal comes only when the function is
  // called.
  ASSERT_EQ(tq_expr_add_func(main_, "four", 4, four), TQ_OK);
  messages().clear();
  EXPECT_EQ(eval("four(\"a\", 2, 3, 4)"), "failed");
  // The call passes as many arguments as the entry asks for, so the warning is about the limit of
  // three and not about a wrong count.
  EXPECT_EQ(logged(), "expr [WARN] tq_expr_do_func: Too much parameters for function 'four'.");
}

TEST_F(ExprTest, RemovedOperatorIsReported) {
  // An operator whose function entry has another arity is not usable.
  ASSERT_EQ(tq_expr_add_func(main_, "*", 1, tq_expr_fn(nullptr)), TQ_OK);
  messages().clear();
  // An operator is looked up by its symbol and needs an entry for two arguments. The entry now
  // asks for one and holds a null function, so it has to be rejected before anything is called
  // through it.
  EXPECT_EQ(eval("2 * 3"), "failed");
  // The evaluator reports this as an unknown operator, not as a wrong argument count, which is the
  // message for calls by name.
  EXPECT_EQ(logged(), "expr [WARN] tq_expr_eval: Unknown operator (*).");
}

}  // namespace
