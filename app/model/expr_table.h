// The records of the expression language and their tables: values, library
// functions and the context of variables and functions owned by the model,
// with the operations that store, find, copy and release them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "measure.h"
#include "node_location.h"
#include "ystatus.h"

struct tq_main;

// Kinds of values; the words are the ones used in messages.
enum tq_expr_kind : int32_t {
  TQ_EXPR_SCALAR = 0,
  TQ_EXPR_MEASURE = 1,
  TQ_EXPR_STRING = 2,
  TQ_EXPR_ELEMENT = 3,
  TQ_EXPR_COLOR = 4,
};

struct tq_expr_element {
  tq_measure width;
  tq_measure height;
};

struct tq_expr_color {
  double red;
  double green;
  double blue;
};

// A value owns its name and, for a string, its text. A value made with `{}`
// is the scalar 0 without a name. Values are copied and assigned like any
// standard type; the numeric forms share one union since a value holds one
// kind at a time.
struct tq_expr_value {
  std::string name;  // set on variables and on copies of them; empty otherwise
  int32_t kind = TQ_EXPR_SCALAR;
  union {
    double scalar = 0;
    tq_measure measure;
    tq_expr_element element;
    tq_expr_color color;
  };
  std::string string;  // the text of a string
  // For a number or a length read from a data cell or a -D definition, the
  // text it was written with ("007", "+1", "3mm"), printed instead of the
  // number's own form; absent for values made by literals, operators and
  // functions.
  std::optional<std::string> written;
};

// An argument of a library function: read where it is, never copied.
using tq_expr_arg = const tq_expr_value &;

// A library function: fills `result` (made with `{}` by the caller) from its
// arguments; unused arguments are `{}`.
// Returns TQ_OK, or a failure code after logging.
typedef ystatus (*tq_expr_fn)(tq_main *main, tq_expr_value *result, tq_expr_arg arg1, tq_expr_arg arg2,
                              tq_expr_arg arg3);

struct tq_expr_func {
  std::string name;
  int32_t arity = 0;  // exact number of arguments
  tq_expr_fn fn = nullptr;
};

// Hash indexes over the two tables, so that lookups by name do not scan them.
struct tq_expr_index;
struct tq_expr_index_release {
  void operator()(tq_expr_index *index) const;
};

// The key under which a data column or -D value named like a built-in
// variable is kept: no `$Name` can reach it, only var("Name").
inline std::string tq_expr_shadowed_key(std::string_view name) {
  std::string key = "column ";
  key.append(name);
  return key;
}

struct tq_expr_context {
  // Every one named, names unique.
  std::vector<std::unique_ptr<tq_expr_value>> variables;
  std::vector<std::unique_ptr<tq_expr_func>> functions;  // names unique
  int32_t precision;                                     // decimals of numbers turned into text; -1: "%f"
  std::unique_ptr<tq_expr_index, tq_expr_index_release> index;  // null until the context is opened
  // The place of the element whose attributes are being evaluated, line 0
  // when none is known: an unknown variable is reported once for each name
  // and place, not once for each card drawn from the same element.
  tq_location place;
  std::set<std::tuple<std::string, int, int>> unknown_reported;
  // Set when the element being drawn met an unknown variable already
  // reported at its line (the card walk clears it for each element), so
  // that what follows from it (an expression error, an empty text) is not
  // reported again for every card either.
  bool failed_on_reported_unknown = false;
};

// Releases the context's entries and tables and clears the context.
void tq_expr_free(tq_main *main);
// Checks that the function `name` exists and takes `arity` arguments, with a
// message when it does not; copies its entry into `entry` unless null.
ystatus tq_expr_get_func(tq_main *main, const char *name, int arity, tq_expr_func *entry);
// Copies the variable `name`; TQ_EINVAL without a message when there is none.
ystatus tq_expr_get_var(tq_main *main, const char *name, tq_expr_value *result);
ystatus tq_expr_set_scalar(tq_main *main, const char *name, double number);
ystatus tq_expr_set_measure(tq_main *main, const char *name, tq_measure measure);
// A null text is stored as the empty text.
ystatus tq_expr_set_string(tq_main *main, const char *name, const char *text);
ystatus tq_expr_set_element(tq_main *main, const char *name, tq_measure width, tq_measure height);
ystatus tq_expr_set_color(tq_main *main, const char *name, double red, double green, double blue);
// Gives the number or length `name` the text it was written with (see
// tq_expr_value::written). TQ_EINVAL when there is no such variable.
ystatus tq_expr_set_written(tq_main *main, const char *name, const char *text);
// Stores `value` under `name` with the set operation of its kind, and its
// written form.
ystatus tq_expr_set_value(tq_main *main, const char *name, const tq_expr_value &value);
ystatus tq_expr_add_func(tq_main *main, const char *name, int arity, tq_expr_fn fn);
// Takes the leading decimal integer of `text` as the number of decimals.
ystatus tq_expr_set_precision(tq_main *main, const char *text);
// Creates the empty context of `main`: the two tables and their index, with
// precision -1. TQ_OK, TQ_ENOMEM when memory is exhausted, TQ_EINVAL
// without `main`.
ystatus tq_expr_open_context(tq_main *main);
// The variable or function entry named by the `length` characters at `name`,
// without copying it; null when there is none or the context is missing.
const tq_expr_value *tq_expr_find_var(const tq_main *main, const char *name, size_t length);
const tq_expr_func *tq_expr_find_func(const tq_main *main, const char *name, size_t length);
// `source` without its name: an operand read from a variable needs only the
// value, and the name would be one more copy per use.
tq_expr_value tq_expr_unnamed_copy(const tq_expr_value &source);
