// The text that `text` and `text-define` elements carry in their children:
// plain text, line and paragraph breaks, and values computed by expressions.
#pragma once

#include <functional>
#include <string>

#include "model/model.h"

// Evaluates each text child of a `value` element, wrapped as "(text)" in the
// document's default unit, and hands the text form of every successful
// result (the expression function `string`) to `use`, in document order.
// The element's `precision` attribute, when present, sets the decimals of
// that conversion; the precision in force before is restored after each
// child. A child that fails to evaluate gives nothing (the evaluator logs
// why).
void tq_for_each_value_text(tq_main *main, const ydom_node_t *value,
                            const std::function<void(const char *text)> &use);

// The content of a `text` element: its text nodes, one line feed per `br`,
// two per `p` (whose own children are not read), the texts of its `value`
// children, then every "&nbsp;" turned into a space. Other children give
// nothing.
std::string tq_text_content(tq_main *main, const ydom_node_t *element);

// `text` with every "&nbsp;" (exact case) replaced by one space, in one pass.
std::string tq_replace_nbsp(const std::string &text);
