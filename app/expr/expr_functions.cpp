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

#include "expr_messages.h"
#include "model/model.h"
#include "pdflib.h"

// Implements the named functions of the language and the conversions between values and text. A
// function that takes only certain kinds checks its argument, warns and returns TQ_EINVAL on a
// mismatch, and otherwise fills `result` together with its kind. Text forms meet in
// tq_expr_f_string, which tq_expr_text_form wraps for callers that want a plain string. Numbers
// without a unit are read, and lengths printed, in the default unit of `main`.
#define YLOG_MODULE_NAME "expr"

namespace {

constexpr double kPi = 3.141592653589793;

void warn_invalid_parameter(const char *operation) {
  YLOG_SAY(operation, kMsgInvalidParameter);
}

// True when `value` is of `kind`; false after the warning of `operation`.
bool has_kind(const tq_expr_value &value, int32_t kind, const char *operation) {
  if (value.kind == kind) return true;
  warn_invalid_parameter(operation);
  return false;
}

// The pointer lives only as long as `value` keeps its string. Callers that build a new string from
// it get the text up to the first NUL.
const char *text_of(const tq_expr_value &value) {
  return value.string.c_str();
}

// A character that is no hex digit counts as 0 and is not reported; "f" gives 102 - 97 + 10 = 15.
int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Two hex digits for a component from 0 to 1, truncated; out of range it is
// written as the nearer of 00 and ff.
int component_byte(double component) {
  // The negated test also catches NaN, which `component <= 0` would let through to the integer
  // conversion.
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  // 0.5 * 255 is 127.5, truncated to 127, so half intensity is written 7f.
  return static_cast<int>(component * 255);
}

// Only the kind and the matching field are written. Other fields keep what they held, so readers
// must go by `kind`.
void set_scalar(tq_expr_value *result, double number) {
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = number;
}

void set_measure(tq_expr_value *result, tq_measure measure) {
  result->kind = TQ_EXPR_MEASURE;
  result->measure = measure;
}

// Angles are reduced to one turn before they become radians: a huge angle
// would give an infinite number of radians and a NaN.
double sin_degrees(double x) {
  // fmod keeps the sign of the angle: 450 becomes 90 and -450 becomes -90, which leaves the sine
  // unchanged.
  return sin(fmod(x, 360) * kPi / 180);
}
double cos_degrees(double x) {
  return cos(fmod(x, 360) * kPi / 180);
}
double tan_degrees(double x) {
  // kPi is rounded, so 90 degrees gives a very large finite number and not infinity.
  return tan(fmod(x, 360) * kPi / 180);
}
double asin_degrees(double x) {
  // An argument outside -1 to 1 gives NaN, which becomes the scalar result without a warning; the
  // same holds for acos_degrees.
  return asin(x) * 180 / kPi;
}
double acos_degrees(double x) {
  return acos(x) * 180 / kPi;
}
double atan_degrees(double x) {
  return atan(x) * 180 / kPi;
}

// Pairs each function with the name it reports under. The rows must stay in the order of the enum,
// which is used directly as the index.
struct angle_function {
  const char *operation;
  double (*fn)(double);
};

// By tq_expr_angle_function.
constexpr angle_function kAngleFunctions[] = {
    {kOpExprSin, sin_degrees},   {kOpExprCos, cos_degrees},   {kOpExprTan, tan_degrees},
    {kOpExprAsin, asin_degrees}, {kOpExprAcos, acos_degrees}, {kOpExprAtan, atan_degrees},
};

// The number a value stands for: a measure in the default unit, an element
// as its area, a colour as the mean of its components.
double scalar_of(const tq_main *main, const tq_expr_value &x) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      return x.scalar;
    case TQ_EXPR_MEASURE:
      return tq_measure_convert(x.measure, unit);
    case TQ_EXPR_STRING:
      // strtod reads the leading number and ignores the rest: "12abc" gives 12, and "abc" gives 0.
      return strtod(text_of(x), nullptr);
    case TQ_EXPR_ELEMENT:
      // Both sides are converted before multiplying, so the area depends on the default unit: 2cm
      // by 3cm is 6 in centimetres but 600 in millimetres.
      return tq_measure_convert(x.element.width, unit) * tq_measure_convert(x.element.height, unit);
    default:
      return (x.color.red + x.color.green + x.color.blue) / 3;
  }
}

std::string measure_text(const tq_main *main, tq_measure measure) {
  return tq_expr_number_text(main, tq_measure_convert(measure, main->default_unit));
}

}  // namespace

ystatus tq_expr_set_text(tq_expr_value *result, const std::string &text) {
  result->kind = TQ_EXPR_STRING;
  result->string = text;
  return TQ_OK;
}

std::string tq_expr_text_form(tq_main *main, const tq_expr_value &value) {
  if (value.kind == TQ_EXPR_STRING) return text_of(value);
  tq_expr_value text;
  // The conversion goes into a local value, so the caller's `value` stays as it was; a failure
  // turns into the empty string.
  return tq_expr_f_string(main, &text, value, {}, {}) == TQ_OK ? text.string : std::string();
}

