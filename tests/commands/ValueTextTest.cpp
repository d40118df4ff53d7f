/*
 * Checks that ValueToText prints each kind of Value by its own rule: integers in full, floats to
 * six significant digits and doubles to thirteen, booleans as 真 and 假, text unchanged, and bytes,
 * empty values, subroutines and arrays as empty text.
 */
#include "commands/ValueText.h"

#include <gtest/gtest.h>

namespace tsx {
namespace {

TEST(ValueToText, EachTypePrintsByItsRule) {
  const struct {
    Value value;
    Text expected;
  } cases[] = {
      {std::uint8_t{200}, "200"},
      {std::int16_t{-5}, "-5"},
      {-2147483647 - 1, "-2147483648"},
      {std::int64_t{-9000000000}, "-9000000000"},
      {0.1f, "0.1"},  // rounded before printing, not 0.100000001
      {1.0f / 3, "0.333333"},
      {123456789.0f, "1.23457e+08"},
      {0.0f, "0"},
      {0.5, "0.5"},
      {1.0 / 3, "0.3333333333333"},
      {true, "真"},
      {false, "假"},
      {Text("中文"), "中文"},
      {Bytes{65, 66}, ""},
      {Value(), ""},
      {Subroutine{1}, ""},
      {Value::FromArray({TypeCode::kInteger, {1}, {Value(7)}}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueToText(c.value), c.expected);
}

// Year, month and day always print; time parts print up to the last one that is not zero, so
// 8:30:00 drops the seconds while 0:00:07 keeps 0时0分.
TEST(ValueToText, DateTimeShowsOnlyTheTimePartsThatAreSet) {
  EXPECT_EQ(ValueToText(MakeDateTime({2020, 1, 5, 8, 30, 0})), "2020年1月5日8时30分");
  EXPECT_EQ(ValueToText(MakeDateTime({2020, 1, 5})), "2020年1月5日");
  EXPECT_EQ(ValueToText(MakeDateTime({2020, 1, 5, 0, 0, 7})), "2020年1月5日0时0分7秒");
  EXPECT_EQ(ValueToText(MakeDateTime({2020, 1, 5, 8})), "2020年1月5日8时");
}

}  // namespace
}  // namespace tsx
