/*
 * Checks how script text becomes numbers and flags and how numbers become text again, by calling
 * toNumber, isOn and formatNumber with literal inputs; the tests share no state and need no order.
 */
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NumberCase {
  const char* text;
  std::optional<double> expected;
};

TEST(Value, TextReadsAsNumberTheWayTheScriptsDo) {
  // An expected value written {} means the text must give no number at all. Blank text is a
  // different case: it gives 0.0, so callers can't use "no number" to detect an empty field.
  const NumberCase cases[] = {
      {"1", 1.0},    {"1.0", 1.0},        {"", 0.0},           {" 2", 2.0},         {"03", 3.0},
      {"2 ", 2.0},   {"-4", -4.0},        {"0.5", 0.5},        {".5", 0.5},         {"  ", 0.0},
      {"abc", {}},   {"0x0C", {}},        {"1e3", {}},         {"1,2", {}},         {"1.2.3", {}},
      {"-", {}},     {".", {}},           {"true", {}},        {"1 2", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::toNumber(c.text), c.expected);
  }
}

TEST(Value, FlagIsOnOnlyWhenItReadsAsOne) {
  EXPECT_TRUE(rt::isOn("1"));
  // The flag goes by the numeric value and not by the spelling, so 1.0 and a padded 1 are on while
  // 2 is off.
  EXPECT_TRUE(rt::isOn("1.0"));
  EXPECT_TRUE(rt::isOn(" 1 "));
  EXPECT_FALSE(rt::isOn(""));
  EXPECT_FALSE(rt::isOn("0"));
  EXPECT_FALSE(rt::isOn("2"));
  EXPECT_FALSE(rt::isOn("true"));
  EXPECT_FALSE(rt::isOn("yes"));
}

TEST(Value, NumbersPrintWithoutATrailingFraction) {
  EXPECT_EQ(rt::formatNumber(10.0), "10");
  EXPECT_EQ(rt::formatNumber(-3.0), "-3");
  EXPECT_EQ(rt::formatNumber(2.5), "2.5");
  EXPECT_EQ(rt::formatNumber(0.0), "0");
}

}  // namespace