std::string tq_expr_number_text(const tq_main *main, double number) {
  int precision = main ? main->expr.precision : -1;
  if (precision < 0) precision = 6;  // the "%f" form
  // to_chars writes the same digits as "%.*f", without the format's cost;
  // the infinities, NaN and texts longer than the buffer take the format.
  char digits[128];
  std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, precision);
  // A number like 1e200 needs over 200 digits in fixed form, so to_chars reports an error and the
  // snprintf path below takes over.
  if (std::isfinite(number) && written.ec == std::errc()) return std::string(digits, written.ptr);
  // The first call only measures the text; the second one writes it into a string of exactly that
  // length.
  int length = snprintf(nullptr, 0, "%.*f", precision, number);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  // The size passed includes the terminating NUL, which lands on the terminator the string already
  // keeps after its last character.
  snprintf(text.data(), text.size() + 1, "%.*f", precision, number);
  return text;
}

bool tq_expr_prints_as_written(const tq_main *main, const tq_expr_value &value) {
  bool explicit_precision = main && main->expr.precision >= 0;
  // A precision of 0 or more overrides the written form, since the user's digits would otherwise
  // defeat it. Elements and colours are formatted anew even when they carry a written text.
  return value.written && !explicit_precision &&
         (value.kind == TQ_EXPR_SCALAR || value.kind == TQ_EXPR_MEASURE);
}

std::string tq_expr_color_text(const tq_expr_color &color) {
  // Seven characters and the NUL fit exactly, because component_byte never exceeds 255 and so
  // gives two digits each. The colour (1, 0.5, 0) becomes "#ff7f00".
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
  // tolower is undefined for negative values, so a plain char has to pass through unsigned char
  // first.
  char pair[3] = {static_cast<char>(tolower(static_cast<unsigned char>(first))),
                  static_cast<char>(tolower(static_cast<unsigned char>(second))), '\0'};
  // Matching against tq_expr_unit_name keeps the spelling of units in one place for reading and
  // printing.
  for (tq_unit unit : {TQ_POINT, TQ_MILLIMETER, TQ_CENTIMETER, TQ_INCH}) {
    if (strcmp(pair, tq_expr_unit_name(unit)) == 0) return unit;
  }
  return -1;
}

bool tq_expr_parse_element(const char *text, tq_expr_element *element) {
  double width, height;
  char first, second;
  // All four items must be read: "210x297mm" passes, "210x297m" yields only three. %c does not
  // skip white space, so "210x297 mm" reads a space as the first letter and fails on the unit.
  if (!text || sscanf(text, "%lfx%lf%c%c", &width, &height, &first, &second) != 4) return false;
  int unit = tq_expr_unit_of_letters(first, second);
  if (unit < 0) return false;
  // The single unit applies to both sides. `element` is written only here, after every check has
  // passed.
  element->width = {unit, width};
  element->height = {unit, height};
  return true;
}

tq_expr_color tq_expr_parse_color(const char *hex) {
  double components[3];
  for (int i = 0; i < 3; i++) {
    // `hex` must hold at least six readable characters, without the "#". For "ff8000" the
    // components are 255/255 = 1, 128/255 or about 0.502, and 0.
    components[i] = (hex_digit_value(hex[2 * i]) * 16 + hex_digit_value(hex[2 * i + 1])) / 255.0;
  }
  return {components[0], components[1], components[2]};
}

ystatus tq_expr_f_var(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (!has_kind(x, TQ_EXPR_STRING, kOpExprVar)) return TQ_EINVAL;
  // A column named like a built-in variable is read here, and only here.
  if (tq_expr_get_var(main, tq_expr_shadowed_key(text_of(x)).c_str(), result) == TQ_OK) return TQ_OK;
  // Reached when no shadowed column exists; the status of this plain lookup is the result of
  // var().
  return tq_expr_get_var(main, text_of(x), result);
}

ystatus tq_expr_f_width(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (!has_kind(x, TQ_EXPR_ELEMENT, kOpExprWidth)) return TQ_EINVAL;
  set_measure(result, x.element.width);
  return TQ_OK;
}

ystatus tq_expr_f_height(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (!has_kind(x, TQ_EXPR_ELEMENT, kOpExprHeight)) return TQ_EINVAL;
  set_measure(result, x.element.height);
  return TQ_OK;
}

ystatus tq_expr_f_landscape(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (!has_kind(x, TQ_EXPR_ELEMENT, kOpExprLandscape)) return TQ_EINVAL;
  result->kind = TQ_EXPR_ELEMENT;
  // Each side takes its unit along: 210x297mm becomes 297x210mm.
  result->element = {x.element.height, x.element.width};
  return TQ_OK;
}

ystatus tq_expr_f_strlen(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (!has_kind(x, TQ_EXPR_STRING, kOpExprStrlen)) return TQ_EINVAL;
  // Bytes are counted, not characters, so a letter that takes two bytes in UTF-8 counts as 2.
  set_scalar(result, static_cast<double>(strlen(text_of(x))));
  return TQ_OK;
}

