// The built-in constants and functions, and the variable and function tables.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "expr/expr_functions.h"
#include "expr_support.h"

namespace {

// Checks the state behind the expression language: the order and size of the variable and function
// tables, what setters and getters do to an entry, how precision is read and how it shapes number
// text. The tests change main_ through the tq_expr_ calls, then look at main_->expr directly or
// evaluate a text that reads the changed entry. The last test frees the context and expects later
// sets, lookups and evaluations to be refused. The names below are in table order, since the first
// test compares them by index.
const char *const kPaperNames[] = {
    "4A0",       "2A0",
    "A0",        "A1",
    "A2",        "A3",
    "A4",        "A5",
    "A6",        "A7",
    "A8",        "A9",
    "A10",       "RA0",
    "RA1",       "RA2",
    "RA3",       "RA4",
    "SRA0",      "SRA1",
    "SRA2",      "SRA3",
    "SRA4",      "B0",
    "B1",        "B2",
    "B3",        "B4",
    "B5",        "B6",
    "B7",        "B8",
    "B9",        "B10",
    "C0",        "C1",
    "C2",        "C3",
    "C4",        "C5",
    "C6",        "C7",
    "C8",        "C9",
    "C10",       "D0",
    "D1",        "D2",
    "D3",        "D4",
    "D5",        "D6",
    "D7",        "D8",
    "D9",        "D10",
    "LETTER",    "LEGAL",
    "LEDGER",    "SEMI_LETTER",
    "EXECUTIVE", "TABLOID",
    "DL",        "COM10",
    "MONARCH",   "E0",
    "E1",        "E2",
    "E3",        "E4",
    "E5",        "E6",
    "E7",        "E8",
    "E9",        "E10",
    "E_A3",      "E_A3_2",
    "E_A4",      "E_A4_2",
    "E_A5",      "E_A5_2",
    "E_A6",      "E_A7",
    "E_B4",      "E_B4_2",
    "E_B5",      "E_B6",
    "E_B7",      "E_B8",
    "ID1",       "ID2",
    "ID3",       "BUSINESS_CARD",
};

// The pointer is borrowed: the table keeps ownership. The index is not checked here, so a caller
// must first make sure of the table's size.
const tq_expr_value *variable_at(const tq_main *main, uint32_t i) {
  return main->expr.variables[i].get();
}

TEST_F(ExprTest, ConstantsAreEnteredInOrder) {
  // These seventeen names fill entries 0 to 16; the paper names are appended after them, from
  // entry 17.
  std::vector<std::string> expected = {
      "DECK_TOTAL", "PI",        "BLACK",       "WHITE",          "GREY",       "RED",
      "GREEN",      "BLUE",      "YELLOW",      "TURQUOISE",      "PURPLE",     "DARK_RED",
      "DARK_GREEN", "DARK_BLUE", "DARK_YELLOW", "DARK_TURQUOISE", "DARK_PURPLE"};
  expected.insert(expected.end(), std::begin(kPaperNames), std::end(kPaperNames));
  // 17 + 94 paper names = 111. This first check guards the test's own list, the next one the real
  // table. Both must be ASSERTs, because the loops below index up to 110 in each.
  ASSERT_EQ(expected.size(), 111u);
  ASSERT_EQ(main_->expr.variables.size(), 111u);
  for (uint32_t i = 0; i < 111; i++) EXPECT_EQ(variable_at(main_, i)->name, expected[i]) << "entry " << i;
  // Entry 17 is "4A0", the first paper size. From there on an entry of another kind means that
  // something was inserted among the sizes.
  for (uint32_t i = 17; i < 111; i++) EXPECT_EQ(variable_at(main_, i)->kind, TQ_EXPR_ELEMENT) << expected[i];
  // -1 stands for no precision set; numbers then become text with six decimals.
  EXPECT_EQ(main_->expr.precision, -1);
  EXPECT_EQ(logged(), "");
}

TEST_F(ExprTest, ConstantValues) {
  // "$4A0" also shows that a variable name may start with a digit.
  const struct {
    const char *text, *expected;
  } cases[] = {
      {"$DECK_TOTAL", "scalar 0"},
      {"$PI", "scalar 3.14159"},
      {"$DARK_TURQUOISE", "color 0 0.5 0.5"},
      {"$YELLOW", "color 1 1 0"},
      {"$E_A4_2", "element 115 mm x 312 mm"},
      {"$SEMI_LETTER", "element 5.5 in x 8.5 in"},
      {"$EXECUTIVE", "element 7.25 in x 10.5 in"},
      {"$4A0", "element 1682 mm x 2378 mm"},
  };
  for (const auto &c : cases) EXPECT_EQ(eval(c.text), c.expected) << c.text;
  // The last argument is the length of the name, 2 for "PI", so it must change along with the
  // name.
  const tq_expr_value *pi = tq_expr_find_var(main_, "PI", 2);
  ASSERT_NE(pi, nullptr);
  // The text form above shows only six significant digits, so the stored double is compared
  // directly.
  EXPECT_EQ(pi->scalar, 3.141592653589793);
}

TEST_F(ExprTest, FunctionsAreRegisteredInOrder) {
  // The order is part of the check, so a new function needs its row at the matching place. "join"
  // has no entry here, although expressions can call it with one to four arguments.
  const struct {
    const char *name;
    int arity;
  } expected[] = {{"var", 1},
                  {"width", 1},
                  {"height", 1},
                  {"landscape", 1},
                  {"plus", 2},
                  {"minus", 2},
                  {"mult", 2},
                  {"div", 2},
                  {"mod", 2},
                  {"+", 2},
                  {"-", 2},
                  {"*", 2},
                  {"/", 2},
                  {"%", 2},
                  {"strlen", 1},
                  {"strwidth", 3},
                  {"sin", 1},
                  {"cos", 1},
                  {"tan", 1},
                  {"asin", 1},
                  {"acos", 1},
                  {"atan", 1},
                  {"string", 1},
                  {"scalar", 1},
                  {"value", 1},
                  {"element", 1},
                  {"color", 1},
                  // Conditions and text, after the described table.
                  {"not", 1},
                  {"if", 3},
                  {"empty", 1},
                  {"contains", 2},
                  {"upper", 1},
                  {"lower", 1},
                  {"replace", 3},
                  {"substr", 3}};
  // Must stop the test on a mismatch, or the loop could index past the end of the shorter list.
  ASSERT_EQ(main_->expr.functions.size(), std::size(expected));
  for (uint32_t i = 0; i < std::size(expected); i++) {
    const tq_expr_func *entry = main_->expr.functions[i].get();
    EXPECT_EQ(entry->name, expected[i].name);
    EXPECT_EQ(entry->arity, expected[i].arity) << expected[i].name;
  }
  // Word and symbol names share their functions.
  EXPECT_EQ(tq_expr_find_func(main_, "plus", 4)->fn, tq_expr_find_func(main_, "+", 1)->fn);
  // Both entries hold the same function, so "mod(7, 3)" and "7 % 3" cannot come to differ. The
  // numbers 3 and 1 are name lengths.
  EXPECT_EQ(tq_expr_find_func(main_, "mod", 3)->fn, tq_expr_find_func(main_, "%", 1)->fn);
}

TEST_F(ExprTest, SetVariableReplacesBuiltInUnderTheExactName) {
  ASSERT_EQ(tq_expr_set_scalar(main_, "PI", 3), 1);
  ASSERT_EQ(tq_expr_set_color(main_, "RED", 0, 1, 0), 1);
  // Setting an existing name reuses its entry, so the two sets above leave the count at 111.
  EXPECT_EQ(main_->expr.variables.size(), 111u);
  EXPECT_EQ(eval("$PI"), "scalar 3");
  EXPECT_EQ(eval("$RED"), "color 0 1 0");
  // Names are case-sensitive: "pi" becomes entry number 112 and "PI" keeps its 3, which makes the
  // sum below 4 + 3 = 7.
  ASSERT_EQ(tq_expr_set_scalar(main_, "pi", 4), 1);
  EXPECT_EQ(main_->expr.variables.size(), 112u);
  EXPECT_EQ(eval("$pi + $PI"), "scalar 7");
}

TEST_F(ExprTest, SettersChangeKindAndReleaseReplacedText) {
  // Leak detection checks that each replaced text is released.
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL", "first"), 1);
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL", "second"), 1);
  EXPECT_EQ(eval("$LABEL"), "string 'second'");
  // The same entry goes from text to measure here and to element next; the value read back must
  // show nothing of the earlier kind.
  ASSERT_EQ(tq_expr_set_measure(main_, "LABEL", {TQ_CENTIMETER, 2}), 1);
  EXPECT_EQ(eval("$LABEL"), "measure 2 cm");
  ASSERT_EQ(tq_expr_set_element(main_, "LABEL", {TQ_INCH, 1}, {TQ_MILLIMETER, 2}), 1);
  EXPECT_EQ(eval("$LABEL"), "element 1 in x 2 mm");
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL", nullptr), 1);
  // A null text is stored as an empty string, not refused. Adding 1 shows this: the result is a
  // string holding just the number's text, where a scalar entry would have given a scalar.
  EXPECT_EQ(eval("$LABEL + 1"), "string '1.000000'");
  // A string set from the variable's own text is copied before the old one goes.
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL", "self"), 1);
  const tq_expr_value *label = tq_expr_find_var(main_, "LABEL", 5);
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL", label->string.c_str()), 1);
  EXPECT_EQ(eval("$LABEL"), "string 'self'");
}

TEST_F(ExprTest, GetVarCopiesNameAndText) {
  ASSERT_EQ(tq_expr_set_string(main_, "T", "text"), 1);
  tq_expr_value copy;
  ASSERT_EQ(tq_expr_get_var(main_, "T", &copy), 1);
  EXPECT_EQ(copy.name, "T");
  EXPECT_EQ(copy.string, "text");
  // The copy is the caller's own: changing the variable leaves it as it was.
  ASSERT_EQ(tq_expr_set_string(main_, "T", "changed"), 1);
  EXPECT_EQ(copy.string, "text");
  // An unknown name is reported by the status alone. Reading it as "$NONE" in an expression would
  // also log a warning, but here the log must stay empty.
  EXPECT_EQ(tq_expr_get_var(main_, "NONE", &copy), TQ_EINVAL);
  EXPECT_EQ(logged(), "");
}

TEST_F(ExprTest, VarReadsAComputedName) {
  ASSERT_EQ(tq_expr_set_string(main_, "LABEL3", "third"), 1);
  ASSERT_EQ(tq_expr_set_scalar(main_, "odd name!", 5), 1);
  // With precision 0 the sum "LABEL" + 3 is "LABEL3". At the default of six decimals it would be
  // "LABEL3.000000", and the lookup would miss.
  main_->expr.precision = 0;
  EXPECT_EQ(eval("var(\"LABEL\" + 3)"), "string 'third'");
  // var takes its whole string as the name, so a space and punctuation are allowed in it.
  EXPECT_EQ(eval("var(\"odd name!\") * 2"), "scalar 10");
  messages().clear();
  // The computed name "LABEL4" does not exist: evaluation fails, yet var logs nothing, unlike an
  // unknown name after "$".
  EXPECT_EQ(eval("var(\"LABEL\" + 4)"), "failed");
  EXPECT_EQ(logged(), "");
}

TEST_F(ExprTest, AddFuncReplacesArityAndFunction) {
  // The entry for "sin" takes over the function of "plus" and a count of two, so sin(1, 2) adds: 1
  // + 2 = 3.
  ASSERT_EQ(tq_expr_add_func(main_, "sin", 2, tq_expr_find_func(main_, "plus", 4)->fn), TQ_OK);
  // Still 35 entries: adding under a known name replaces that entry in place.
  EXPECT_EQ(main_->expr.functions.size(), 35u);
  EXPECT_EQ(eval("sin(1, 2)"), "scalar 3");
  tq_expr_func entry;
  // Here the 2 is the argument count, not a name length as in tq_expr_find_func.
  ASSERT_EQ(tq_expr_get_func(main_, "sin", 2, &entry), 1);
  EXPECT_EQ(entry.name, "sin");
  EXPECT_EQ(entry.arity, 2);
}

TEST_F(ExprTest, Precision) {
  // Leading digits are read and the rest ignored, so "2abc" gives 2. Text without leading digits
  // gives 0, "-1" included, and a huge number is cut to 1074. Empty or null text is refused.
  const struct {
    const char *text;
    int status, precision;
    const char *warning;
  } cases[] = {
      {"3", 1, 3, ""},
      {"2abc", 1, 2, ""},
      {"abc", 1, 0, ""},
      {"-1", 1, 0, ""},
      {"99999999999999999999", 1, 1074, ""},
      {"", TQ_EINVAL, 7, "expr [WARN] tq_expr_set_precision: Empty precision."},
      {nullptr, TQ_EINVAL, 7, "expr [WARN] tq_expr_set_precision: Empty precision."},
  };
  for (const auto &c : cases) {
    messages().clear();
    // No accepted case results in 7, so finding 7 afterwards proves that a refused text left the
    // precision alone.
    main_->expr.precision = 7;
    EXPECT_EQ(tq_expr_set_precision(main_, c.text), c.status);
    EXPECT_EQ(main_->expr.precision, c.precision);
    EXPECT_EQ(logged(), c.warning);
  }
  main_->expr.precision = 1074;
  // "1." and 1074 zeros make 1076 characters, so the largest precision works through an expression
  // too.
  EXPECT_EQ(eval("strlen(string(1))"), "scalar 1076");
}

// Numbers become text in the fixed form of printf's "%.*f" at the current
// precision (6 when none is set): ties go to the even digit, and the signs
// of zero, the infinities and NaN are written as printf writes them.
TEST_F(ExprTest, NumberTextIsPrintfsFixedForm) {
  // 0.125, 0.375, 2.5 and 3.5 are exact in binary, so they are true ties: 0.125 goes down to 0.12
  // and 0.375 up to 0.38, each ending in an even digit.
  const struct {
    double number;
    int precision;
    const char *text;
  } cases[] = {
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-0.0, 1, "-0.0"},
      {-1.25, -1, "-1.250000"},
      {1e21, 0, "1000000000000000000000"},
      {1.0 / 3, 17, "0.33333333333333331"},
      {HUGE_VAL, 2, "inf"},
      {-HUGE_VAL, 0, "-inf"},
      {NAN, 3, "nan"},
  };
  for (const auto &c : cases) {
    main_->expr.precision = c.precision;
    EXPECT_EQ(tq_expr_number_text(main_, c.number), c.text) << c.number << " at " << c.precision;
  }
  // Long texts: the largest number at the largest precision.
  main_->expr.precision = 1074;
  // The text needs 1385 characters: a sign, 309 digits, the point and 1074 decimals. With the
  // closing null it fits in 2000.
  char expected[2000];
  snprintf(expected, sizeof expected, "%.*f", 1074, -1.7976931348623157e308);
  EXPECT_EQ(tq_expr_number_text(main_, -1.7976931348623157e308), expected);
  // 5e-324 is the smallest positive double. Its text is "0." and 1074 decimals, so 1076
  // characters.
  EXPECT_EQ(tq_expr_number_text(main_, 5e-324).size(), 1076u);
}

