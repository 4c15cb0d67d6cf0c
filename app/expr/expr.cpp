// Reading expression texts: operands (groups, variables, colours, strings,
// numbers, lengths, elements and calls) and the evaluation of sums of
// products with the operator functions of the library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "expr_conditions.h"
#include "expr_eval.h"
#include "expr_functions.h"
#include "expr_messages.h"
#include "model/model.h"
#include "ystr.h"

#define YLOG_MODULE_NAME "expr"

namespace {

// Groups and calls nest through recursion; a bound on the depth keeps a
// text of many opening parentheses from exhausting the stack.
constexpr int kMaxDepth = 200;
int eval_depth = 0;

struct depth_guard {
  depth_guard() { ++eval_depth; }
  ~depth_guard() { --eval_depth; }
  depth_guard(const depth_guard &) = delete;
  depth_guard &operator=(const depth_guard &) = delete;
};

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_name_char(char c) {
  return is_letter(c) || is_digit(c) || c == '_';
}
bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_operator(char c) {
  return c && strchr("+-*/%", c);
}
bool is_multiplicative(char c) {
  return c == '*' || c == '/' || c == '%';
}
bool ends_expression(char c) {
  return c == '\0' || c == ')' || c == ',';
}

void skip_blanks(const char **cursor) {
  while (ystr_is_blank(**cursor)) ++*cursor;
}

// A bare token: letters, digits, "_" and ".", and a "-" while exactly one
// letter has been taken (so that 10x-5mm keeps its negative height).
struct bare_token {
  const char *start;
  size_t length;
  int letters;
  int dots;
};

bare_token read_bare_token(const char **cursor) {
  bare_token token = {*cursor, 0, 0, 0};
  const char *p = *cursor;
  for (;; ++p) {
    if (is_letter(*p)) {
      ++token.letters;
    } else if (*p == '.') {
      ++token.dots;
    } else if (!(is_digit(*p) || *p == '_' || (*p == '-' && token.letters == 1))) {
      break;
    }
  }
  token.length = static_cast<size_t>(p - *cursor);
  *cursor = p;
  return token;
}

bool is_length_suffix(const bare_token &token) {
  const char *end = token.start + token.length;
  return token.length >= 2 && tq_expr_unit_of_letters(end[-2], end[-1]) >= 0;
}

// Reads a number, a length or an element from a token that is no call.
ystatus token_value(tq_main *main, const bare_token &token, tq_expr_value *result) {
  std::string text(token.start, token.length);
  if (token.letters == 0 && token.dots <= 1) {
    result->kind = TQ_EXPR_SCALAR;
    result->scalar = tq_parse_number(text.c_str());
    return TQ_OK;
  }
  if (token.dots <= 1 && token.letters == 2 && is_length_suffix(token)) {
    result->kind = TQ_EXPR_MEASURE;
    result->measure = tq_measure_parse(text.c_str(), main->default_unit);
    return TQ_OK;
  }
  if (tq_expr_parse_element(text.c_str(), &result->element)) {
    result->kind = TQ_EXPR_ELEMENT;
    return TQ_OK;
  }
  YLOG_SAY(kOpExprGetOperand, kMsgUnknownOperandType, text.c_str());
  return TQ_EINVAL;
}

ystatus read_group(tq_main *main, const char **cursor, tq_expr_value *result) {
  ++*cursor;
  ystatus status = tq_expr_eval(main, cursor, result);
  if (status != TQ_OK) return status;
  if (**cursor != ')') {
    *result = {};
    YLOG_SAY(kOpExprGetOperand, kMsgUnclosedParenthesis);
    return TQ_EINVAL;
  }
  ++*cursor;
  return TQ_OK;
}

// Says that `name` is no variable: once for each name and line of the
// element being drawn, with the closest variable known there (columns of
// the card's row included) when one is near. Without a line, at every
// evaluation, as the reading of the deck always has.
void report_unknown_variable(tq_main *main, const std::string &name) {
  tq_expr_context &context = main->expr;
  const tq_location place = context.place;
  if (place.line <= 0) {
    YLOG_SAY(kOpExprGetOperand, kMsgUnknownVariable, name.c_str());
    return;
  }
  if (!context.unknown_reported.emplace(name, place.source, place.line).second) {
    context.failed_on_reported_unknown = true;
    return;
  }
  std::vector<const char *> known;
  known.reserve(context.variables.size());
  for (const auto &variable : context.variables) known.push_back(variable->name.c_str());
  const char *meant = tq_closest_name(name.c_str(), known);
  if (meant)
    YLOG_SAY(kOpExprGetOperand, kMsgUnknownVariableMeant, name.c_str(), tq_location_text(place).c_str(),
             meant);
  else
    YLOG_SAY(kOpExprGetOperand, kMsgUnknownVariableAt, name.c_str(), tq_location_text(place).c_str());
}

ystatus read_variable(tq_main *main, const char **cursor, tq_expr_value *result) {
  const char *name = ++*cursor;
  while (is_name_char(**cursor)) ++*cursor;
  size_t length = static_cast<size_t>(*cursor - name);
  const tq_expr_value *entry = tq_expr_find_var(main, name, length);
  if (!entry) {
    report_unknown_variable(main, std::string(name, length));
    return TQ_EINVAL;
  }
  *result = tq_expr_unnamed_copy(*entry);
  return TQ_OK;
}

ystatus read_color(const char **cursor, tq_expr_value *result) {
  const char *start = *cursor;
  const char *digits = ++*cursor;
  while (is_hex_digit(**cursor)) ++*cursor;
  if (*cursor - digits < 6) {
    YLOG_SAY(kOpExprGetOperand, kMsgUnknownOperandType,
             std::string(start, static_cast<size_t>(*cursor - start)).c_str());
    return TQ_EINVAL;
  }
  result->kind = TQ_EXPR_COLOR;
  result->color = tq_expr_parse_color(digits);
  return TQ_OK;
}

ystatus read_string(const char **cursor, tq_expr_value *result) {
  const char *text = *cursor + 1;
  const char *end = strchr(text, '"');
  if (!end) {
    YLOG_SAY(kOpExprGetOperand, kMsgUnterminatedString);
    return TQ_EINVAL;
  }
  result->kind = TQ_EXPR_STRING;
  result->string.assign(text, static_cast<size_t>(end - text));
  *cursor = end + 1;
  return TQ_OK;
}

ystatus read_token_operand(tq_main *main, const char **cursor, tq_expr_value *result) {
  bare_token token = read_bare_token(cursor);
  if (**cursor == '(' && token.letters > 0 && token.dots == 0) {
    ++*cursor;
    std::string name(token.start, token.length);
    return tq_expr_do_func(main, name.c_str(), cursor, result);
  }
  return token_value(main, token, result);
}

// Applies `fn` to the two operands and leaves the result in `left`.
ystatus apply_operator(tq_main *main, tq_expr_fn fn, tq_expr_value &left, const tq_expr_value &right) {
  tq_expr_value result;
  ystatus status = fn(main, &result, left, right, tq_expr_value{});
  left = std::move(result);
  return status;
}

// Reads the arguments of a call up to and including its ")".
ystatus read_arguments(tq_main *main, const char *name, const char **cursor,
                       std::vector<tq_expr_value> &args) {
  if (**cursor == ')') {
    ++*cursor;
    return TQ_OK;
  }
  for (;;) {
    tq_expr_value arg;
    ystatus status = tq_expr_eval(main, cursor, &arg);
    if (status != TQ_OK) return status;
    args.push_back(std::move(arg));
    if (**cursor == ',') {
      ++*cursor;
      continue;
    }
    if (**cursor == ')') {
      ++*cursor;
      return TQ_OK;
    }
    YLOG_SAY(kOpExprDoFunc, kMsgUnclosedArguments, name);
    return TQ_EINVAL;
  }
}

}  // namespace

