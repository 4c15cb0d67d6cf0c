// Reading expression texts: operands (groups, variables, colours, strings,
// numbers, lengths, elements and calls) and the evaluation of sums of
// products with the operator functions of the library.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "expr_eval.h"
#include "expr_functions.h"
#include "model/model.h"
#include "ylog.h"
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
int token_value(tq_main *main, const bare_token &token, tq_expr_value *result) {
  std::string text(token.start, token.length);
  if (token.letters == 0 && token.dots <= 1) {
    result->kind = TQ_EXPR_SCALAR;
    result->scalar = tq_parse_number(text.c_str());
    return 1;
  }
  if (token.dots <= 1 && token.letters == 2 && is_length_suffix(token)) {
    result->kind = TQ_EXPR_MEASURE;
    result->measure = tq_measure_parse(text.c_str(), main->default_unit);
    return 1;
  }
  if (tq_expr_parse_element(text.c_str(), &result->element)) {
    result->kind = TQ_EXPR_ELEMENT;
    return 1;
  }
  YLOG_AS("tq_expr_get_operand", WARN, "Unknown operand type (%s).", text.c_str());
  return -22;
}

int read_group(tq_main *main, const char **cursor, tq_expr_value *result) {
  ++*cursor;
  int status = tq_expr_eval(main, cursor, result);
  if (status != 1) return status;
  if (**cursor != ')') {
    tq_expr_free_value(result, 1);
    YLOG_AS("tq_expr_get_operand", WARN, "Unclosed parenthesis.");
    return -22;
  }
  ++*cursor;
  return 1;
}

int read_variable(tq_main *main, const char **cursor, tq_expr_value *result) {
  const char *name = ++*cursor;
  while (is_name_char(**cursor)) ++*cursor;
  size_t length = static_cast<size_t>(*cursor - name);
  const tq_expr_value *entry = tq_expr_find_var(main, name, length);
  if (!entry) {
    YLOG_AS("tq_expr_get_operand", WARN, "Unknown variable (%s).", std::string(name, length).c_str());
    return -22;
  }
  // Only the release reads a value's name, so the operand does without one.
  return tq_expr_copy_value(entry, result, false);
}

int read_color(const char **cursor, tq_expr_value *result) {
  const char *start = *cursor;
  const char *digits = ++*cursor;
  while (is_hex_digit(**cursor)) ++*cursor;
  if (*cursor - digits < 6) {
    YLOG_AS("tq_expr_get_operand", WARN, "Unknown operand type (%s).",
            std::string(start, static_cast<size_t>(*cursor - start)).c_str());
    return -22;
  }
  result->kind = TQ_EXPR_COLOR;
  result->color = tq_expr_parse_color(digits);
  return 1;
}

int read_string(const char **cursor, tq_expr_value *result) {
  const char *text = *cursor + 1;
  const char *end = strchr(text, '"');
  if (!end) {
    YLOG_AS("tq_expr_get_operand", WARN, "Unterminated string.");
    return -22;
  }
  char *copy = tq_expr_dup_text(text, static_cast<size_t>(end - text));
  if (!copy) return -12;
  result->kind = TQ_EXPR_STRING;
  result->string = copy;
  *cursor = end + 1;
  return 1;
}

int read_token_operand(tq_main *main, const char **cursor, tq_expr_value *result) {
  bare_token token = read_bare_token(cursor);
  if (**cursor == '(' && token.letters > 0 && token.dots == 0) {
    ++*cursor;
    std::string name(token.start, token.length);
    return tq_expr_do_func(main, name.c_str(), cursor, result);
  }
  return token_value(main, token, result);
}

// Owns a value until it is handed over, so that no way out (an exception
// from the PDF layer included) leaks it.
struct held_value {
  tq_expr_value value = {};
  held_value() = default;
  held_value(const held_value &) = delete;
  held_value &operator=(const held_value &) = delete;
  ~held_value() { tq_expr_free_value(&value, 1); }
  tq_expr_value release() {
    tq_expr_value handed = value;
    value = {};
    return handed;
  }
};

