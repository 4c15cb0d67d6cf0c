// The option-list parser, the quoting helper the application relies on, and
// the number format of content streams.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "number_format.h"
#include "option_list.h"
#include "pdflib.h"

namespace {

// Feeds tables of short inputs to the option-list functions and the number formatter, with no
// document and no outside program. The parser is given the keys a call accepts and, in a second
// list, those that may stand without a value, so the same text can be valid for one call and an
// error for another. Results are flattened into key and value strings and compared whole, order
// included. Quoted and built lists are parsed again, which holds the writing side to the reading
// side. Number text is checked against fixed strings and against a second computation made here.
struct parse_case {
  const char *list;
  std::vector<std::pair<std::string, std::string>> expected;
};

std::vector<std::pair<std::string, std::string>> pairs(const pdf_option_list &options) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const pdf_option &option : options) out.emplace_back(option.key, option.value);
  return out;
}

}  // namespace

TEST(PdfOptionList, ParsesWordsBracesEscapesAndEquals) {
  // The outer braces are removed and inner ones kept. A backslash escapes only braces and itself,
  // so the two characters `\n` in the raw string stay as they are. `{}` is a value, though an
  // empty one, unlike a key with nothing after it.
  const parse_case cases[] = {
      {"", {}},
      {"   ", {}},
      {"compatibility 1.4", {{"compatibility", "1.4"}}},
      {"  a 1\tb {x y}\n", {{"a", "1"}, {"b", "x y"}}},
      {"a {0 0 {1 2}}", {{"a", "0 0 {1 2}"}}},
      {R"(a {br\{ace\} and \\ slash})", {{"a", R"(br{ace} and \ slash)"}}},
      {R"(a {keep \n as is})", {{"a", R"(keep \n as is)"}}},
      {"embedding=true", {{"embedding", "true"}}},
      {"a = 2", {{"a", "2"}}},
      {"a {}", {{"a", ""}}},
  };
  for (const parse_case &c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(pairs(pdf_parse_options(c.list, {"a", "b", "compatibility", "embedding"})), c.expected);
  }
}

TEST(PdfOptionList, FlagsMayStandAlone) {
  EXPECT_EQ(pairs(pdf_parse_options("mask", {"masked"}, {"mask"})),
            (std::vector<std::pair<std::string, std::string>>{{"mask", "true"}}));
  EXPECT_EQ(pairs(pdf_parse_options("mask false masked 3", {"masked"}, {"mask"})),
            (std::vector<std::pair<std::string, std::string>>{{"mask", "false"}, {"masked", "3"}}));
  // The word after a flag is its value in `mask false`, but here it begins the next pair.
  EXPECT_EQ(pairs(pdf_parse_options("mask masked 3", {"masked"}, {"mask"})),
            (std::vector<std::pair<std::string, std::string>>{{"mask", "true"}, {"masked", "3"}}));
}

TEST(PdfOptionList, MalformedListsAreKitErrors) {
  // The last entry reaches the parser as `a {\}`: its closing brace is escaped, so the group stays
  // open.
  for (const char *bad : {"a", "a {1 2", "a 1}", "{a} 1", "a 1 b", "unknown 1", "a {x}}", "= 1", "a {\\}"}) {
    SCOPED_TRACE(bad);
    try {
      pdf_parse_options(bad, {"a", "b"});
      // Not fatal, so the remaining inputs are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const pdf_error &error) {
      EXPECT_EQ(error.errnum, PDF_ERR_OPTION);
      EXPECT_FALSE(error.message.empty());
    }
  }
}

TEST(PdfOptionList, QuotedOutsideTextStaysOneValue) {
  // Put between braces unescaped, the third text would end its value early and smuggle in a second
  // option. The empty text must still be written as a value, or `userpassword` would be taken for
  // it.
  for (std::string text :
       {"plain", "two words", "} userpassword {evil", "\\", "a\\}b", "{{{", "", "x}\\{y"}) {
    SCOPED_TRACE(text);
    std::string list = "masterpassword " + pdf_quote_option(text) + " userpassword " + pdf_quote_option("u");
    pdf_option_list options = pdf_parse_options(list.c_str(), {"masterpassword", "userpassword"});
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].value, text);
    EXPECT_EQ(options[1].value, "u");
  }
}

