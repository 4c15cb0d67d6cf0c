// Runs a `var` element: evaluates its content as one parenthesised
// expression, so a bare number goes through the evaluator too, and stores the
// result under the element's name with the kind it has.
#include "var.h"

#include <cstdlib>

#include "draw_messages.h"
#include "drawers.h"
#include "expr/expr.h"
#include "ystatus.h"
#include "ystr.h"

#define YLOG_MODULE_NAME "card"

namespace {

// The content between parentheses, with every "&nbsp;" made a space; empty
// when memory is exhausted.
std::string expression_text(const ydom_node_t *element) {
  std::string wrapped = tq_parenthesized(tq_var_content(element));
  ystr_t replaced = ystr_replace(wrapped.c_str(), "&nbsp;", " ");
  if (!replaced) return std::string();
  std::string result(replaced, ystr_len(replaced));
  ystr_free(&replaced);
  return result;
}

// Evaluates `text` with the element's `precision` in force, then puts the
// context's precision back as it was.
int evaluate_with_precision(tq_main *main, const ydom_node_t *element, const char *text,
                            tq_expr_value *result) {
  tq_scoped_setting<int32_t> kept_precision(&main->expr.precision);
  tq_owned_text precision(tq_node_attribute(element, tq_attr::precision));
  if (precision) tq_expr_set_precision(main, precision.get());
  return tq_eval_attribute(main, text, result, main->default_unit);
}

}  // namespace

std::string tq_var_content(const ydom_node_t *element) {
  std::string content;
  for (const ydom_node_t *child = element ? ydom_node_first_child(element) : nullptr; child;
       child = ydom_node_next(child)) {
    if (ydom_node_is_text(child)) {
      char *text = ydom_node_value(child);
      if (text) content += text;
      free(text);
    } else if (const tq_element_kind *kind = tq_child_kind(tq_kind(TQ_KIND_VAR), child)) {
      if (kind->id == TQ_KIND_BR) content += '\n';
      if (kind->id == TQ_KIND_P) content += "\n\n";
    }
  }
  return content;
}

ystatus tq_put_var(tq_main *main, ydom_node_t *element) {
  if (!main || !element) return TQ_EINVAL;
  tq_owned_text name(tq_node_attribute(element, tq_attr::name));
  if (!name || !*name) {
    YLOG_SAY(kOpPutVar, kMsgEmptyVariableName, tq_location_text(element).c_str());
    return TQ_EINVAL;
  }
  std::string text = expression_text(element);
  if (text.empty()) return TQ_ENOMEM;
  tq_expr_value result;
  int status = evaluate_with_precision(main, element, text.c_str(), &result);
  if (status != TQ_OK) return static_cast<ystatus>(status);
  return tq_expr_set_value(main, name.get(), result);
}
