/*
 * Runs tables of cases through the length reader, the number reader, the unit conversion and the
 * paper table. The number reader has no expected values of its own: strtod reads the same text and
 * the two doubles must agree bit for bit. The paper lookup reports problems only through the log,
 * so its test routes the log into a string shared at namespace scope, which has to be emptied
 * before each lookup. In the tables a length is written unit first, then value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/measure.h"
#include "model/paper.h"
#include "ylog.h"

namespace {

// Here default_unit is passed to the reader, while unit and value are what it must return.
struct parse_case {
  const char *text;
  tq_unit default_unit;
  tq_unit unit;
  double value;
};

// The unit comes from the end of the text even when no number precedes it: "lin" gives 0 inch
// although the default is points. "m" and "abc" end in no known unit and give 0 in the default
// one.
TEST(MeasureParse, UnitsSuffixesAndDefaults) {
  const parse_case cases[] = {
      {"15mm", TQ_POINT, TQ_MILLIMETER, 15},
      {"15 MM", TQ_POINT, TQ_MILLIMETER, 15},
      {"15millimeter", TQ_INCH, TQ_MILLIMETER, 15},
      {"1.5cm", TQ_POINT, TQ_CENTIMETER, 1.5},
      {"15mm ", TQ_POINT, TQ_MILLIMETER, 15},
      {"15mm\t\r\n", TQ_POINT, TQ_MILLIMETER, 15},
      {"-2.5 cm", TQ_POINT, TQ_CENTIMETER, -2.5},
      {"2.5in", TQ_MILLIMETER, TQ_INCH, 2.5},
      {"3 inch", TQ_MILLIMETER, TQ_INCH, 3},
      {"12pt", TQ_INCH, TQ_POINT, 12},
      {"12 point", TQ_INCH, TQ_POINT, 12},
      {"10", TQ_POINT, TQ_POINT, 10},
      {"10", TQ_CENTIMETER, TQ_CENTIMETER, 10},
      {"12", TQ_INCH, TQ_INCH, 12},
      {"mm", TQ_POINT, TQ_MILLIMETER, 0},
      {"abc", TQ_CENTIMETER, TQ_CENTIMETER, 0},
      {"", TQ_MILLIMETER, TQ_MILLIMETER, 0},
      {"m", TQ_INCH, TQ_INCH, 0},
      {"lin", TQ_POINT, TQ_INCH, 0},
  };
  for (const parse_case &c : cases) {
    tq_measure m = tq_measure_parse(c.text, c.default_unit);
    EXPECT_EQ(m.unit, c.unit) << c.text;
    EXPECT_DOUBLE_EQ(m.value, c.value) << c.text;
  }
}

// Null differs from the empty text: "" keeps the default unit, null gives points whatever default
// is passed.
TEST(MeasureParse, NullTextIsZeroPoint) {
  tq_measure m = tq_measure_parse(nullptr, TQ_INCH);
  EXPECT_EQ(m.unit, TQ_POINT);
  EXPECT_EQ(m.value, 0);
}

// The same double, bit for bit: a -0 is not a 0.
::testing::AssertionResult same_bits(const char *text, double read, double expected) {
  // Comparing bytes also lets the "nan" text pass when both readers return the same NaN, which ==
  // would reject because a NaN is unequal to itself.
  if (memcmp(&read, &expected, sizeof read) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << text << "': " << read << " instead of " << expected;
}

// A text is plain when the length reader takes all of it; the deck reader
// keeps reading such texts exactly as before and evaluates every other one.
TEST(MeasureParse, PlainTextsAreThoseReadWhole) {
  // Being plain is stricter than being parseable. "mm" and "" give a length of 0 in
  // tq_measure_parse, but hold no number and so are not plain; "5min" is not plain either, though
  // it ends in "in".
  struct {
    const char *text;
    bool plain;
  } cases[] = {
      {"63", true},          {"2.5", true},   {"0.125in", true},       {"63mm", true},
      {" 63 mm ", true},     {"8.8CM", true}, {"60millimeter", true},  {"2.5inch", true},
      {"1e1cm", true},       {"+5", true},    {"-0.5pt", true},        {"inf", true},
      {"63mm + 2mm", false}, {"$W", false},   {"width($CARD)", false}, {"", false},
      {"   ", false},        {"63 x", false}, {"5min", false},         {"mm", false},
      {"63mm2mm", false},    {"(63)", false}, {"63mm)", false},
  };
  for (const auto &c : cases) EXPECT_EQ(tq_measure_is_plain(c.text), c.plain) << "'" << c.text << "'";
  EXPECT_FALSE(tq_measure_is_plain(nullptr));
}

TEST(ParseNumber, ReadsAsStrtodDoes) {
  // clang-format off
  const char *const texts[] = {
      // Plain decimals, with signs, units and what stops them.
      "0", "-0", "+0", "12", "-12", "+12", "0.5", "-.5", ".5", "5.", "61", "6.5pt", "0.1", "0.3528",
      "123.456mm", "1.5.2", "1_000", "00000000000000000000000000012.5", "1234567.890123456",
      "999999999999999.9",
      // No number, or one that strtod reads otherwise: blanks, exponents, hexadecimal, words.
      "--5", "-", "+", ".", "", " 7", "\t7", "abc", "1e3", "1E-3", "2.5e+2", "1e", "1.e5", "0x1A", "0X10",
      "00x5", "1x", "inf", "-Infinity", "nan", "1e400", "-1e-400",
      // Mantissas past 2^53 and decimals past 10^22.
      "9007199254740992", "9007199254740993", "18446744073709551617", "0.1234567890123456789",
      "1.0000000000000000000001", "0.0000000000000000000001", "0.00000000000000000000001"};
  // clang-format on
  for (const char *text : texts) EXPECT_TRUE(same_bits(text, tq_parse_number(text), strtod(text, nullptr)));
}

// The cases cover both sides of 2^53 = 9007199254740992, above which not every integer has its own
// double, so a reader that computes directly in doubles could round differently from strtod.
TEST(ParseNumber, ManyDecimalsReadAsStrtodDoes) {
  // Mantissas around the bound of exact doubles and decimal points in every
  // place, both signs.
  const uint64_t mantissas[] = {1,
                                7,
                                3141592653589793,
                                9007199254740991,
                                9007199254740992,
                                9007199254740993,
                                4503599627370497,
                                123456789012345678};
  for (uint64_t mantissa : mantissas) {
    std::string digits = std::to_string(mantissa);
    // The bound is inclusive so that the point also stands behind the last digit: 7 gives ".7" at
    // point 0 and "7." at point 1.
    for (size_t point = 0; point <= digits.size(); ++point) {
      // Runs of 0, 6, 12, 18 and 24 zeros follow the point. With mantissa 7 and six zeros the
      // texts are ".0000007" and "7.000000"; the 18-digit mantissa behind 24 zeros reaches 42
      // decimals.
      for (int zeros = 0; zeros < 25; zeros += 6) {
        for (const char *sign : {"", "-"}) {
          std::string text =
              sign + digits.substr(0, point) + "." + std::string(zeros, '0') + digits.substr(point);
          EXPECT_TRUE(same_bits(text.c_str(), tq_parse_number(text.c_str()), strtod(text.c_str(), nullptr)));
        }
      }
    }
  }
}

struct convert_case {
  tq_measure from;
  tq_unit to;
  double expected;
};

// One point counts as 0.3528 mm, so an inch becomes 72 * 0.3528 = 25.4016 mm, not 25.4. Unit 9 is
// no known unit; as source or target it leaves the value 7 unchanged.
TEST(MeasureConvert, ThroughPointsWithTheFixedFactor) {
  const convert_case cases[] = {
      {{TQ_INCH, 1}, TQ_MILLIMETER, 72 * 0.3528},
      {{TQ_MILLIMETER, 10}, TQ_CENTIMETER, 1},
      {{TQ_CENTIMETER, 1.5}, TQ_MILLIMETER, 15},
      {{TQ_MILLIMETER, 0.3528}, TQ_POINT, 1},
      {{TQ_CENTIMETER, 0.03528}, TQ_POINT, 1},
      {{TQ_POINT, 72}, TQ_INCH, 1},
      {{TQ_POINT, 10}, TQ_CENTIMETER, 0.3528},
      {{TQ_POINT, 7}, TQ_POINT, 7},
      {{TQ_POINT, 7}, 9, 7},
      {{9, 7}, TQ_POINT, 7},
      {{TQ_INCH, 2}, TQ_CENTIMETER, 2 * 72 * 0.03528},
  };
  for (const convert_case &c : cases) {
    EXPECT_NEAR(tq_measure_convert(c.from, c.to), c.expected, 1e-12)
        << c.from.unit << " " << c.from.value << " -> " << c.to;
  }
  // Millimetres and centimetres convert directly, with no rounding through points.
  EXPECT_EQ(tq_measure_convert({TQ_MILLIMETER, 10}, TQ_CENTIMETER), 1.0);
}

// The log callback receives nothing but the line, so the text it collects has to live outside the
// test body.
std::string captured_line;
void capture(const char *line) {
  captured_line += line;
}

// A null warning means that nothing may be logged; otherwise it is a part that the captured text
// must contain.
struct paper_case {
  const char *name;
  int code;
  tq_measure width;
  tq_measure height;
  const char *warning;
};

// Names match in either case. Code 0 is both the answer for "a4" and the fallback for unknown,
// empty and null names, so only the warning tells the two apart.
TEST(Paper, LookupSizesAndWarnings) {
  const paper_case cases[] = {
      {"a4", 0, {TQ_MILLIMETER, 210}, {TQ_MILLIMETER, 297}, nullptr},
      {"A4", 0, {TQ_MILLIMETER, 210}, {TQ_MILLIMETER, 297}, nullptr},
      {"Letter", 56, {TQ_INCH, 8.5}, {TQ_INCH, 11}, nullptr},
      {"tabloid", 61, {TQ_MILLIMETER, 279.4}, {TQ_MILLIMETER, 431.8}, nullptr},
      {"e-a3/2", 77, {TQ_MILLIMETER, 156}, {TQ_MILLIMETER, 441}, nullptr},
      {"id1", 90, {TQ_MILLIMETER, 53.98}, {TQ_MILLIMETER, 85.6}, nullptr},
      {"id2", 91, {TQ_MILLIMETER, 74}, {TQ_MILLIMETER, 105}, nullptr},
      {"BUSINESS-CARD", 93, {TQ_MILLIMETER, 51}, {TQ_MILLIMETER, 90}, nullptr},
      {"a11", 0, {TQ_MILLIMETER, 210}, {TQ_MILLIMETER, 297}, "(paper|"},
      {"", 0, {TQ_MILLIMETER, 210}, {TQ_MILLIMETER, 297}, "[WARN] tq_get_paper: No paper type. Set to A4.\n"},
      {nullptr, 0, {TQ_MILLIMETER, 210}, {TQ_MILLIMETER, 297}, "No paper type. Set to A4."},
  };
  ylog_init(YLOG_CALLBACK, nullptr, nullptr, 0);
  ylog_set_callback(capture);
  for (const paper_case &c : cases) {
    // The callback appends, so without this a warning from one row would fail the next row that
    // expects silence.
    captured_line.clear();
    int code = tq_get_paper(c.name);
    EXPECT_EQ(code, c.code) << (c.name ? c.name : "(null)");
    tq_measure w = tq_paper_width(code), h = tq_paper_height(code);
    EXPECT_EQ(w.unit, c.width.unit);
    EXPECT_EQ(w.value, c.width.value);
    EXPECT_EQ(h.unit, c.height.unit);
    EXPECT_EQ(h.value, c.height.value);
    if (c.warning) {
      EXPECT_NE(captured_line.find(c.warning), std::string::npos) << captured_line;
    } else {
      EXPECT_EQ(captured_line, "");
    }
  }
  captured_line.clear();
  tq_get_paper("a11");
  EXPECT_NE(captured_line.find("[WARN] tq_get_paper: Unknown paper (a11). Set to A4."), std::string::npos);
  // The checks above are EXPECTs, so a failing one does not skip this reset.
  ylog_reset(YLOG_WARN);
}

// Outside the table the size falls back to A4 but the name is null, so the name is what reveals a
// bad code.
TEST(Paper, CodesOutsideTheTableGiveA4AndEveryNameIsPortrait) {
  for (int code : {-1, 94, 1000}) {
    EXPECT_EQ(tq_paper_width(code).value, 210);
    EXPECT_EQ(tq_paper_height(code).value, 297);
    EXPECT_EQ(tq_paper_name(code), nullptr);
  }
  for (int code = 0; code < TQ_PAPER_COUNT; code++) {
    ASSERT_NE(tq_paper_name(code), nullptr);
    // Going from code to name and back fails for the later of two entries sharing a name, if the
    // lookup returns the first.
    EXPECT_EQ(tq_get_paper(tq_paper_name(code)), code) << "names are unique";
    // Only the bare values are compared, so this shows portrait format for entries whose width and
    // height use one unit.
    EXPECT_LE(tq_paper_width(code).value, tq_paper_height(code).value) << tq_paper_name(code);
  }
}

}  // namespace
