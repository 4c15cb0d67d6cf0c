// Conditions in expressions: the comparison operators, `and` and `or`, and
// what counts as true. They bind more loosely than the arithmetic operators:
// comparisons below "+ -", `and` below comparisons, `or` lowest.
#pragma once

#include <cstddef>

#include "model/model.h"

enum tq_expr_condition {
  TQ_EXPR_EQUAL,
  TQ_EXPR_NOT_EQUAL,
  TQ_EXPR_LESS,
  TQ_EXPR_LESS_EQUAL,
  TQ_EXPR_GREATER,
  TQ_EXPR_GREATER_EQUAL,
  TQ_EXPR_AND,
  TQ_EXPR_OR,
};

// The levels of the conditions, loosest first.
enum tq_expr_level { TQ_EXPR_LEVEL_OR, TQ_EXPR_LEVEL_AND, TQ_EXPR_LEVEL_COMPARISON };

tq_expr_level tq_expr_level_of(tq_expr_condition op);

// The length of the condition operator that `text` starts with ("==", "!=",
// "<=", ">=", "<", ">", or the words "and" and "or" standing alone), 0 when
// there is none; the operator goes to *op when it is given.
size_t tq_expr_peek_condition(const char *text, tq_expr_condition *op = nullptr);

// Applies `op`: 1 or 0. Lengths compare in the unit of the left one (a
// number against a length in the default unit), texts as texts; a text
// against anything else, or an order between colours or sizes, is refused
// with a message naming both values.
ystatus tq_expr_condition_apply(tq_main *main, tq_expr_condition op, const tq_expr_value &left,
                                const tq_expr_value &right, tq_expr_value *result);

// True unless the value is the number 0, a length of 0 or the empty text.
bool tq_expr_is_true(const tq_expr_value &value);
