// Option lists: "key value key value ...". A value holding blanks or braces is
// written in braces, "{...}", where "\{", "\}" and "\\" stand for themselves;
// a value may also follow its key after "=" ("embedding=true").
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct pdf_option {
  std::string key;    // as written
  std::string value;  // braces removed, escapes resolved
};

using pdf_option_list = std::vector<pdf_option>;

// Parses `text` (null means empty). A malformed list (unbalanced brace, key
// without value) or a key not among `allowed` or `flags` is a kit error.
// A key of `flags` is a boolean that may stand alone ("mask" = "mask true").
pdf_option_list pdf_parse_options(const char *text, std::initializer_list<std::string_view> allowed,
                                  std::initializer_list<std::string_view> flags = {});

// The value of `key` (compared without case), last one wins; null if absent.
const std::string *pdf_find_option(const pdf_option_list &options, std::string_view key);

// Every number of a value ("3", "{1 2}"); a word that is not a number is a
// kit error naming the key.
std::vector<double> pdf_option_number_list(const std::string &value, std::string_view key);
// A value read as one number; anything else is a kit error naming the key.
double pdf_option_number(const std::string &value, std::string_view key);
// A value read as a list of exactly `count` numbers ("{1 2 3 4}"); anything
// else is a kit error naming the key.
std::vector<double> pdf_option_numbers(const std::string &value, std::size_t count, std::string_view key);

// "true" / "false" (any case); anything else is a kit error.
bool pdf_option_bool(const std::string &value, std::string_view key);

// Case-insensitive ASCII comparison, used for keys and keywords.
bool pdf_iequals(std::string_view a, std::string_view b);
