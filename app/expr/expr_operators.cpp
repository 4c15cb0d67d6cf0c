// The five operators of the expression language. The result has the kind of
// the left operand; a right-hand measure is converted into the unit of the
// left one (the default unit when the left is a scalar); a string on the left
// only concatenates.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "expr_functions.h"
#include "model/model.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "expr"

namespace {

enum class tq_op { plus, minus, mult, div, mod };

// Messages carry the name of the operator function that was called
// (YLOG_AS with `function`).

// Truncates toward zero to a 32-bit integer, saturating outside its range
// (NaN reads as 0) so that no out-of-range conversion can happen.
int32_t truncate32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// Remainder of truncated operands with the sign of the dividend; the divisor
// has been checked to be nonzero.
double remainder32(int32_t a, int32_t b) {
  if (b == -1) return 0;  // INT32_MIN % -1 would overflow
  return static_cast<double>(a % b);
}

double combine(tq_op op, double a, double b) {
  switch (op) {
    case tq_op::plus:
      return a + b;
    case tq_op::minus:
      return a - b;
    case tq_op::mult:
      return a * b;
    case tq_op::div:
      return a / b;
    case tq_op::mod:
      return remainder32(truncate32(a), truncate32(b));
  }
  return 0;
}

// True when `divisor` may be used: a remainder refuses one that truncates to
// 0 (a plain division has been checked before the pair is chosen).
bool divisor_ok(tq_op op, double divisor, const char *function) {
  if (op == tq_op::mod && truncate32(divisor) == 0) {
    YLOG_AS(function, WARN, "Invalid second parameter (division by 0).");
    return false;
  }
  return true;
}

// A colour component, limited to 1 from above only: subtracting may leave it
// negative. Remainders work on the 0 to 255 scale.
double combine_component(tq_op op, double a, double b) {
  double component =
      op == tq_op::mod ? remainder32(truncate32(a * 255), truncate32(b * 255)) / 255 : combine(op, a, b);
  return component > 1 ? 1 : component;
}

bool component_divisor_ok(tq_op op, double divisor, const char *function) {
  return divisor_ok(op, op == tq_op::mod ? divisor * 255 : divisor, function);
}

bool is_zero_divisor(const tq_expr_value &right) {
  switch (right.kind) {
    case TQ_EXPR_SCALAR:
      return right.scalar == 0;
    case TQ_EXPR_MEASURE:
      return right.measure.value == 0;
    case TQ_EXPR_ELEMENT:
      return right.element.width.value == 0 || right.element.height.value == 0;
    case TQ_EXPR_COLOR:
      return right.color.red == 0 || right.color.green == 0 || right.color.blue == 0;
    default:
      return false;
  }
}

int invalid_second(const char *function) {
  YLOG_AS(function, WARN, "Invalid second parameter.");
  return -22;
}

// The text a string "+" appends for the right operand.
std::string appended_text(const tq_main *main, const tq_expr_value &right) {
  switch (right.kind) {
    case TQ_EXPR_SCALAR:
      return tq_expr_number_text(main, right.scalar);
    case TQ_EXPR_MEASURE:
      return tq_expr_number_text(main, tq_measure_convert(right.measure, main->default_unit));
    case TQ_EXPR_STRING:
      return right.string ? right.string : "";
    default:
      return tq_expr_color_text(right.color);
  }
}

int concatenate(tq_main *main, tq_op op, const tq_expr_value &left, const tq_expr_value &right,
                tq_expr_value *result, const char *function) {
  if (op != tq_op::plus) {
    YLOG_AS(function, WARN, "Invalid first parameter (string).");
    return -22;
  }
  if (right.kind == TQ_EXPR_ELEMENT) {
    YLOG_AS(function, WARN, "Invalid second parameter (element).");
    return -22;
  }
  if (right.kind < TQ_EXPR_SCALAR || right.kind > TQ_EXPR_COLOR) return invalid_second(function);
  std::string text = left.string ? left.string : "";
  text += appended_text(main, right);
  char *copy = tq_expr_dup_text(text.data(), text.size());
  if (!copy) return -12;
  result->kind = TQ_EXPR_STRING;
  result->string = copy;
  return 1;
}

int scalar_left(tq_main *main, tq_op op, double left, const tq_expr_value &right, tq_expr_value *result,
                const char *function) {
  double divisor;
  if (right.kind == TQ_EXPR_SCALAR)
    divisor = right.scalar;
  else if (right.kind == TQ_EXPR_MEASURE)
    divisor = tq_measure_convert(right.measure, main->default_unit);
  else
    return invalid_second(function);
  if (!divisor_ok(op, divisor, function)) return -22;
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = combine(op, left, divisor);
  return 1;
}

int measure_left(tq_op op, tq_measure left, const tq_expr_value &right, tq_expr_value *result,
                 const char *function) {
  double divisor;
  if (right.kind == TQ_EXPR_SCALAR)
    divisor = right.scalar;
  else if (right.kind == TQ_EXPR_MEASURE)
    divisor = tq_measure_convert(right.measure, left.unit);
  else
    return invalid_second(function);
  if (!divisor_ok(op, divisor, function)) return -22;
  result->kind = TQ_EXPR_MEASURE;
  result->measure = {left.unit, combine(op, left.value, divisor)};
  return 1;
}

int element_left(tq_op op, const tq_expr_element &left, const tq_expr_value &right, tq_expr_value *result,
                 const char *function) {
  double width, height;
  switch (right.kind) {
    case TQ_EXPR_SCALAR:
      width = height = right.scalar;
      break;
    case TQ_EXPR_MEASURE:
      width = tq_measure_convert(right.measure, left.width.unit);
      height = tq_measure_convert(right.measure, left.height.unit);
      break;
    case TQ_EXPR_ELEMENT:
      width = tq_measure_convert(right.element.width, left.width.unit);
      height = tq_measure_convert(right.element.height, left.height.unit);
      break;
    case TQ_EXPR_COLOR:
      if (op == tq_op::plus || op == tq_op::mult) return invalid_second(function);
      YLOG_AS(function, WARN, "Invalid second parameter (color).");
      return -22;
    default:
      return invalid_second(function);
  }
  if (!divisor_ok(op, width, function) || !divisor_ok(op, height, function)) return -22;
  result->kind = TQ_EXPR_ELEMENT;
  result->element = {{left.width.unit, combine(op, left.width.value, width)},
                     {left.height.unit, combine(op, left.height.value, height)}};
  return 1;
}

int color_left(tq_op op, const tq_expr_color &left, const tq_expr_value &right, tq_expr_value *result,
               const char *function) {
  tq_expr_color other;
  if (right.kind == TQ_EXPR_SCALAR)
    other = {right.scalar, right.scalar, right.scalar};
  else if (right.kind == TQ_EXPR_COLOR)
    other = right.color;
  else
    return invalid_second(function);
  if (!component_divisor_ok(op, other.red, function) || !component_divisor_ok(op, other.green, function) ||
      !component_divisor_ok(op, other.blue, function))
    return -22;
  result->kind = TQ_EXPR_COLOR;
  result->color = {combine_component(op, left.red, other.red), combine_component(op, left.green, other.green),
                   combine_component(op, left.blue, other.blue)};
  return 1;
}

int operate(tq_main *main, tq_op op, const tq_expr_value &left, const tq_expr_value &right,
            tq_expr_value *result, const char *function) {
  if (!main || !result) return -22;
  if (left.kind == TQ_EXPR_STRING) return concatenate(main, op, left, right, result, function);
  if (op == tq_op::div && is_zero_divisor(right)) {
    YLOG_AS(function, WARN, "Invalid second parameter (division by 0).");
    return -22;
  }
  switch (left.kind) {
    case TQ_EXPR_SCALAR:
      return scalar_left(main, op, left.scalar, right, result, function);
    case TQ_EXPR_MEASURE:
      return measure_left(op, left.measure, right, result, function);
    case TQ_EXPR_ELEMENT:
      return element_left(op, left.element, right, result, function);
    case TQ_EXPR_COLOR:
      return color_left(op, left.color, right, result, function);
    default:
      return invalid_second(function);
  }
}

}  // namespace

int tq_expr_f_plus(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                   tq_expr_value) {
  return operate(main, tq_op::plus, left, right, result, __func__);
}

int tq_expr_f_minus(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                    tq_expr_value) {
  return operate(main, tq_op::minus, left, right, result, __func__);
}

int tq_expr_f_mult(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                   tq_expr_value) {
  return operate(main, tq_op::mult, left, right, result, __func__);
}

int tq_expr_f_div(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                  tq_expr_value) {
  return operate(main, tq_op::div, left, right, result, __func__);
}

int tq_expr_f_mod(tq_main *main, tq_expr_value *result, tq_expr_value left, tq_expr_value right,
                  tq_expr_value) {
  return operate(main, tq_op::mod, left, right, result, __func__);
}
