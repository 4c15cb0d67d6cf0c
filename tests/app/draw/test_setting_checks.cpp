// The element settings checked before they reach the PDF layer: the same
// texts pass as the layer accepts, and those it would refuse are caught.
#include <gtest/gtest.h>

#include "draw/setting_checks.h"

namespace {

// One text and the verdict its checker must give. Each test runs its own table through a single
// check and prints the text in quotes on a mismatch, so that blanks and the empty text can be
// seen.
struct check_case {
  const char *text;
  bool valid;
};

// The range is 0 to 1 with both ends included. Blanks around the number are ignored, but the rest
// must be one plain decimal: "0x1", "nan" and "inf", which strtod would read, are refused.
TEST(SettingChecks, Opacity) {
  const check_case cases[] = {{"0", true},     {"1", true},       {"0.5", true},  {" 0.25 ", true},
                              {"+.5", true},   {"", false},       {" ", false},   {"1.5", false},
                              {"-0.1", false}, {"0.5x", false},   {"nan", false}, {"inf", false},
                              {"0x1", false},  {"0.3 0.4", false}};
  for (const check_case &c : cases) EXPECT_EQ(tq_is_opacity(c.text), c.valid) << "'" << c.text << "'";
}

// Only the case is free: a trailing blank is refused here, unlike in an opacity.
TEST(SettingChecks, BlendModeInAnyCase) {
  const check_case cases[] = {{"Multiply", true},   {"multiply", true},   {"LUMINOSITY", true},
                              {"ColorDodge", true}, {"Multiplyy", false}, {"", false},
                              {"Multiply ", false}};
  for (const check_case &c : cases) EXPECT_EQ(tq_is_blend_mode(c.text), c.valid) << "'" << c.text << "'";
}

// Here the case counts too, so "Center" fails.
TEST(SettingChecks, AlignExactly) {
  const check_case cases[] = {{"left", true},        {"right", true},   {"center", true}, {"justify", true},
                              {"fulljustify", true}, {"Center", false}, {"", false},      {"middle", false}};
  for (const check_case &c : cases) EXPECT_EQ(tq_is_align(c.text), c.valid) << "'" << c.text << "'";
}

}  // namespace
