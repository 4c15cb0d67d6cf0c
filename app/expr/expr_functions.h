// The function library of the expression language (the five operators
// included) and the text forms and literal readers the library shares with
// the evaluator.
#pragma once

#include <string>

#include "expr_eval.h"

// Operators, also callable as plus, minus, mult, div and mod. The result has
// the kind of the left operand.
int tq_expr_f_plus(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                   tq_expr_value unused = {});
int tq_expr_f_minus(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                    tq_expr_value unused = {});
int tq_expr_f_mult(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                   tq_expr_value unused = {});
int tq_expr_f_div(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                  tq_expr_value unused = {});
int tq_expr_f_mod(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                  tq_expr_value unused = {});

// One-argument functions; the two trailing arguments are unused.
#define TQ_EXPR_UNARY(name) \
  int name(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value = {}, tq_expr_value = {})
TQ_EXPR_UNARY(tq_expr_f_var);
TQ_EXPR_UNARY(tq_expr_f_width);
TQ_EXPR_UNARY(tq_expr_f_height);
TQ_EXPR_UNARY(tq_expr_f_landscape);
TQ_EXPR_UNARY(tq_expr_f_strlen);
TQ_EXPR_UNARY(tq_expr_f_sin);
TQ_EXPR_UNARY(tq_expr_f_cos);
TQ_EXPR_UNARY(tq_expr_f_tan);
TQ_EXPR_UNARY(tq_expr_f_asin);
TQ_EXPR_UNARY(tq_expr_f_acos);
TQ_EXPR_UNARY(tq_expr_f_atan);
// Turns any value into its text form; never fails.
TQ_EXPR_UNARY(tq_expr_f_string);
TQ_EXPR_UNARY(tq_expr_f_scalar);
TQ_EXPR_UNARY(tq_expr_f_value);
TQ_EXPR_UNARY(tq_expr_f_element);
TQ_EXPR_UNARY(tq_expr_f_color);
#undef TQ_EXPR_UNARY

// Width of `text` in the font named `font` at `size`, as a measure in points.
int tq_expr_f_strwidth(tq_main *main, tq_expr_value *result, tq_expr_value font, tq_expr_value size,
                       tq_expr_value text);

// A number in the context's precision ("%f" when it is negative).
std::string tq_expr_number_text(const tq_main *main, double number);
// "#rrggbb"; a component outside 0 to 1 is written as 00 or ff.
std::string tq_expr_color_text(const tq_expr_color &color);
// "pt", "mm", "cm", and "in" for any other code.
const char *tq_expr_unit_name(tq_unit unit);
// The unit of two letters "pt", "mm", "cm" or "in" in any case, or -1.
int tq_expr_unit_of_letters(char first, char second);
// Reads "<number>x<number><unit>" as scanned by "%lfx%lf%c%c"; anything after
// the two unit letters is ignored. False when the text does not match.
bool tq_expr_parse_element(const char *text, tq_expr_element *element);
// Reads red, green and blue from the first six characters of `hex`, two per
// component; a character that is no hexadecimal digit reads as 0.
tq_expr_color tq_expr_parse_color(const char *hex);
