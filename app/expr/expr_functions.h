// The function library of the expression language (the five operators
// included) and the text forms and literal readers the library shares with
// the evaluator.
#pragma once

#include <string>

#include "expr_eval.h"

// The five operators, also callable as plus, minus, mult, div and mod.
enum tq_expr_operator { TQ_EXPR_PLUS, TQ_EXPR_MINUS, TQ_EXPR_MULT, TQ_EXPR_DIV, TQ_EXPR_MOD };
// Applies `op` to the two operands; the result has the kind of the left one.
ystatus tq_expr_operate(tq_main *main, tq_expr_operator op, const tq_expr_value &left,
                        const tq_expr_value &right, tq_expr_value *result);
// An operator in the shape of the function table.
template <tq_expr_operator op>
ystatus tq_expr_f_operator(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                           tq_expr_value = {}) {
  return tq_expr_operate(main, op, left, right, result);
}

// The trigonometric functions, in degrees: a scalar in, a scalar out.
enum tq_expr_angle_function {
  TQ_EXPR_SIN,
  TQ_EXPR_COS,
  TQ_EXPR_TAN,
  TQ_EXPR_ASIN,
  TQ_EXPR_ACOS,
  TQ_EXPR_ATAN
};
ystatus tq_expr_trigonometry(tq_expr_angle_function fn, const tq_expr_value &x, tq_expr_value *result);
// A trigonometric function in the shape of the function table.
template <tq_expr_angle_function fn>
ystatus tq_expr_f_trigonometric(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value = {},
                                tq_expr_value = {}) {
  return tq_expr_trigonometry(fn, x, result);
}

// One-argument functions; the two trailing arguments are unused.
#define TQ_EXPR_UNARY(name) \
  ystatus name(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value = {}, tq_expr_value = {})
TQ_EXPR_UNARY(tq_expr_f_var);
TQ_EXPR_UNARY(tq_expr_f_width);
TQ_EXPR_UNARY(tq_expr_f_height);
TQ_EXPR_UNARY(tq_expr_f_landscape);
TQ_EXPR_UNARY(tq_expr_f_strlen);
// Turns any value into its text form; fails only when memory runs out.
TQ_EXPR_UNARY(tq_expr_f_string);
TQ_EXPR_UNARY(tq_expr_f_scalar);
TQ_EXPR_UNARY(tq_expr_f_value);
TQ_EXPR_UNARY(tq_expr_f_element);
TQ_EXPR_UNARY(tq_expr_f_color);
#undef TQ_EXPR_UNARY

// Width of `text` in the font named `font` at `size`, as a measure in points.
ystatus tq_expr_f_strwidth(tq_main *main, tq_expr_value *result, tq_expr_value font, tq_expr_value size,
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
