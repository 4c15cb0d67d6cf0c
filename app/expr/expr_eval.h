// The expression language: the operand reader and the evaluator of infix
// expressions over the values and tables of model/expr_table.h.
#pragma once

#include <string_view>

#include "model/model.h"

// Builds the context of `main` with the built-in constants and functions.
// TQ_OK on success, TQ_ENOMEM when memory is exhausted, TQ_EINVAL without
// `main`.
ystatus tq_expr_init(tq_main *main);

// True when the program gives the variable `name` itself: a constant of the
// context (PI, colours, papers) or a value set as decks and cards are drawn
// (CARD_INDEX, PAGE, ROW, COPY, ...). A data column or -D name that is one
// never replaces it.
bool tq_expr_is_builtin_name(std::string_view name);

// Evaluates the expression at *cursor, which is advanced past what was read.
// Stops at the end of the text or before a ")" or "," that does not belong
// to the expression. On success `result` holds a value the caller releases.
ystatus tq_expr_eval(tq_main *main, const char **cursor, tq_expr_value *result);
// Reads one operand, with the white space around it.
ystatus tq_expr_get_operand(tq_main *main, const char **cursor, tq_expr_value *result);
// With *cursor just after the "(" of a call: reads the arguments up to and
// including ")" and calls the function `name`.
ystatus tq_expr_do_func(tq_main *main, const char *name, const char **cursor, tq_expr_value *result);
