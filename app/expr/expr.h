// The expression language: evaluation, the function library, the built-in
// context, the evaluation of one attribute and the lookup of fonts by name.
#pragma once

#include "attribute.h"
#include "expr_eval.h"
#include "expr_functions.h"
