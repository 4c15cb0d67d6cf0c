// The expression context: values and their release, the variable and
// function tables with the hash indexes that find their entries by name, and
// the number precision.
#include "expr_table.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "conf.h"
#include "model_messages.h"

#define YLOG_MODULE_NAME "expr"

// The tables keep their order; the indexes map each name to its one entry
// (names are unique), keyed by views of the names the entries own.
struct tq_expr_index {
  std::unordered_map<std::string_view, tq_expr_value *> variables;
  std::unordered_map<std::string_view, tq_expr_func *> functions;
};

namespace {

// Above this many decimals a double has no further digits; the bound keeps a
// huge precision from asking for gigabytes of zeros.
constexpr long kMaxPrecision = 1074;

bool context_ready(const tq_main *main) {
  return main && main->expr.index != nullptr;
}

// Appends `entry` to `table` and indexes it under its name; on failure
// nothing is changed and the entry is released. TQ_OK or TQ_ENOMEM.
template <typename Entry>
ystatus append_indexed(std::vector<std::unique_ptr<Entry>> *table,
                       std::unordered_map<std::string_view, Entry *> &index, std::unique_ptr<Entry> entry) {
  try {
    table->reserve(table->size() + 1);
    index.emplace(entry->name, entry.get());
  } catch (const std::bad_alloc &) {
    return TQ_ENOMEM;
  }
  table->push_back(std::move(entry));
  return TQ_OK;
}

// The entry named `name`, emptied to the scalar 0 but for its name, or a new
// one appended to the table. Null when the context is missing or memory is
// exhausted (*status says so).
tq_expr_value *variable_slot(tq_main *main, const char *name, ystatus *status) {
  *status = TQ_EINVAL;
  if (!context_ready(main) || !name) return nullptr;
  tq_expr_context &context = main->expr;
  auto found = context.index->variables.find(name);
  if (found != context.index->variables.end()) {
    tq_expr_value *entry = found->second;
    entry->kind = TQ_EXPR_SCALAR;
    entry->scalar = 0;
    entry->string.clear();
    entry->written.reset();
    *status = TQ_OK;
    return entry;
  }
  auto entry = std::make_unique<tq_expr_value>();
  entry->name = name;
  tq_expr_value *slot = entry.get();
  *status = append_indexed(&context.variables, context.index->variables, std::move(entry));
  return *status == TQ_OK ? slot : nullptr;
}

}  // namespace

tq_expr_value tq_expr_unnamed_copy(const tq_expr_value &source) {
  tq_expr_value copy;
  copy.kind = source.kind;
  switch (source.kind) {
    case TQ_EXPR_MEASURE:
      copy.measure = source.measure;
      break;
    case TQ_EXPR_ELEMENT:
      copy.element = source.element;
      break;
    case TQ_EXPR_COLOR:
      copy.color = source.color;
      break;
    default:
      copy.scalar = source.scalar;
      break;
  }
  copy.string = source.string;
  copy.written = source.written;
  return copy;
}

void tq_expr_index_release::operator()(tq_expr_index *index) const {
  delete index;
}

ystatus tq_expr_open_context(tq_main *main) {
  if (!main) return TQ_EINVAL;
  tq_expr_context &context = main->expr;
  context.precision = -1;
  context.index.reset(new (std::nothrow) tq_expr_index);
  return context.index ? TQ_OK : TQ_ENOMEM;
}

void tq_expr_free(tq_main *main) {
  if (!main) return;
  tq_expr_context &context = main->expr;
  context.index.reset();
  context.variables.clear();
  context.functions.clear();
  context.precision = -1;
}

const tq_expr_value *tq_expr_find_var(const tq_main *main, const char *name, size_t length) {
  if (!context_ready(main) || !name) return nullptr;
  auto &variables = main->expr.index->variables;
  auto found = variables.find(std::string_view(name, length));
  return found == variables.end() ? nullptr : found->second;
}

const tq_expr_func *tq_expr_find_func(const tq_main *main, const char *name, size_t length) {
  if (!context_ready(main) || !name) return nullptr;
  auto &functions = main->expr.index->functions;
  auto found = functions.find(std::string_view(name, length));
  return found == functions.end() ? nullptr : found->second;
}

ystatus tq_expr_get_var(tq_main *main, const char *name, tq_expr_value *result) {
  const tq_expr_value *entry = name ? tq_expr_find_var(main, name, strlen(name)) : nullptr;
  if (!entry || !result) return TQ_EINVAL;
  *result = *entry;
  return TQ_OK;
}

ystatus tq_expr_set_scalar(tq_main *main, const char *name, double number) {
  ystatus status;
  tq_expr_value *entry = variable_slot(main, name, &status);
  if (entry) entry->scalar = number;
  return status;
}