struct held_arguments {
  std::vector<tq_expr_value> values;
  held_arguments() = default;
  held_arguments(const held_arguments &) = delete;
  held_arguments &operator=(const held_arguments &) = delete;
  ~held_arguments() {
    for (tq_expr_value &value : values) tq_expr_free_value(&value, 1);
  }
};

// Applies `fn` to the two operands, releases them and leaves the result in
// `left`.
int apply_operator(tq_main *main, tq_expr_fn fn, held_value &left, held_value &right) {
  tq_expr_value result = {};
  int status = fn(main, &result, left.value, right.value, tq_expr_value{});
  tq_expr_free_value(&left.value, 1);
  tq_expr_free_value(&right.value, 1);
  left.value = result;
  return status;
}

// Reads the arguments of a call up to and including its ")".
int read_arguments(tq_main *main, const char *name, const char **cursor, std::vector<tq_expr_value> &args) {
  if (**cursor == ')') {
    ++*cursor;
    return 1;
  }
  for (;;) {
    held_value arg;
    int status = tq_expr_eval(main, cursor, &arg.value);
    if (status != 1) return status;
    args.push_back(arg.value);
    arg.release();
    if (**cursor == ',') {
      ++*cursor;
      continue;
    }
    if (**cursor == ')') {
      ++*cursor;
      return 1;
    }
    YLOG_AS("tq_expr_do_func", WARN, "Unclosed argument list of function '%s'.", name);
    return -22;
  }
}

}  // namespace

int tq_expr_get_operand(tq_main *main, const char **cursor, tq_expr_value *result) {
  skip_blanks(cursor);
  if (!**cursor) {
    YLOG(WARN, "Empty expression.");
    return -22;
  }
  int status;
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
  if (status == 1) skip_blanks(cursor);
  return status;
}

int tq_expr_do_func(tq_main *main, const char *name, const char **cursor, tq_expr_value *result) {
  held_arguments args;
  int status = read_arguments(main, name, cursor, args.values);
  if (status != 1) return status;
  // Checks the name and the argument count, with their messages.
  status = tq_expr_get_func(main, name, static_cast<int>(args.values.size()), nullptr);
  if (status != 1) return status;
  if (args.values.size() > 3) {
    YLOG(WARN, "Too much parameters for function '%s'.", name);
    return -22;
  }
  tq_expr_value passed[3] = {};
  for (size_t i = 0; i < args.values.size(); i++) passed[i] = args.values[i];
  tq_expr_fn fn = tq_expr_find_func(main, name, strlen(name))->fn;
  return fn(main, result, passed[0], passed[1], passed[2]);
}

int tq_expr_eval(tq_main *main, const char **cursor, tq_expr_value *result) {
  if (!main || !cursor || !*cursor || !result) {
    YLOG(WARN, "Invalid expression.");
    return -22;
  }
  depth_guard depth;
  if (eval_depth > kMaxDepth) {
    YLOG(WARN, "Expression nested too deeply.");
    return -22;
  }
  // `sum` holds the products read so far, waiting for `pending_sum` to join
  // it with the product being read.
  held_value sum, product;
  tq_expr_fn pending_sum = nullptr;
  int status = tq_expr_get_operand(main, cursor, &product.value);
  while (status == 1 && !ends_expression(**cursor)) {
    char op = **cursor;
    if (!is_operator(op)) {
      YLOG(WARN, "Invalid operator.");
      return -22;
    }
    const tq_expr_func *entry = tq_expr_find_func(main, &op, 1);
    if (!entry || entry->arity != 2) {
      YLOG(WARN, "Unknown operator (%c).", op);
      return -22;
    }
    ++*cursor;
    held_value right;
    if (tq_expr_get_operand(main, cursor, &right.value) != 1) {
      YLOG(WARN, "Unable to find second operand.");
      return -22;
    }
    if (is_multiplicative(op)) {
      status = apply_operator(main, entry->fn, product, right);
      continue;
    }
    if (pending_sum)
      status = apply_operator(main, pending_sum, sum, product);
    else
      sum.value = product.release();
    product.value = right.release();
    pending_sum = entry->fn;
  }
  if (status != 1) return status;
  if (pending_sum)
    status = apply_operator(main, pending_sum, sum, product);
  else
    sum.value = product.release();
  if (status == 1) *result = sum.release();
  return status;
}
