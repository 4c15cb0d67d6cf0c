// The function library of the expression language (the five operators
// included) and the text forms and literal readers the library shares with
// the evaluator.
#pragma once

#include <span>
#include <string>

#include "expr_eval.h"

// The five operators, also callable as plus, minus, mult, div and mod.
enum tq_expr_operator { TQ_EXPR_PLUS, TQ_EXPR_MINUS, TQ_EXPR_MULT, TQ_EXPR_DIV, TQ_EXPR_MOD };
// Applies `op` to the two operands; the result has the kind of the left one.
ystatus tq_expr_operate(tq_main *main, tq_expr_operator op, const tq_expr_value &left,
                        const tq_expr_value &right, tq_expr_value *result);
// An operator in the shape of the function table.
template <tq_expr_operator op>
ystatus tq_expr_f_operator(tq_main *main, tq_expr_value *result, tq_expr_arg left, tq_expr_arg right,
                           tq_expr_arg = {}) {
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
ystatus tq_expr_trigonometry(tq_expr_angle_function fn, tq_expr_arg x, tq_expr_value *result);
// A trigonometric function in the shape of the function table.
template <tq_expr_angle_function fn>
ystatus tq_expr_f_trigonometric(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg = {},
                                const tq_expr_value & = {}) {
  return tq_expr_trigonometry(fn, x, result);
}

// One-argument functions; the two trailing arguments are unused.
#define TQ_EXPR_UNARY(name) \
  ystatus name(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg = {}, tq_expr_arg = {})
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
// 1 when `x` is not true (tq_expr_is_true), else 0.
TQ_EXPR_UNARY(tq_expr_f_not);
// 1 for the empty text, 0 for anything else.
TQ_EXPR_UNARY(tq_expr_f_empty);
// The text form of `x` in upper or lower case (ASCII and Latin-1 letters).
TQ_EXPR_UNARY(tq_expr_f_upper);
TQ_EXPR_UNARY(tq_expr_f_lower);
#undef TQ_EXPR_UNARY

// `then` when `condition` is true, else `otherwise`.
ystatus tq_expr_f_if(tq_main *main, tq_expr_value *result, tq_expr_arg condition, tq_expr_arg then,
                     tq_expr_arg otherwise);
// 1 when the text form of `part` occurs in that of `text`, else 0.
ystatus tq_expr_f_contains(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg part,
                           tq_expr_arg = {});
// `text` with every occurrence of `from` replaced by `to`.
ystatus tq_expr_f_replace(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg from,
                          tq_expr_arg to);
// `length` characters of `text` from character `start` (counted from 0).
ystatus tq_expr_f_substr(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg start,
                         tq_expr_arg length);

// Functions that take any number of arguments, found by name before the
// function table: join(separator, item, ...) joins the items that are not
// empty with the separator between them.
typedef ystatus (*tq_expr_variadic_fn)(tq_main *main, tq_expr_value *result,
                                       std::span<const tq_expr_value> args);
ystatus tq_expr_f_join(tq_main *main, tq_expr_value *result, std::span<const tq_expr_value> args);
// The variadic function named `name`, or null.
tq_expr_variadic_fn tq_expr_find_variadic(const char *name);

// Width of `text` in the font named `font` at `size`, as a measure in points.
ystatus tq_expr_f_strwidth(tq_main *main, tq_expr_value *result, tq_expr_arg font, tq_expr_arg size,
                           tq_expr_arg text);

// Makes `result` the string `text`. TQ_OK or TQ_ENOMEM.
ystatus tq_expr_set_text(tq_expr_value *result, const std::string &text);
// The text form of any value, as string() gives it ("" when memory runs out).
std::string tq_expr_text_form(tq_main *main, const tq_expr_value &value);
// A number in the context's precision ("%f" when it is negative).
std::string tq_expr_number_text(const tq_main *main, double number);
// True when `value` is printed as the text it was written with: a number or
// length that has one, while no precision is given.
bool tq_expr_prints_as_written(const tq_main *main, const tq_expr_value &value);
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