ystatus tq_expr_set_measure(tq_main *main, const char *name, tq_measure measure) {
  ystatus status;
  tq_expr_value *entry = variable_slot(main, name, &status);
  if (!entry) return status;
  entry->kind = TQ_EXPR_MEASURE;
  entry->measure = measure;
  return TQ_OK;
}

ystatus tq_expr_set_string(tq_main *main, const char *name, const char *text) {
  // The copy is made first so that a failure leaves the entry as it was.
  if (!context_ready(main) || !name) return TQ_EINVAL;
  std::string copy = text ? text : "";
  ystatus status;
  tq_expr_value *entry = variable_slot(main, name, &status);
  if (!entry) return status;
  entry->kind = TQ_EXPR_STRING;
  entry->string = std::move(copy);
  return TQ_OK;
}

ystatus tq_expr_set_element(tq_main *main, const char *name, tq_measure width, tq_measure height) {
  ystatus status;
  tq_expr_value *entry = variable_slot(main, name, &status);
  if (!entry) return status;
  entry->kind = TQ_EXPR_ELEMENT;
  entry->element = {width, height};
  return TQ_OK;
}

ystatus tq_expr_set_color(tq_main *main, const char *name, double red, double green, double blue) {
  ystatus status;
  tq_expr_value *entry = variable_slot(main, name, &status);
  if (!entry) return status;
  entry->kind = TQ_EXPR_COLOR;
  entry->color = {red, green, blue};
  return TQ_OK;
}

ystatus tq_expr_set_written(tq_main *main, const char *name, const char *text) {
  if (!context_ready(main) || !name || !text) return TQ_EINVAL;
  auto found = main->expr.index->variables.find(name);
  if (found == main->expr.index->variables.end()) return TQ_EINVAL;
  found->second->written = text;
  return TQ_OK;
}

ystatus tq_expr_set_value(tq_main *main, const char *name, const tq_expr_value &value) {
  ystatus status;
  switch (value.kind) {
    case TQ_EXPR_SCALAR:
      status = tq_expr_set_scalar(main, name, value.scalar);
      break;
    case TQ_EXPR_MEASURE:
      status = tq_expr_set_measure(main, name, value.measure);
      break;
    case TQ_EXPR_STRING:
      return tq_expr_set_string(main, name, value.string.c_str());
    case TQ_EXPR_ELEMENT:
      return tq_expr_set_element(main, name, value.element.width, value.element.height);
    case TQ_EXPR_COLOR:
      return tq_expr_set_color(main, name, value.color.red, value.color.green, value.color.blue);
    default:
      return TQ_EINVAL;
  }
  // A number or a length keeps the text it was written with.
  return status == TQ_OK && value.written ? tq_expr_set_written(main, name, value.written->c_str()) : status;
}

ystatus tq_expr_add_func(tq_main *main, const char *name, int arity, tq_expr_fn fn) {
  if (!context_ready(main) || !name) return TQ_EINVAL;
  tq_expr_context &context = main->expr;
  auto found = context.index->functions.find(name);
  if (found != context.index->functions.end()) {
    found->second->arity = arity;
    found->second->fn = fn;
    return TQ_OK;
  }
  auto entry = std::make_unique<tq_expr_func>();
  entry->name = name;
  entry->arity = arity;
  entry->fn = fn;
  return append_indexed(&context.functions, context.index->functions, std::move(entry));
}

ystatus tq_expr_get_func(tq_main *main, const char *name, int arity, tq_expr_func *entry) {
  const tq_expr_func *found = name ? tq_expr_find_func(main, name, strlen(name)) : nullptr;
  if (!found) {
    YLOG_SAY(kOpExprGetFunc, kMsgUnknownFunction, name ? name : "");
    return TQ_EINVAL;
  }
  if (found->arity != arity) {
    YLOG_SAY(kOpExprGetFunc, kMsgWrongArgumentCount, name);
    return TQ_EINVAL;
  }
  if (entry) *entry = *found;
  return TQ_OK;
}

ystatus tq_expr_set_precision(tq_main *main, const char *text) {
  if (!text || !*text) {
    YLOG_SAY(kOpExprSetPrecision, kMsgEmptyPrecision);
    return TQ_EINVAL;
  }
  if (!main) return TQ_EINVAL;
  long precision = 0;
  for (const char *digit = text; isdigit(static_cast<unsigned char>(*digit)); ++digit) {
    precision = precision * 10 + (*digit - '0');
    if (precision > kMaxPrecision) precision = kMaxPrecision;
  }
  main->expr.precision = static_cast<int32_t>(precision);
  return TQ_OK;
}
