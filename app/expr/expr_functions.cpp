// The named functions of the expression language: conversions between the
// kinds of values, variables by computed name, parts of an element, text
// length and width, trigonometry in degrees; and the text forms of values.
#include "expr_functions.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "font_lookup.h"
#include "model/model.h"
#include "pdflib.h"
#include "ylog.h"

#define YLOG_MODULE_NAME "expr"

namespace {

constexpr double kPi = 3.141592653589793;

int invalid_parameter(const char *function) {
  YLOG_AS(function, WARN, "Invalid parameter.");
  return -22;
}

const char *text_of(const tq_expr_value &value) {
  return value.string ? value.string : "";
}

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Two hex digits for a component from 0 to 1, truncated; out of range it is
// written as the nearer of 00 and ff.
int component_byte(double component) {
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  return static_cast<int>(component * 255);
}

int set_string(tq_expr_value *result, const std::string &text) {
  char *copy = tq_expr_dup_text(text.data(), text.size());
  if (!copy) return -12;
  result->kind = TQ_EXPR_STRING;
  result->string = copy;
  return 1;
}

int set_scalar(tq_expr_value *result, double number) {
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = number;
  return 1;
}

int set_measure(tq_expr_value *result, tq_measure measure) {
  result->kind = TQ_EXPR_MEASURE;
  result->measure = measure;
  return 1;
}

// The trigonometric functions share one shape: a scalar in, a scalar out.
int scalar_function(const tq_expr_value &x, tq_expr_value *result, double (*fn)(double),
                    const char *function) {
  if (x.kind != TQ_EXPR_SCALAR) return invalid_parameter(function);
  return set_scalar(result, fn(x.scalar));
}

// Angles are reduced to one turn before they become radians: a huge angle
// would give an infinite number of radians and a NaN.
double sin_degrees(double x) {
  return sin(fmod(x, 360) * kPi / 180);
}
double cos_degrees(double x) {
  return cos(fmod(x, 360) * kPi / 180);
}
double tan_degrees(double x) {
  return tan(fmod(x, 360) * kPi / 180);
}
double asin_degrees(double x) {
  return asin(x) * 180 / kPi;
}
double acos_degrees(double x) {
  return acos(x) * 180 / kPi;
}
double atan_degrees(double x) {
  return atan(x) * 180 / kPi;
}

std::string measure_text(const tq_main *main, tq_measure measure) {
  return tq_expr_number_text(main, tq_measure_convert(measure, main->default_unit));
}

}  // namespace

std::string tq_expr_number_text(const tq_main *main, double number) {
  int precision = main ? main->expr.precision : -1;
  if (precision < 0) precision = 6;  // the "%f" form
  // to_chars writes the same digits as "%.*f", without the format's cost;
  // the infinities, NaN and texts longer than the buffer take the format.
  char digits[128];
  std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, precision);
  if (std::isfinite(number) && written.ec == std::errc()) return std::string(digits, written.ptr);
  int length = snprintf(nullptr, 0, "%.*f", precision, number);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  snprintf(text.data(), text.size() + 1, "%.*f", precision, number);
  return text;
}

std::string tq_expr_color_text(const tq_expr_color &color) {
  char text[8];
  snprintf(text, sizeof text, "#%02x%02x%02x", component_byte(color.red), component_byte(color.green),
           component_byte(color.blue));
  return text;
}

const char *tq_expr_unit_name(tq_unit unit) {
  switch (unit) {
    case TQ_POINT:
      return "pt";
    case TQ_MILLIMETER:
      return "mm";
    case TQ_CENTIMETER:
      return "cm";
    default:
      return "in";
  }
}

int tq_expr_unit_of_letters(char first, char second) {
  char pair[3] = {static_cast<char>(tolower(static_cast<unsigned char>(first))),
                  static_cast<char>(tolower(static_cast<unsigned char>(second))), '\0'};
  for (tq_unit unit : {TQ_POINT, TQ_MILLIMETER, TQ_CENTIMETER, TQ_INCH}) {
    if (strcmp(pair, tq_expr_unit_name(unit)) == 0) return unit;
  }
  return -1;
}

bool tq_expr_parse_element(const char *text, tq_expr_element *element) {
  double width, height;
  char first, second;
  if (!text || sscanf(text, "%lfx%lf%c%c", &width, &height, &first, &second) != 4) return false;
  int unit = tq_expr_unit_of_letters(first, second);
  if (unit < 0) return false;
  element->width = {unit, width};
  element->height = {unit, height};
  return true;
}

tq_expr_color tq_expr_parse_color(const char *hex) {
  double components[3];
  for (int i = 0; i < 3; i++) {
    components[i] = (hex_digit_value(hex[2 * i]) * 16 + hex_digit_value(hex[2 * i + 1])) / 255.0;
  }
  return {components[0], components[1], components[2]};
}

int tq_expr_f_var(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind != TQ_EXPR_STRING) return invalid_parameter(__func__);
  return tq_expr_get_var(main, text_of(x), result);
}

