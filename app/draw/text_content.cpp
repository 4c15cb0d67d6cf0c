// Assembly of element content into text. The result is built in one pass
// over the children, so a long text costs time in proportion to its length.
#include "text_content.h"

#include "elements.h"
#include "expr/expr.h"

namespace {

constexpr char kNbsp[] = "&nbsp;";
// `sizeof` counts the closing NUL, so one is taken off: 6 bytes to skip per match.
constexpr size_t kNbspLength = sizeof kNbsp - 1;

// Evaluates one expression text and gives its text form; false when the
// evaluation fails.
bool value_text(tq_main *main, const char *expression, std::string *text) {
  std::string wrapped = tq_parenthesized(expression);
  tq_expr_value value;
  if (tq_eval_attribute(main, wrapped.c_str(), &value, main->default_unit) != TQ_OK) return false;
  tq_expr_value converted;
  // The conversion goes into a second value, and `*text` is set only once both steps succeed, so a
  // failure leaves the caller's string as it was.
  if (tq_expr_f_string(main, &converted, value, {}, {}) != TQ_OK) return false;
  *text = std::move(converted.string);
  return true;
}

void append_child(tq_main *main, const ydom_node_t *child, std::string *text) {
  if (ydom_node_is_text(child)) {
    tq_owned_text decoded(ydom_node_value(child));
    if (decoded) text->append(decoded.get());
    return;
  }
  const tq_element_kind *kind = tq_child_kind(tq_kind(TQ_KIND_TEXT), child);
  if (!kind) return;
  if (kind->id == TQ_KIND_BR)
    text->append("\n");
  else if (kind->id == TQ_KIND_P)
    text->append("\n\n");
  else if (kind->id == TQ_KIND_VALUE)
    tq_for_each_value_text(main, child, [text](const char *value) { text->append(value); });
}

}  // namespace

void tq_for_each_value_text(tq_main *main, const ydom_node_t *value,
                            const std::function<void(const char *text)> &use) {
  tq_owned_text precision(tq_node_attribute(value, tq_attr::precision));
  for (const ydom_node_t *child = ydom_node_first_child(value); child; child = ydom_node_next(child)) {
    if (!ydom_node_is_text(child)) continue;
    tq_owned_text expression(ydom_node_value(child));
    std::string text;
    bool ok;
    {
      // This scope ends before `use` is called, so the callback runs under the precision in force
      // outside; `text` and `ok` are declared above it to outlive it.
      tq_scoped_setting<int32_t> kept_precision(&main->expr.precision);
      if (precision) tq_expr_set_precision(main, precision.get());
      ok = expression && value_text(main, expression.get(), &text);
    }
    // The pointer is good only during the call, since `text` dies with this iteration; a callback
    // that keeps the words must copy them.
    if (ok) use(text.c_str());
  }
}

std::string tq_text_content(tq_main *main, const ydom_node_t *element) {
  std::string text;
  for (const ydom_node_t *child = ydom_node_first_child(element); child; child = ydom_node_next(child))
    append_child(main, child, &text);
  // Replacing after the join also covers computed values, and an "&nbsp;" whose letters come from
  // two neighbouring children.
  return tq_replace_nbsp(text);
}

std::string tq_replace_nbsp(const std::string &text) {
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  // For "a&nbsp;b" the match is at 1: "a" and a space are appended, `from` becomes 7, and the tail
  // "b" is added after the loop.
  for (size_t found; (found = text.find(kNbsp, from)) != std::string::npos; from = found + kNbspLength) {
    result.append(text, from, found - from);
    result.push_back(' ');
  }
  result.append(text, from, std::string::npos);
  return result;
}
