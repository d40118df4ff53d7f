/*
 * Pins down how CAtoi, CAtoi64, CAtof and FormatG parse and print. Parsing skips leading
 * whitespace, takes an optional sign and stops at the first bad character; printing follows printf
 * %g.
 */
#include "platform/CNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace tsx {
namespace {

TEST(CNumber, AtoiRules) {
  struct Case {
    const char* text;
    std::int32_t expected;
  } cases[] = {
      {"123", 123},
      {"  -42x", -42},
      {"+7", 7},
      {"\t\n9", 9},
      {"abc", 0},
      {"", 0},
      {"- 1", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"99999999999", 2147483647},  // saturates
      {"-99999999999", -2147483647 - 1},
  };
  // Overflow saturates at the int32 bounds. -2147483647 - 1 is written that way because 2147483648
  // does not fit in int.
  for (const auto& c : cases) EXPECT_EQ(CAtoi(c.text), c.expected) << c.text;
  EXPECT_EQ(CAtoi64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
}

TEST(CNumber, AtofRules) {
  EXPECT_DOUBLE_EQ(CAtof("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(CAtof("  -1e3z"), -1000.0);
  EXPECT_DOUBLE_EQ(CAtof(".5"), 0.5);
  EXPECT_DOUBLE_EQ(CAtof("x"), 0.0);
}

TEST(CNumber, FormatsLikePrintfG) {
  EXPECT_EQ(FormatG(0.5, 13), "0.5");
  EXPECT_EQ(FormatG(1.0 / 3, 13), "0.3333333333333");
  // %g switches to exponent form once the exponent reaches the precision: 20 >= 13 here, and 8 >=
  // 6 below.
  EXPECT_EQ(FormatG(1e20, 13), "1e+20");
  EXPECT_EQ(FormatG(123456789.0, 6), "1.23457e+08");
  EXPECT_EQ(FormatG(-0.0001, 6), "-0.0001");
  EXPECT_EQ(FormatG(100, 13), "100");
}

}  // namespace
}  // namespace tsx