int tq_expr_f_width(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind != TQ_EXPR_ELEMENT) return invalid_parameter(__func__);
  return set_measure(result, x.element.width);
}

int tq_expr_f_height(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind != TQ_EXPR_ELEMENT) return invalid_parameter(__func__);
  return set_measure(result, x.element.height);
}

int tq_expr_f_landscape(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind != TQ_EXPR_ELEMENT) return invalid_parameter(__func__);
  result->kind = TQ_EXPR_ELEMENT;
  result->element = {x.element.height, x.element.width};
  return 1;
}

int tq_expr_f_strlen(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind != TQ_EXPR_STRING) return invalid_parameter(__func__);
  return set_scalar(result, static_cast<double>(strlen(text_of(x))));
}

int tq_expr_f_strwidth(tq_main *main, tq_expr_value *result, tq_expr_value font, tq_expr_value size,
                       tq_expr_value text) {
  if (font.kind != TQ_EXPR_STRING || size.kind != TQ_EXPR_MEASURE || text.kind != TQ_EXPR_STRING)
    return invalid_parameter(__func__);
  // Widths exist only while the document does, that is while cards are drawn.
  int handle = main && main->pdf ? tq_get_font(main, text_of(font)) : -1;
  if (handle == -1) {
    YLOG(WARN, "Unknown font '%s'.", text_of(font));
    return -22;
  }
  double points = tq_measure_convert(size.measure, TQ_POINT);
  return set_measure(result, {TQ_POINT, PDF_stringwidth(main->pdf, text_of(text), handle, points)});
}

int tq_expr_f_sin(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, sin_degrees, __func__);
}

int tq_expr_f_cos(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, cos_degrees, __func__);
}

int tq_expr_f_tan(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, tan_degrees, __func__);
}

int tq_expr_f_asin(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, asin_degrees, __func__);
}

int tq_expr_f_acos(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, acos_degrees, __func__);
}

int tq_expr_f_atan(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  return scalar_function(x, result, atan_degrees, __func__);
}

int tq_expr_f_string(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      return set_string(result, tq_expr_number_text(main, x.scalar));
    case TQ_EXPR_MEASURE:
      return set_string(result, measure_text(main, x.measure) + tq_expr_unit_name(unit));
    case TQ_EXPR_STRING:
      return set_string(result, text_of(x));
    case TQ_EXPR_ELEMENT:
      return set_string(result, measure_text(main, x.element.width) + "x" +
                                    measure_text(main, x.element.height) + tq_expr_unit_name(unit));
    default:
      return set_string(result, tq_expr_color_text(x.color));
  }
}

int tq_expr_f_scalar(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      return set_scalar(result, x.scalar);
    case TQ_EXPR_MEASURE:
      return set_scalar(result, tq_measure_convert(x.measure, unit));
    case TQ_EXPR_STRING:
      return set_scalar(result, strtod(text_of(x), nullptr));
    case TQ_EXPR_ELEMENT:
      return set_scalar(
          result, tq_measure_convert(x.element.width, unit) * tq_measure_convert(x.element.height, unit));
    default:
      return set_scalar(result, (x.color.red + x.color.green + x.color.blue) / 3);
  }
}

int tq_expr_f_value(tq_main *main, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      return set_measure(result, {unit, x.scalar});
    case TQ_EXPR_MEASURE:
      return set_measure(result, x.measure);
    case TQ_EXPR_STRING:
      return set_measure(result, tq_measure_parse(text_of(x), unit));
    default:
      return invalid_parameter(__func__);
  }
}

int tq_expr_f_element(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  if (x.kind == TQ_EXPR_ELEMENT) {
    result->kind = TQ_EXPR_ELEMENT;
    result->element = x.element;
    return 1;
  }
  if (x.kind != TQ_EXPR_STRING) return invalid_parameter(__func__);
  tq_expr_element element;
  if (!tq_expr_parse_element(text_of(x), &element)) {
    YLOG(WARN, "Invalid string content.");
    return -22;
  }
  result->kind = TQ_EXPR_ELEMENT;
  result->element = element;
  return 1;
}

int tq_expr_f_color(tq_main *, tq_expr_value *result, tq_expr_value x, tq_expr_value, tq_expr_value) {
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      result->color = {x.scalar, x.scalar, x.scalar};
      break;
    case TQ_EXPR_COLOR:
      result->color = x.color;
      break;
    case TQ_EXPR_STRING:
      // A malformed colour text is reported but still gives black.
      if (x.string && x.string[0] == '#' && strlen(x.string) >= 7) {
        result->color = tq_expr_parse_color(x.string + 1);
      } else {
        invalid_parameter(__func__);
        result->color = {0, 0, 0};
      }
      break;
    default:
      return invalid_parameter(__func__);
  }
  result->kind = TQ_EXPR_COLOR;
  return 1;
}
