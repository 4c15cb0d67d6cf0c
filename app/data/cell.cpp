// Cell kinds, the variables a cell sets, and the text of a value where an
// attribute names a variable with `$Name`.
#include <charconv>
#include <cstdio>

#include "data.h"
#include "data_messages.h"
#include "expr/expr.h"

// Turns the text of a data cell or a definition into a typed value, and typed values back into
// text. Reading tries a colour, then a number, then a number with a two-letter unit, and otherwise
// keeps a string. Storing a number also stores its written text, so that "007" or "2.50mm" comes
// back out as it was typed rather than reformatted. Substitution looks a variable up in the
// expression context and replaces the attribute's text with that value's text.
#define YLOG_MODULE_NAME "data"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The result is a view into `text`, so it lives no longer than that text. Line ends are not blanks
// here: "12\n" keeps its last byte and is therefore read as a string.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "#" and exactly six hexadecimal digits.
bool read_color(std::string_view text, tq_expr_color *color) {
  // The size test comes first because it guards text[0]. The digits are checked here because the
  // parser gets a bare pointer and no length.
  if (text.size() != 7 || text[0] != '#') return false;
  for (char c : text.substr(1))
    if (!is_hex_digit(c)) return false;
  *color = tq_expr_parse_color(text.data() + 1);
  return true;
}

// A decimal number with an optional sign and at most one point: its length,
// or 0 when `text` does not start with one.
size_t number_length(std::string_view text) {
  // A sign counts towards the length but not as a digit. "-2.5mm" gives 4, ".5" gives 2, and
  // "1.2.3" gives 3 because the second point ends the number.
  size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  size_t digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i]))
      ++digits;
    else if (text[i] == '.' && points == 0)
      ++points;
    else
      break;
  }
  // Without a digit there is no number, so "-", "." and "+." give 0.
  return digits > 0 ? i : 0;
}