ystatus tq_expr_f_strwidth(tq_main *main, tq_expr_value *result, tq_expr_arg font, tq_expr_arg size,
                           tq_expr_arg text) {
  if (font.kind != TQ_EXPR_STRING || size.kind != TQ_EXPR_MEASURE || text.kind != TQ_EXPR_STRING) {
    warn_invalid_parameter(kOpExprStrwidth);
    return TQ_EINVAL;
  }
  // Widths exist only while the document does, that is while cards are drawn.
  int handle = main && main->pdf ? tq_get_font(main, text_of(font)) : -1;
  // A missing document and an unknown font both arrive here as -1 and give the same warning.
  if (handle == -1) {
    YLOG_SAY(kOpExprStrwidth, kMsgUnknownFontOfWidth, text_of(font));
    return TQ_EINVAL;
  }
  double points = tq_measure_convert(size.measure, TQ_POINT);
  // The markup_width hook is asked first; when it is not set or returns false, PDFlib measures the
  // plain text.
  double width;
  if (!main->markup_width || !main->markup_width(main, text_of(font), points, text_of(text), &width))
    width = PDF_stringwidth(main->pdf, text_of(text), handle, points);
  set_measure(result, {TQ_POINT, width});
  return TQ_OK;
}

ystatus tq_expr_trigonometry(tq_expr_angle_function fn, tq_expr_arg x, tq_expr_value *result) {
  const angle_function &function = kAngleFunctions[fn];
  // Only a scalar is accepted; a string such as "90" is refused and not converted.
  if (!has_kind(x, TQ_EXPR_SCALAR, function.operation)) return TQ_EINVAL;
  set_scalar(result, function.fn(x.scalar));
  return TQ_OK;
}

ystatus tq_expr_f_string(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg,
                         tq_expr_arg) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  // This test must come before the switch, which would turn a number written as 1.50 into
  // "1.500000".
  if (tq_expr_prints_as_written(main, x)) return tq_expr_set_text(result, *x.written);
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      return tq_expr_set_text(result, tq_expr_number_text(main, x.scalar));
    case TQ_EXPR_MEASURE:
      return tq_expr_set_text(result, measure_text(main, x.measure) + tq_expr_unit_name(unit));
    case TQ_EXPR_STRING:
      return tq_expr_set_text(result, text_of(x));
    case TQ_EXPR_ELEMENT:
      // Both sides are converted to the default unit, which is why one unit name at the end is
      // enough.
      return tq_expr_set_text(result, measure_text(main, x.element.width) + "x" +
                                          measure_text(main, x.element.height) + tq_expr_unit_name(unit));
    default:
      return tq_expr_set_text(result, tq_expr_color_text(x.color));
  }
}

ystatus tq_expr_f_scalar(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg,
                         tq_expr_arg) {
  set_scalar(result, scalar_of(main, x));
  return TQ_OK;
}

ystatus tq_expr_f_value(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  tq_unit unit = main ? main->default_unit : TQ_POINT;
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      // A bare number takes the default unit: 5 becomes 5mm when that is millimetres.
      set_measure(result, {unit, x.scalar});
      return TQ_OK;
    case TQ_EXPR_MEASURE:
      set_measure(result, x.measure);
      return TQ_OK;
    case TQ_EXPR_STRING:
      set_measure(result, tq_measure_parse(text_of(x), unit));
      return TQ_OK;
    default:
      warn_invalid_parameter(kOpExprValue);
      return TQ_EINVAL;
  }
}

ystatus tq_expr_f_element(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  if (x.kind == TQ_EXPR_ELEMENT) {
    result->kind = TQ_EXPR_ELEMENT;
    result->element = x.element;
    return TQ_OK;
  }
  if (!has_kind(x, TQ_EXPR_STRING, kOpExprElement)) return TQ_EINVAL;
  // Parsing into a local leaves `result` untouched when the text is refused.
  tq_expr_element element;
  if (!tq_expr_parse_element(text_of(x), &element)) {
    YLOG_SAY(kOpExprElement, kMsgInvalidStringContent);
    return TQ_EINVAL;
  }
  result->kind = TQ_EXPR_ELEMENT;
  result->element = element;
  return TQ_OK;
}

ystatus tq_expr_f_color(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  switch (x.kind) {
    case TQ_EXPR_SCALAR:
      // One number serves all three components, giving a grey; it is not limited to 0 to 1 here.
      result->color = {x.scalar, x.scalar, x.scalar};
      break;
    case TQ_EXPR_COLOR:
      result->color = x.color;
      break;
    case TQ_EXPR_STRING:
      // A malformed colour text is reported but still gives black.
      if (x.string[0] == '#' && strlen(x.string.c_str()) >= 7) {
        // Skips the "#". The check asks for at least seven characters, so anything after the sixth
        // digit is ignored.
        result->color = tq_expr_parse_color(x.string.c_str() + 1);
      } else {
        warn_invalid_parameter(kOpExprColor);
        result->color = {0, 0, 0};
      }
      break;
    default:
      warn_invalid_parameter(kOpExprColor);
      return TQ_EINVAL;
  }
  // Set once for the three accepted kinds; a refused kind has returned before and leaves `result`
  // alone.
  result->kind = TQ_EXPR_COLOR;
  return TQ_OK;
}
