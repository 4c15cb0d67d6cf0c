// Comparisons, `and` and `or`, and the truth of a value.
#include "expr_conditions.h"

#include <cstring>
#include <string>

#include "expr_functions.h"
#include "expr_messages.h"

// Recognises the condition operators for the expression evaluator and computes their results. The
// evaluator peeks at the text for an operator, asks for its level to decide whether the current
// recursion may consume it, and passes both evaluated operands to be combined. Comparisons branch
// on the kinds of the two values, and a pair that cannot be compared is logged and fails the
// evaluation. Truth tests serve `and` and `or` as well as whole conditions.
#define YLOG_MODULE_NAME "expr"

namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `word` at the start of `text`, not followed by a character of a name.
bool starts_with_word(const char *text, const char *word) {
  size_t length = strlen(word);
  // The character after the word is read only once the whole word has matched, so never beyond the
  // terminator. "or" matches in "or(1)" but not in "order", where "d" continues a name.
  return strncmp(text, word, length) == 0 && !is_name_char(text[length]);
}

const char *kind_word(int32_t kind) {
  // Indexed by the kind's number, so the order here must follow the kind enumeration, with colour
  // last.
  static constexpr const char *kWords[] = {"scalar", "measure", "string", "element", "color"};
  return kind >= 0 && kind <= TQ_EXPR_COLOR ? kWords[kind] : "?";
}

// The value as a message shows it: texts in quotes, the rest as string().
std::string shown(tq_main *main, const tq_expr_value &value) {
  std::string text = tq_expr_text_form(main, value);
  return value.kind == TQ_EXPR_STRING ? "\"" + text + "\"" : text;
}

ystatus refuse(tq_main *main, const tq_expr_value &left, const tq_expr_value &right) {
  YLOG_SAY(kOpExprCompare, kMsgCannotCompare, shown(main, left).c_str(), kind_word(left.kind),
           shown(main, right).c_str(), kind_word(right.kind));
  return TQ_EINVAL;
}

bool is_number(const tq_expr_value &value) {
  return value.kind == TQ_EXPR_SCALAR || value.kind == TQ_EXPR_MEASURE;
}