// Built lists read back as the pairs they were built from, whatever the
// size of a number or the braces in a text.
TEST(PdfOptionList, BuiltListsReadBackAsTheirPairs) {
  pdf_optlist built;
  built.numbers("trimbox", {0, 0, 1e37, 2.5})
      .number("opacity", 0.25)
      .text("password", "} evil {")
      .keyword("fitmethod", "meet");
  pdf_option_list options = pdf_parse_options(built.c_str(), {"trimbox", "opacity", "password", "fitmethod"});
  ASSERT_EQ(options.size(), 4u);
  // A number too large for the file is written as the layer writes it there.
  EXPECT_EQ(options[0].value, "0 0 " + pdf_number_text(1e37) + " 2.5");
  // The third number was clamped to 100000000000000, plain digits that the number reader accepts
  // again.
  EXPECT_EQ(pdf_option_numbers(options[0].value, 4, "trimbox").size(), 4u);
  EXPECT_DOUBLE_EQ(pdf_option_number(options[1].value, "opacity"), 0.25);
  EXPECT_EQ(options[2].value, "} evil {");
  EXPECT_EQ(options[3].value, "meet");
  EXPECT_EQ(pdf_optlist().number("size", 1.0 / 3).str(), "size 0.3333");
}

TEST(PdfOptionList, NumbersAndBooleans) {
  EXPECT_EQ(pdf_option_numbers("0.0 -1 +2.5 1e2", 4, "box"), (std::vector<double>{0, -1, 2.5, 100}));
  EXPECT_DOUBLE_EQ(pdf_option_number("0.5", "opacity"), 0.5);
  // strtod alone would accept `nan` and `inf` and stop quietly at the x of `0.5x`; here the whole
  // text must be one finite number.
  for (const char *bad : {"", "abc", "1 2", "0.5x", "nan", "inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(pdf_option_number(bad, "opacity"), pdf_error);
  }
  EXPECT_TRUE(pdf_option_bool("TRUE", "x"));
  EXPECT_FALSE(pdf_option_bool("false", "x"));
  EXPECT_THROW(pdf_option_bool("yes", "x"), pdf_error);
}

TEST(PdfNumberFormat, FixedAtMostFourDecimals) {
  // No exponent appears even for 1e7, since PDF has no such notation, and a value that rounds to
  // zero loses its minus sign.
  const std::pair<double, const char *> cases[] = {
      {0, "0"},          {-0.0, "0"},         {1, "1"},
      {100, "100"},      {2.5, "2.5"},        {1.23456789, "1.2346"},
      {-0.00001, "0"},   {-3.10000, "-3.1"},  {595.2756, "595.2756"},
      {1e7, "10000000"}, {0.00005, "0.0001"}, {123456.78901, "123456.789"}};
  for (auto [value, text] : cases) EXPECT_EQ(pdf_number_text(value), text) << value;
}

// The text of a value is the value scaled by 10000 and rounded by llround
// (halves away from zero), written with its last four digits as decimals;
// checked over values around halves, in every magnitude, both signs, and
// clamped at 1e14.
TEST(PdfNumberFormat, RoundsLikeLlroundAndClamps) {
  auto expected = [](double value) {
    // Clamping before scaling keeps the product within 1e18, which fits a long long; llround has
    // no defined result beyond its range.
    long long scaled = std::llround(std::fmax(-1e14, std::fmin(1e14, value)) * 10000.0);
    std::string digits = std::to_string(scaled < 0 ? -scaled : scaled);
    // Five digits leave one before the point: 3 becomes 00003 and then 0.0003.
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - 4) + "." + digits.substr(digits.size() - 4);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    // The sign comes from the rounded number, so -0.00001, which scales to 0, gets none.
    return (scaled < 0 ? "-" : "") + text;
  };
  // The factor 7.3 varies the leading digits and carries the values past 1e14, so the clamp is
  // exercised too.
  for (double magnitude = 1e-5; magnitude < 1e16; magnitude *= 7.3) {
    for (double step : {0.0, 0.5, 0.49999999, 0.50000001, 1.5, 2.5}) {
      for (double value : {magnitude + step / 10000.0, -(magnitude + step / 10000.0)}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(pdf_number_text(value), expected(value));
      }
    }
  }
  // A tie: rounding half to even would give 0.0002.
  EXPECT_EQ(pdf_number_text(2.5 / 10000.0), "0.0003");
  EXPECT_EQ(pdf_number_text(-2.5 / 10000.0), "-0.0003");
  EXPECT_EQ(pdf_number_text(1e20), "100000000000000");
  EXPECT_EQ(pdf_number_text(-1e20), "-100000000000000");
  // Checked by itself, since fmin in `expected` would turn NaN into 1e14.
  EXPECT_EQ(pdf_number_text(std::nan("")), "0");
}