ystatus tq_expr_get_operand(tq_main *main, const char **cursor, tq_expr_value *result) {
  skip_blanks(cursor);
  if (!**cursor) {
    YLOG_SAY(kOpExprGetOperand, kMsgEmptyExpression);
    return TQ_EINVAL;
  }
  ystatus status;
  switch (**cursor) {
    case '(':
      status = read_group(main, cursor, result);
      break;
    case '$':
      status = read_variable(main, cursor, result);
      break;
    case '#':
      status = read_color(cursor, result);
      break;
    case '"':
      status = read_string(cursor, result);
      break;
    default:
      status = read_token_operand(main, cursor, result);
      break;
  }
  if (status == TQ_OK) skip_blanks(cursor);
  return status;
}

ystatus tq_expr_do_func(tq_main *main, const char *name, const char **cursor, tq_expr_value *result) {
  std::vector<tq_expr_value> args;
  ystatus status = read_arguments(main, name, cursor, args);
  if (status != TQ_OK) return status;
  if (tq_expr_variadic_fn variadic = tq_expr_find_variadic(name)) return variadic(main, result, args);
  // Checks the name and the argument count, with their messages.
  status = tq_expr_get_func(main, name, static_cast<int>(args.size()), nullptr);
  if (status != TQ_OK) return status;
  if (args.size() > 3) {
    YLOG_SAY(kOpExprDoFunc, kMsgTooManyArguments, name);
    return TQ_EINVAL;
  }
  args.resize(3);
  tq_expr_fn fn = tq_expr_find_func(main, name, strlen(name))->fn;
  return fn(main, result, args[0], args[1], args[2]);
}