// -1, 0 or 1 as `a` is below, equal to or above `b`.
int order(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// Numbers and lengths: a length on the left sets the unit, else the
// default unit in force.
int compare_numbers(const tq_main *main, const tq_expr_value &left, const tq_expr_value &right) {
  // A bare number is taken to be in the chosen unit already. With cm as default, 5mm == 5 compares
  // 5 with 5 in mm, while 5 == 5mm compares 5 with 0.5 in cm.
  tq_unit unit = left.kind == TQ_EXPR_MEASURE ? static_cast<tq_unit>(left.measure.unit) : main->default_unit;
  auto in_unit = [unit](const tq_expr_value &value) {
    return value.kind == TQ_EXPR_MEASURE ? tq_measure_convert(value.measure, unit) : value.scalar;
  };
  return order(in_unit(left), in_unit(right));
}

bool same_element(const tq_expr_element &a, const tq_expr_element &b) {
  // Width and height are each converted to the unit of `a` and must then match exactly, with no
  // tolerance.
  return a.width.value == tq_measure_convert(b.width, a.width.unit) &&
         a.height.value == tq_measure_convert(b.height, a.height.unit);
}

bool same_color(const tq_expr_color &a, const tq_expr_color &b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool holds(tq_expr_condition op, int ordering) {
  switch (op) {
    case TQ_EXPR_EQUAL:
      return ordering == 0;
    case TQ_EXPR_NOT_EQUAL:
      return ordering != 0;
    case TQ_EXPR_LESS:
      return ordering < 0;
    case TQ_EXPR_LESS_EQUAL:
      return ordering <= 0;
    case TQ_EXPR_GREATER:
      return ordering > 0;
    case TQ_EXPR_GREATER_EQUAL:
      return ordering >= 0;
    default:
      return false;
  }
}

// The comparison of two values of kinds that compare, or a refusal.
ystatus compare(tq_main *main, tq_expr_condition op, const tq_expr_value &left, const tq_expr_value &right,
                bool *result) {
  if (is_number(left) && is_number(right)) {
    *result = holds(op, compare_numbers(main, left, right));
    return TQ_OK;
  }
  if (left.kind == TQ_EXPR_STRING && right.kind == TQ_EXPR_STRING) {
    // Texts are ordered by character codes, not by numeric value: "10" is below "9" because "1"
    // comes before "9".
    int ordering = strcmp(left.string.c_str(), right.string.c_str());
    *result = holds(op, order(ordering, 0));
    return TQ_OK;
  }
  // Sizes and colours are equal or not; they have no order.
  bool equality = op == TQ_EXPR_EQUAL || op == TQ_EXPR_NOT_EQUAL;
  // Comparing with (op == TQ_EXPR_EQUAL) inverts the answer for "!=": two equal sizes give true ==
  // false, which is false.
  if (equality && left.kind == right.kind && left.kind == TQ_EXPR_ELEMENT) {
    *result = same_element(left.element, right.element) == (op == TQ_EXPR_EQUAL);
    return TQ_OK;
  }
  if (equality && left.kind == right.kind && left.kind == TQ_EXPR_COLOR) {
    *result = same_color(left.color, right.color) == (op == TQ_EXPR_EQUAL);
    return TQ_OK;
  }
  // Mixed kinds end here even for "==", as do "<" and its relatives on sizes or colours; *result
  // stays unset.
  return refuse(main, left, right);
}

}  // namespace

// An operator of a looser level is left unread for the enclosing level: in 1 < 2 and 3 < 4 the
// comparison level stops at `and`.
tq_expr_level tq_expr_level_of(tq_expr_condition op) {
  if (op == TQ_EXPR_OR) return TQ_EXPR_LEVEL_OR;
  if (op == TQ_EXPR_AND) return TQ_EXPR_LEVEL_AND;
  return TQ_EXPR_LEVEL_COMPARISON;
}

size_t tq_expr_peek_condition(const char *text, tq_expr_condition *op) {
  struct spelling {
    const char *text;
    tq_expr_condition op;
    bool word;
  };
  // Two-character forms before their one-character prefixes.
  static constexpr spelling kSpellings[] = {
      {"==", TQ_EXPR_EQUAL, false},      {"!=", TQ_EXPR_NOT_EQUAL, false},
      {"<=", TQ_EXPR_LESS_EQUAL, false}, {">=", TQ_EXPR_GREATER_EQUAL, false},
      {"<", TQ_EXPR_LESS, false},        {">", TQ_EXPR_GREATER, false},
      {"and", TQ_EXPR_AND, true},        {"or", TQ_EXPR_OR, true},
  };
  if (!text) return 0;
  for (const spelling &s : kSpellings) {
    // Symbols need no boundary, so "<5" matches. A lone "=" or "!" matches nothing and gives 0,
    // which the evaluator reports as an invalid operator.
    bool found = s.word ? starts_with_word(text, s.text) : strncmp(text, s.text, strlen(s.text)) == 0;
    if (!found) continue;
    if (op) *op = s.op;
    return strlen(s.text);
  }
  return 0;
}

bool tq_expr_is_true(const tq_expr_value &value) {
  switch (value.kind) {
    case TQ_EXPR_SCALAR:
      return value.scalar != 0;
    case TQ_EXPR_MEASURE:
      return value.measure.value != 0;
    case TQ_EXPR_STRING:
      // Only emptiness counts for a text, so the quoted text "0" is true although the number 0 is
      // false.
      return value.string[0] != '\0';
    default:
      return true;
  }
}

ystatus tq_expr_condition_apply(tq_main *main, tq_expr_condition op, const tq_expr_value &left,
                                const tq_expr_value &right, tq_expr_value *result) {
  bool holds_true;
  if (op == TQ_EXPR_AND) {
    // The evaluator has computed both operands by now, so a failure on the right fails the
    // condition even when the left one settles it.
    holds_true = tq_expr_is_true(left) && tq_expr_is_true(right);
  } else if (op == TQ_EXPR_OR) {
    holds_true = tq_expr_is_true(left) || tq_expr_is_true(right);
  } else {
    ystatus status = compare(main, op, left, right, &holds_true);
    // Leaves before `holds_true` is read, since a refused comparison never sets it.
    if (status != TQ_OK) return status;
  }
  // Being a plain number, the result can be an operand again: 3 > 2 > 1 becomes 1 > 1 and gives 0.
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = holds_true ? 1 : 0;
  return TQ_OK;
}
