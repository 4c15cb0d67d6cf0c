// Parser of option lists and the quoting helper that keeps outside text one
// value.
#include "option_list.h"

#include <charconv>
#include <cmath>

#include "kit_error.h"
#include "ystr.h"

namespace {

// Splits an option list into key and value strings, then turns single values into numbers or
// booleans on request. One position moves through the text: the parse loop reads a key, checks it
// against the accepted names and passes the position to a value reader, which leaves it just past
// what it took. Malformed input throws through pdf_fail, so no partial list is returned. Quoting
// escapes the same three characters that the braced reader unescapes, so quoted text comes back
// unchanged as one value.
bool is_escapable(char c) {
  return c == '{' || c == '}' || c == '\\';
}

// Reads a braced value starting at text[pos] == '{'; nested braces are kept as
// they are, so "{0 0 {1}}" keeps its inner list for the option that reads it.
std::string read_braced(std::string_view text, std::size_t &pos) {
  std::string value;
  int depth = 1;
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    // An escaped brace is added without touching the depth; a backslash before any other character
    // is kept as text.
    if (c == '\\' && pos + 1 < text.size() && is_escapable(text[pos + 1])) {
      value += text[++pos];
      continue;
    }
    if (c == '{') ++depth;
    // Only the brace that brings the depth back to 0 is dropped: "{0 {1}}" gives "0 {1}".
    if (c == '}' && --depth == 0) {
      ++pos;
      return value;
    }
    value += c;
  }
  pdf_fail(PDF_ERR_OPTION, "Unbalanced braces in option list.");
}

// Reads a bare word up to a blank, "=" (only when reading a key) or brace.
std::string read_word(std::string_view text, std::size_t &pos, bool is_key) {
  std::size_t start = pos;
  while (pos < text.size() && !ystr_is_blank(text[pos]) && text[pos] != '{' && text[pos] != '}' &&
         !(is_key && text[pos] == '='))
    ++pos;
  // An opening brace merely ends the word, so "page{2}" reads as key and value; a closing one here
  // has no partner.
  if (pos < text.size() && text[pos] == '}') pdf_fail(PDF_ERR_OPTION, "Unbalanced braces in option list.");
  return std::string(text.substr(start, pos - start));
}

void skip_blanks(std::string_view text, std::size_t &pos) {
  while (pos < text.size() && ystr_is_blank(text[pos])) ++pos;
}

std::string read_value(std::string_view text, std::size_t &pos, const std::string &key) {
  skip_blanks(text, pos);
  if (pos < text.size() && text[pos] == '=') {
    ++pos;
    skip_blanks(text, pos);
  }
  if (pos >= text.size()) pdf_fail(PDF_ERR_OPTION, "Option '%s' has no value.", key.c_str());
  if (text[pos] == '{') return read_braced(text, pos);
  // Not read as a key, so a later "=" belongs to the value: "a=b=c" gives "b=c".
  return read_word(text, pos, false);
}

bool is_listed(std::string_view key, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (pdf_iequals(name, key)) return true;
  return false;
}

// A flag takes a following "true" or "false"; anything else is left for the
// next key and the flag is true.
std::string read_flag_value(std::string_view text, std::size_t &pos) {
  // Looks ahead on a copy: in "mask page 2" the word after the flag is the next key, so pos must
  // stay before it.
  std::size_t probe = pos;
  skip_blanks(text, probe);
  if (probe < text.size() && text[probe] == '=') return read_value(text, pos, "flag");
  std::size_t after = probe;
  std::string word = read_word(text, after, true);
  if (pdf_iequals(word, "true") || pdf_iequals(word, "false")) {
    pos = after;
    return word;
  }
  return "true";
}

}  // namespace

namespace {

// ASCII case folding, what std::tolower does in the "C" locale the program
// runs in, without a library call per character.
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool pdf_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

pdf_option_list pdf_parse_options(const char *text, std::initializer_list<std::string_view> allowed,
                                  std::initializer_list<std::string_view> flags) {
  pdf_option_list options;
  std::string_view list = text ? text : "";
  std::size_t pos = 0;
  for (skip_blanks(list, pos); pos < list.size(); skip_blanks(list, pos)) {
    // Past this check read_word takes at least one character, so the loop always advances.
    if (list[pos] == '{' || list[pos] == '}' || list[pos] == '=')
      pdf_fail(PDF_ERR_OPTION, "Option list has a value where a key is expected.");
    std::string key = read_word(list, pos, true);
    // Flags are looked up first, so a name in both lists is read as a flag.
    bool is_flag = is_listed(key, flags);
    if (!is_flag && !is_listed(key, allowed)) pdf_fail(PDF_ERR_OPTION, "Unknown option '%s'.", key.c_str());
    std::string value = is_flag ? read_flag_value(list, pos) : read_value(list, pos, key);
    // Repeated keys are all kept, in order; pdf_find_option relies on that to let the last one
    // win.
    options.push_back({std::move(key), std::move(value)});
  }
  return options;
}

// The result points into `options` and holds only while that list lives unchanged.
const std::string *pdf_find_option(const pdf_option_list &options, std::string_view key) {
  const std::string *found = nullptr;
  for (const pdf_option &option : options)
    if (pdf_iequals(option.key, key)) found = &option.value;
  return found;
}

std::vector<double> pdf_option_number_list(const std::string &value, std::string_view key) {
  std::vector<double> numbers;
  const char *pos = value.data();
  const char *end = value.data() + value.size();
  while (true) {
    while (pos < end && ystr_is_blank(*pos)) ++pos;
    if (pos == end) return numbers;
    if (*pos == '+') ++pos;  // from_chars refuses a leading plus sign
    double number = 0;
    auto [next, error] = std::from_chars(pos, end, number);
    // from_chars stops at the first character it cannot use, so "12pt" is caught by the blank
    // check; it also accepts "inf" and "nan", which the finite check refuses.
    if (error != std::errc() || !std::isfinite(number) || (next < end && !ystr_is_blank(*next))) {
      // A string_view need not end in NUL, which %s requires, hence the copy.
      std::string name(key);
      pdf_fail(PDF_ERR_OPTION, "Option '%s' needs numbers, not '%s'.", name.c_str(), value.c_str());
    }
    numbers.push_back(number);
    pos = next;
  }
}

std::vector<double> pdf_option_numbers(const std::string &value, std::size_t count, std::string_view key) {
  std::vector<double> numbers = pdf_option_number_list(value, key);
  if (numbers.size() != count) {
    std::string name(key);
    pdf_fail(PDF_ERR_OPTION, "Option '%s' needs %zu number(s), not '%s'.", name.c_str(), count,
             value.c_str());
  }
  return numbers;
}

double pdf_option_number(const std::string &value, std::string_view key) {
  // Any count other than 1 has already thrown, so element 0 exists.
  return pdf_option_numbers(value, 1, key)[0];
}

bool pdf_option_bool(const std::string &value, std::string_view key) {
  if (pdf_iequals(value, "true")) return true;
  if (pdf_iequals(value, "false")) return false;
  std::string name(key);
  pdf_fail(PDF_ERR_OPTION, "Option '%s' must be true or false, not '%s'.", name.c_str(), value.c_str());
}

std::string pdf_quote_option(const std::string &text) {
  std::string quoted = "{";
  for (char c : text) {
    if (is_escapable(c)) quoted += '\\';
    quoted += c;
  }
  quoted += '}';
  return quoted;
}
