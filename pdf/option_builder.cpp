// Option lists built from their pairs, for callers of the layer.
#include "number_format.h"
#include "pdflib.h"

// Appends one pair per call to a growing string, with begin writing the separating blank and the
// key, and returns the object so that calls chain. Keywords go in unchecked, so a value with
// blanks or braces belongs in text.
void pdf_optlist::begin(const char *key) {
  if (!list_.empty()) list_ += ' ';
  list_ += key;
  list_ += ' ';
}

pdf_optlist &pdf_optlist::keyword(const char *key, const char *word) {
  begin(key);
  list_ += word;
  return *this;
}

pdf_optlist &pdf_optlist::number(const char *key, double value) {
  begin(key);
  pdf_append_number(list_, value);
  return *this;
}

pdf_optlist &pdf_optlist::numbers(const char *key, std::initializer_list<double> values) {
  begin(key);
  list_ += '{';
  // Empty before the first value: 1 and 2 give "{1 2}".
  const char *separator = "";
  for (double value : values) {
    list_ += separator;
    pdf_append_number(list_, value);
    separator = " ";
  }
  list_ += '}';
  return *this;
}

pdf_optlist &pdf_optlist::text(const char *key, const std::string &value) {
  begin(key);
  list_ += pdf_quote_option(value);
  return *this;
}