// `text` must be a prefix measured by number_length, hence not empty. The sign is taken off by
// hand because from_chars refuses a leading "+"; it also reads a point whatever the locale.
double number_value(std::string_view text) {
  bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

// Shortest fixed form with at most six decimals: 3, 2.5, -0.125.
std::string number_text(double number) {
  char buffer[64];
  int length = snprintf(buffer, sizeof buffer, "%.6f", number);
  if (length <= 0 || length >= static_cast<int>(sizeof buffer)) return "0";
  std::string text(buffer, static_cast<size_t>(length));
  if (text.find('.') != std::string::npos) {
    // "2.500000" becomes "2.5", and "3.000000" becomes "3." and then "3". The test for a point
    // leaves "inf" and "nan" alone.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // A tiny negative number such as -0.0000001 prints as "-0.000000" and is cut down to "-0".
  return text == "-0" ? "0" : text;
}

}  // namespace

// The cell starts as a string holding the whole text, so each early return needs no further work.
// The text stays in the cell for the other kinds too, blanks included.
tq_data_cell tq_data_read_cell(std::string_view text) {
  tq_data_cell cell{TQ_EXPR_STRING, 0, {}, {}, std::string(text)};
  std::string_view core = trimmed(text);
  if (read_color(core, &cell.color)) {
    cell.kind = TQ_EXPR_COLOR;
    return cell;
  }
  size_t length = number_length(core);
  if (length == 0) return cell;
  double value = number_value(core.substr(0, length));
  if (length == core.size()) {
    cell.kind = TQ_EXPR_SCALAR;
    // What follows the number must be exactly two characters: " 12mm " has the core "12mm", length
    // 2 and size 4. "12 mm" and "12%" do not fit and stay strings.
    cell.scalar = value;
  } else if (length + 2 == core.size()) {
    int unit = tq_expr_unit_of_letters(core[length], core[length + 1]);
    // The kind is still the string kind here, so a number with an unknown unit keeps its full
    // text.
    if (unit < 0) return cell;
    cell.kind = TQ_EXPR_MEASURE;
    cell.measure = tq_measure{unit, value};
  }
  return cell;
}

tq_data_cell tq_data_text_cell(std::string_view text) {
  return tq_data_cell{TQ_EXPR_STRING, 0, {}, {}, std::string(text)};
}

// Scalars and measures leave the switch with `break` to have their written text stored as well;
// colours and strings return at once.
ystatus tq_data_set_variable(tq_main *main, const char *name, const tq_data_cell &cell) {
  ystatus status;
  switch (cell.kind) {
    case TQ_EXPR_SCALAR:
      status = tq_expr_set_scalar(main, name, cell.scalar);
      break;
    case TQ_EXPR_MEASURE:
      status = tq_expr_set_measure(main, name, cell.measure);
      break;
    case TQ_EXPR_COLOR:
      return tq_expr_set_color(main, name, cell.color.red, cell.color.green, cell.color.blue);
    default:
      return tq_expr_set_string(main, name, cell.text.c_str());
  }
  // Numbers and lengths keep the text they were written with, without the
  // blanks around it.
  std::string written(trimmed(cell.text));
  // The written text is added only once the value itself is set, and a failure of either step is
  // what the caller gets.
  if (status == TQ_OK && !written.empty()) status = tq_expr_set_written(main, name, written.c_str());
  return status;
}

// A digit may come first, so "$5" names a variable. Bytes outside ASCII are refused.
bool tq_data_is_variable_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

// Both results are views into `text` and are left untouched on false. "A=b=c" gives "A" and "b=c",
// "A=" gives an empty value, and "=x" is refused for its empty name.
bool tq_data_split_definition(std::string_view text, std::string_view *name, std::string_view *value) {
  size_t equals = text.find('=');
  if (equals == std::string_view::npos || !tq_data_is_variable_name(text.substr(0, equals))) return false;
  *name = text.substr(0, equals);
  *value = text.substr(equals + 1);
  return true;
}

std::string tq_data_variable_key(std::string_view name) {
  return tq_expr_is_builtin_name(name) ? tq_expr_shadowed_key(name) : std::string(name);
}

bool tq_data_define(tq_main *main, std::string_view text) {
  std::string_view name, value;
  if (!tq_data_split_definition(text, &name, &value)) return false;
  // `name` is a view with no null at its end, which the %s of the message needs.
  std::string shown(name);
  if (tq_expr_is_builtin_name(name))
    YLOG_SAY(kOpReadDeckData, kMsgBuiltinDefine, std::string(text).c_str(), shown.c_str(), shown.c_str(),
             shown.c_str());
  return tq_data_set_variable(main, tq_data_variable_key(name).c_str(), tq_data_read_cell(value)) == TQ_OK;
}

std::string tq_data_value_text(const tq_expr_value &value) {
  // Computed numbers have no written text and go on to number_text.
  if (value.written && (value.kind == TQ_EXPR_SCALAR || value.kind == TQ_EXPR_MEASURE)) return *value.written;
  switch (value.kind) {
    case TQ_EXPR_SCALAR:
      return number_text(value.scalar);
    case TQ_EXPR_MEASURE:
      return number_text(value.measure.value) + tq_expr_unit_name(value.measure.unit);
    case TQ_EXPR_STRING:
      return value.string;
    case TQ_EXPR_ELEMENT:
      // The height is converted to the width's unit, so that one unit name at the end holds for
      // both numbers.
      return number_text(value.element.width.value) + "x" +
             number_text(tq_measure_convert(value.element.height, value.element.width.unit)) +
             tq_expr_unit_name(value.element.width.unit);
    default:
      return tq_expr_color_text(value.color);
  }
}

// Only a text that is `$Name` as a whole is replaced: "$", "a $B" and "$A-$B" pass unchanged with
// true. The replacement is not looked at again, so a value that reads "$B" stays "$B".
bool tq_data_substitute(tq_main *main, std::string *text, const char *attribute, tq_location place,
                        const char *operation) {
  if (text->size() < 2 || (*text)[0] != '$') return true;
  // `name` points into `*text`, so the text must not change before the lookup is done.
  std::string_view name = std::string_view(*text).substr(1);
  if (!tq_data_is_variable_name(name)) return true;
  const tq_expr_value *value = tq_expr_find_var(main, name.data(), name.size());
  if (!value) {
    YLOG_SAY(operation, kMsgUnsetVariable, text->c_str(), attribute, tq_location_text(place).c_str());
    return false;
  }
  *text = tq_data_value_text(*value);
  return true;
}