TEST_F(ExprTest, MissingContextRefusesEverySetAndLookup) {
  // Empties the expression context but not main_ itself, which the checks below go on using.
  tq_expr_free(main_);
  EXPECT_TRUE(main_->expr.variables.empty());
  EXPECT_TRUE(main_->expr.functions.empty());
  // A setter must not quietly build a new table after the free; each one answers TQ_EINVAL
  // instead.
  EXPECT_EQ(tq_expr_set_scalar(main_, "A", 1), TQ_EINVAL);
  EXPECT_EQ(tq_expr_set_measure(main_, "A", {TQ_POINT, 1}), TQ_EINVAL);
  EXPECT_EQ(tq_expr_set_string(main_, "A", "a"), TQ_EINVAL);
  EXPECT_EQ(tq_expr_set_element(main_, "A", {TQ_POINT, 1}, {TQ_POINT, 1}), TQ_EINVAL);
  EXPECT_EQ(tq_expr_set_color(main_, "A", 1, 1, 1), TQ_EINVAL);
  EXPECT_EQ(tq_expr_add_func(main_, "f", 1, nullptr), TQ_EINVAL);
  tq_expr_value value;
  EXPECT_EQ(tq_expr_get_var(main_, "PI", &value), TQ_EINVAL);
  EXPECT_EQ(eval("$PI"), "failed");
  // Even an expression that names no variable or function fails once the context is gone.
  EXPECT_EQ(eval("1 + 2"), "failed");
  EXPECT_EQ(tq_expr_init(nullptr), TQ_EINVAL);
}

}  // namespace
