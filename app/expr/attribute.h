// Evaluation of one attribute text of the deck description.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "expr_eval.h"

// Turns `text` into a value, with numbers written without a unit taking
// `unit`. A plain length ("15", "-2.5mm") is read directly as a measure; any
// other text is evaluated as an expression. TQ_OK or the evaluator's failure.
ystatus tq_eval_attribute(tq_main *main, const char *text, tq_expr_value *result, tq_unit unit);

// "(" + text + ")": the expression read as one operand, as number attributes
// and `value` and `var` contents are.
std::string tq_parenthesized(std::string_view text);

// The truth of a condition (a `when` attribute's text), read as a number
// attribute is, so that a bare 0 is the number 0: false for 0, a length of
// 0 and the empty text (tq_expr_is_true). Empty when the evaluation fails,
// which the evaluator has logged.
std::optional<bool> tq_eval_condition(tq_main *main, const char *text);

// How an attribute's text is handed to tq_eval_attribute.
enum class tq_attribute_form {
  as_written,  // positions, sizes and colours: a plain length is a measure
  as_number,   // numbers: wrapped as "(text)", so that a bare 12 is a scalar
};

// One attribute of an element, read and evaluated at construction with
// `unit` for numbers written without a unit. An absent attribute is not
// evaluated and gives no message; a failed evaluation has been logged by the
// evaluator.
class tq_attribute {
 public:
  tq_attribute(tq_main *main, const ydom_node_t *element, const char *name, tq_unit unit,
               tq_attribute_form form = tq_attribute_form::as_written);
  tq_attribute(const tq_attribute &) = delete;
  tq_attribute &operator=(const tq_attribute &) = delete;

  // The element has the attribute (an empty value counts).
  bool present() const { return present_; }
  // The attribute evaluated to a value of `kind`.
  bool is(tq_expr_kind kind) const { return ok_ && value_.kind == kind; }
  // The value; meaningful only when is() holds for its kind.
  const tq_expr_value &value() const { return value_; }

 private:
  tq_expr_value value_;
  bool present_ = false;
  bool ok_ = false;
};