namespace {

// The sum level: products joined by "+" or "-", each product operands
// joined by "*", "/" or "%", left to right. Stops at the end of the
// expression and before a comparison or a logical word.
ystatus eval_sum(tq_main *main, const char **cursor, tq_expr_value *result) {
  // `sum` holds the products read so far, waiting for `pending_sum` to join
  // it with the product being read.
  tq_expr_value sum, product;
  tq_expr_fn pending_sum = nullptr;
  ystatus status = tq_expr_get_operand(main, cursor, &product);
  while (status == TQ_OK && !ends_expression(**cursor) && tq_expr_peek_condition(*cursor) == 0) {
    char op = **cursor;
    if (!is_operator(op)) {
      YLOG_SAY(kOpExprEval, kMsgInvalidOperator);
      return TQ_EINVAL;
    }
    const tq_expr_func *entry = tq_expr_find_func(main, &op, 1);
    if (!entry || entry->arity != 2) {
      YLOG_SAY(kOpExprEval, kMsgUnknownOperator, op);
      return TQ_EINVAL;
    }
    ++*cursor;
    tq_expr_value right;
    if (tq_expr_get_operand(main, cursor, &right) != TQ_OK) {
      YLOG_SAY(kOpExprEval, kMsgNoSecondOperand);
      return TQ_EINVAL;
    }
    if (is_multiplicative(op)) {
      status = apply_operator(main, entry->fn, product, right);
      continue;
    }
    if (pending_sum)
      status = apply_operator(main, pending_sum, sum, product);
    else
      sum = std::move(product);
    product = std::move(right);
    pending_sum = entry->fn;
  }
  if (status != TQ_OK) return status;
  if (pending_sum)
    status = apply_operator(main, pending_sum, sum, product);
  else
    sum = std::move(product);
  if (status == TQ_OK) *result = std::move(sum);
  return status;
}

// One level of the conditions: operands of the next level up (`operand`)
// joined by the operators of this level, left to right.
ystatus eval_level(tq_main *main, const char **cursor, tq_expr_value *result, tq_expr_level level) {
  tq_expr_value left;
  ystatus status = level == TQ_EXPR_LEVEL_COMPARISON
                       ? eval_sum(main, cursor, &left)
                       : eval_level(main, cursor, &left, static_cast<tq_expr_level>(level + 1));
  while (status == TQ_OK) {
    tq_expr_condition op;
    size_t length = tq_expr_peek_condition(*cursor, &op);
    if (length == 0 || tq_expr_level_of(op) != level) break;
    *cursor += length;
    tq_expr_value right;
    status = level == TQ_EXPR_LEVEL_COMPARISON
                 ? eval_sum(main, cursor, &right)
                 : eval_level(main, cursor, &right, static_cast<tq_expr_level>(level + 1));
    if (status != TQ_OK) {
      YLOG_SAY(kOpExprEval, kMsgNoSecondOperand);
      return status;
    }
    tq_expr_value combined;
    status = tq_expr_condition_apply(main, op, left, right, &combined);
    left = std::move(combined);
  }
  if (status == TQ_OK) *result = std::move(left);
  return status;
}

}  // namespace

ystatus tq_expr_eval(tq_main *main, const char **cursor, tq_expr_value *result) {
  if (!main || !cursor || !*cursor || !result) {
    YLOG_SAY(kOpExprEval, kMsgInvalidExpression);
    return TQ_EINVAL;
  }
  depth_guard depth;
  if (eval_depth > kMaxDepth) {
    YLOG_SAY(kOpExprEval, kMsgNestedTooDeeply);
    return TQ_EINVAL;
  }
  ystatus status = eval_level(main, cursor, result, TQ_EXPR_LEVEL_OR);
  // A lone "=" or "!" is no operator of any level.
  if (status == TQ_OK && !ends_expression(**cursor)) {
    *result = {};
    YLOG_SAY(kOpExprEval, kMsgInvalidOperator);
    return TQ_EINVAL;
  }
  return status;
}
