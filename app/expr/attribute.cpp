// Attribute texts: plain lengths are read directly, everything else goes
// through the expression evaluator, with the caller's unit standing in for
// the document's default unit meanwhile.
#include "attribute.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "expr_conditions.h"
#include "model/model.h"
#include "ydom.h"
#include "ystr.h"

namespace {

std::string_view trimmed(const char *text) {
  const char *end = text + strlen(text);
  while (ystr_is_blank(*text)) ++text;
  while (end > text && ystr_is_blank(end[-1])) --end;
  return std::string_view(text, static_cast<size_t>(end - text));
}

// Any number of "-", then digits and at most one ".", then nothing or a
// two-letter unit. A second "." (1.5.2) is no number: such a text goes to the
// evaluator, which refuses it, rather than being read silently as 1.5.
bool is_plain_length(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && text[end] == '-') ++end;
  int dots = 0;
  for (; end < text.size(); ++end) {
    if (text[end] == '.')
      ++dots;
    else if (text[end] < '0' || text[end] > '9')
      break;
  }
  if (dots > 1) return false;
  if (end == text.size()) return true;
  if (text.size() - end != 2) return false;
  const char *suffix = text.data() + end;
  return strncasecmp(suffix, "mm", 2) == 0 || strncasecmp(suffix, "cm", 2) == 0 ||
         strncasecmp(suffix, "in", 2) == 0 || strncasecmp(suffix, "pt", 2) == 0;
}

}  // namespace

ystatus tq_eval_attribute(tq_main *main, const char *text, tq_expr_value *result, tq_unit unit) {
  if (!main || !text || !result) return tq_expr_eval(main, nullptr, result);
  tq_scoped_setting<tq_unit> swap(&main->default_unit, unit);
  std::string_view written = trimmed(text);
  if (is_plain_length(written)) {
    // Only blanks follow the length, which the reading passes over.
    *result = {};
    result->kind = TQ_EXPR_MEASURE;
    result->measure = tq_measure_parse(written.data(), unit);
    return TQ_OK;
  }
  std::string copy(written);
  const char *cursor = copy.c_str();
  return tq_expr_eval(main, &cursor, result);
}

tq_attribute::tq_attribute(tq_main *main, const ydom_node_t *element, const char *name, tq_unit unit,
                           tq_attribute_form form) {
  tq_attribute_text text(element, name);
  present_ = text.get() != nullptr;
  if (!present_) return;
  if (form == tq_attribute_form::as_number)
    ok_ = tq_eval_attribute(main, tq_parenthesized(text.get()).c_str(), &value_, unit) == TQ_OK;
  else
    ok_ = tq_eval_attribute(main, text.get(), &value_, unit) == TQ_OK;
}

std::string tq_parenthesized(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '(';
  wrapped += text;
  wrapped += ')';
  return wrapped;
}

std::optional<bool> tq_eval_condition(tq_main *main, const char *text) {
  if (!main || !text) return std::nullopt;
  tq_expr_value value;
  if (tq_eval_attribute(main, tq_parenthesized(text).c_str(), &value, main->default_unit) != TQ_OK)
    return std::nullopt;
  return tq_expr_is_true(value);
}
