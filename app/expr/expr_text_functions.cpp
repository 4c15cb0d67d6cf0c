// The functions that make text from cells and decide on it: not, if, empty,
// contains, upper, lower, replace, substr and join. A number or length given
// where a text is expected is taken in its text form, as string() writes it.
#include <span>
#include <string>

#include "expr_conditions.h"
#include "expr_functions.h"
#include "expr_messages.h"

#define YLOG_MODULE_NAME "expr"

namespace {

ystatus set_truth(tq_expr_value *result, bool truth) {
  result->kind = TQ_EXPR_SCALAR;
  result->scalar = truth ? 1 : 0;
  return TQ_OK;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte
// that starts none, so that any text can be walked).
size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The byte offset of character `index` of `text`, or its size past the end.
size_t byte_offset(const std::string &text, double index) {
  size_t offset = 0;
  for (double i = 0; i < index && offset < text.size(); ++i)
    offset += sequence_length(static_cast<unsigned char>(text[offset]));
  return offset < text.size() ? offset : text.size();
}

// ASCII and the Latin-1 letters (two bytes, C3 80 to C3 BE) change case;
// every other character stays as it is.
std::string change_case(std::string text, bool upper) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (upper && c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c + 32);
    if (c != 0xC3 || i + 1 >= text.size()) continue;
    unsigned char next = static_cast<unsigned char>(text[++i]);
    // U+00D7 and U+00F7 (times and divide) are no letters; U+00DF has no
    // single capital.
    if (next == 0x97 || next == 0xB7 || next == 0x9F) continue;
    if (upper && next >= 0xA0 && next <= 0xBE) text[i] = static_cast<char>(next - 0x20);
    if (!upper && next >= 0x80 && next <= 0x9E) text[i] = static_cast<char>(next + 0x20);
  }
  return text;
}

}  // namespace

ystatus tq_expr_f_not(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  return set_truth(result, !tq_expr_is_true(x));
}

ystatus tq_expr_f_if(tq_main *, tq_expr_value *result, tq_expr_arg condition, tq_expr_arg then,
                     tq_expr_arg otherwise) {
  *result = tq_expr_unnamed_copy(tq_expr_is_true(condition) ? then : otherwise);
  return TQ_OK;
}

ystatus tq_expr_f_empty(tq_main *, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  return set_truth(result, x.kind == TQ_EXPR_STRING && x.string[0] == '\0');
}

ystatus tq_expr_f_contains(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg part,
                           tq_expr_arg) {
  return set_truth(result,
                   tq_expr_text_form(main, text).find(tq_expr_text_form(main, part)) != std::string::npos);
}

ystatus tq_expr_f_upper(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  return tq_expr_set_text(result, change_case(tq_expr_text_form(main, x), true));
}

ystatus tq_expr_f_lower(tq_main *main, tq_expr_value *result, tq_expr_arg x, tq_expr_arg, tq_expr_arg) {
  return tq_expr_set_text(result, change_case(tq_expr_text_form(main, x), false));
}

ystatus tq_expr_f_replace(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg from,
                          tq_expr_arg to) {
  std::string source = tq_expr_text_form(main, text), pattern = tq_expr_text_form(main, from),
              replacement = tq_expr_text_form(main, to);
  if (pattern.empty()) return tq_expr_set_text(result, source);
  std::string replaced;
  size_t start = 0;
  for (size_t found; (found = source.find(pattern, start)) != std::string::npos;
       start = found + pattern.size()) {
    replaced.append(source, start, found - start);
    replaced += replacement;
  }
  replaced.append(source, start, std::string::npos);
  return tq_expr_set_text(result, replaced);
}

ystatus tq_expr_f_substr(tq_main *main, tq_expr_value *result, tq_expr_arg text, tq_expr_arg start,
                         tq_expr_arg length) {
  if (start.kind != TQ_EXPR_SCALAR || length.kind != TQ_EXPR_SCALAR || !(start.scalar >= 0) ||
      !(length.scalar >= 0)) {
    YLOG_SAY(kOpExprSubstr, kMsgInvalidParameter);
    return TQ_EINVAL;
  }
  std::string source = tq_expr_text_form(main, text);
  size_t begin = byte_offset(source, start.scalar);
  size_t end = begin + byte_offset(source.substr(begin), length.scalar);
  return tq_expr_set_text(result, source.substr(begin, end - begin));
}

ystatus tq_expr_f_join(tq_main *main, tq_expr_value *result, std::span<const tq_expr_value> args) {
  if (args.empty()) return tq_expr_set_text(result, "");
  std::string separator = tq_expr_text_form(main, args[0]), joined;
  bool first = true;
  for (const tq_expr_value &item : args.subspan(1)) {
    std::string text = tq_expr_text_form(main, item);
    if (text.empty()) continue;
    if (!first) joined += separator;
    joined += text;
    first = false;
  }
  return tq_expr_set_text(result, joined);
}
