// Evaluation of one attribute text of the deck description.
#pragma once

#include "expr_eval.h"

// Turns `text` into a value, with numbers written without a unit taking
// `unit`. A plain length ("15", "-2.5mm") is read directly as a measure; any
// other text is evaluated as an expression. 1 or the evaluator's failure.
int tq_eval_attribute(tq_main *main, const char *text, tq_expr_value *result, tq_unit unit);
