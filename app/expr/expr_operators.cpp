// The five operators of the expression language. The result has the kind of
// the left operand; a right-hand measure is converted into the unit of the
// left one (the default unit when the left is a scalar); a string on the left
// only concatenates.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "expr_functions.h"
#include "expr_messages.h"
#include "model/model.h"

#define YLOG_MODULE_NAME "expr"

namespace {

// The operation each operator reports under, by tq_expr_operator.
constexpr const char *kOperations[] = {kOpExprPlus, kOpExprMinus, kOpExprMult, kOpExprDiv, kOpExprMod};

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

double combine(tq_expr_operator op, double a, double b) {
  switch (op) {
    case TQ_EXPR_PLUS:
      return a + b;
    case TQ_EXPR_MINUS:
      return a - b;
    case TQ_EXPR_MULT:
      return a * b;
    case TQ_EXPR_DIV:
      return a / b;
    case TQ_EXPR_MOD:
      return remainder32(truncate32(a), truncate32(b));
  }
  return 0;
}

// True when `divisor` may be used: a remainder refuses one that truncates to
// 0 (a plain division has been checked before the pair is chosen).
bool divisor_ok(tq_expr_operator op, double divisor, const char *operation) {
  if (op == TQ_EXPR_MOD && truncate32(divisor) == 0) {
    YLOG_SAY(operation, kMsgDivisionByZero);
    return false;
  }
  return true;
}

// A colour component, limited to 1 from above only: subtracting may leave it
// negative. Remainders work on the 0 to 255 scale.
double combine_component(tq_expr_operator op, double a, double b) {
  double component =
      op == TQ_EXPR_MOD ? remainder32(truncate32(a * 255), truncate32(b * 255)) / 255 : combine(op, a, b);
  return component > 1 ? 1 : component;
}

bool component_divisor_ok(tq_expr_operator op, double divisor, const char *operation) {
  return divisor_ok(op, op == TQ_EXPR_MOD ? divisor * 255 : divisor, operation);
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

ystatus invalid_second(const char *operation) {
  YLOG_SAY(operation, kMsgInvalidSecond);
  return TQ_EINVAL;
}

// The text a string "+" appends for the right operand.
std::string appended_text(const tq_main *main, const tq_expr_value &right) {
  if (tq_expr_prints_as_written(main, right)) return *right.written;
  switch (right.kind) {
    case TQ_EXPR_SCALAR:
      return tq_expr_number_text(main, right.scalar);
    case TQ_EXPR_MEASURE:
      return tq_expr_number_text(main, tq_measure_convert(right.measure, main->default_unit));
    case TQ_EXPR_STRING:
      return right.string.c_str();
    default:
      return tq_expr_color_text(right.color);
  }
}

ystatus concatenate(tq_main *main, tq_expr_operator op, const tq_expr_value &left, const tq_expr_value &right,
                    tq_expr_value *result, const char *operation) {
  if (op != TQ_EXPR_PLUS) {
    YLOG_SAY(operation, kMsgInvalidFirstString);
    return TQ_EINVAL;
  }
  if (right.kind == TQ_EXPR_ELEMENT) {
    YLOG_SAY(operation, kMsgInvalidSecondElement);
    return TQ_EINVAL;
  }
  if (right.kind < TQ_EXPR_SCALAR || right.kind > TQ_EXPR_COLOR) return invalid_second(operation);
  std::string text = left.string.c_str();
  text += appended_text(main, right);
  return tq_expr_set_text(result, text);
}

ystatus scalar_left(tq_main *main, tq_expr_operator op, double left, const tq_expr_value &right,
                    tq_expr_value *result, const char *operation) {
  double divisor;
  if (right.kind == TQ_EXPR_SCALAR)
    divisor = right.scalar;
  else if (right.kind == TQ_EXPR_MEASURE)
    divisor = tq_measure_convert(right.measure, main->default_unit);
  else
    return invalid_second(operation);
  if (!divisor_ok(op, divisor, operation)) return TQ_EINVAL;
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = combine(op, left, divisor);
  return TQ_OK;
}

ystatus measure_left(tq_expr_operator op, tq_measure left, const tq_expr_value &right, tq_expr_value *result,
                     const char *operation) {
  double divisor;
  if (right.kind == TQ_EXPR_SCALAR)
    divisor = right.scalar;
  else if (right.kind == TQ_EXPR_MEASURE)
    divisor = tq_measure_convert(right.measure, left.unit);
  else
    return invalid_second(operation);
  if (!divisor_ok(op, divisor, operation)) return TQ_EINVAL;
  result->kind = TQ_EXPR_MEASURE;
  result->measure = {left.unit, combine(op, left.value, divisor)};
  return TQ_OK;
}

ystatus element_left(tq_expr_operator op, const tq_expr_element &left, const tq_expr_value &right,
                     tq_expr_value *result, const char *operation) {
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
      if (op == TQ_EXPR_PLUS || op == TQ_EXPR_MULT) return invalid_second(operation);
      YLOG_SAY(operation, kMsgInvalidSecondColor);
      return TQ_EINVAL;
    default:
      return invalid_second(operation);
  }
  if (!divisor_ok(op, width, operation) || !divisor_ok(op, height, operation)) return TQ_EINVAL;
  result->kind = TQ_EXPR_ELEMENT;
  result->element = {{left.width.unit, combine(op, left.width.value, width)},
                     {left.height.unit, combine(op, left.height.value, height)}};
  return TQ_OK;
}

ystatus color_left(tq_expr_operator op, const tq_expr_color &left, const tq_expr_value &right,
                   tq_expr_value *result, const char *operation) {
  tq_expr_color other;
  if (right.kind == TQ_EXPR_SCALAR)
    other = {right.scalar, right.scalar, right.scalar};
  else if (right.kind == TQ_EXPR_COLOR)
    other = right.color;
  else
    return invalid_second(operation);
  if (!component_divisor_ok(op, other.red, operation) || !component_divisor_ok(op, other.green, operation) ||
      !component_divisor_ok(op, other.blue, operation))
    return TQ_EINVAL;
  result->kind = TQ_EXPR_COLOR;
  result->color = {combine_component(op, left.red, other.red), combine_component(op, left.green, other.green),
                   combine_component(op, left.blue, other.blue)};
  return TQ_OK;
}

}  // namespace

ystatus tq_expr_operate(tq_main *main, tq_expr_operator op, const tq_expr_value &left,
                        const tq_expr_value &right, tq_expr_value *result) {
  if (!main || !result) return TQ_EINVAL;
  const char *operation = kOperations[op];
  if (left.kind == TQ_EXPR_STRING) return concatenate(main, op, left, right, result, operation);
  if (op == TQ_EXPR_DIV && is_zero_divisor(right)) {
    YLOG_SAY(operation, kMsgDivisionByZero);
    return TQ_EINVAL;
  }
  switch (left.kind) {
    case TQ_EXPR_SCALAR:
      return scalar_left(main, op, left.scalar, right, result, operation);
    case TQ_EXPR_MEASURE:
      return measure_left(op, left.measure, right, result, operation);
    case TQ_EXPR_ELEMENT:
      return element_left(op, left.element, right, result, operation);
    case TQ_EXPR_COLOR:
      return color_left(op, left.color, right, result, operation);
    default:
      return invalid_second(operation);
  }
}
