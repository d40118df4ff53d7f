/*
 * Checks, one table of value and expected result per function, how the conversion commands turn
 * each kind of Value into text, a 32-bit integer, a double, a float, a byte and a byte set. Arrays
 * are built with Vector. The shared constants kTextArray and kTwoDimensional give array shapes the
 * raw-byte readings refuse, so they must come out empty. Each loop prints the value through ToText
 * as its failure message, so that conversion is used throughout.
 */
#include "commands/ConversionCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tsx {
namespace {

// Builds a one-dimensional array whose single bound is the item count, so two items give bounds
// {2}. The items are not checked against the element type here.
Value Vector(TypeCode element, std::vector<Value> items) {
  const auto count = static_cast<std::uint32_t>(items.size());
  return Value::FromArray({element, {count}, std::move(items)});
}

// Two bounds make this two-dimensional, though it holds one integer; the tests expect empty text
// and no bytes from it.
const Value kTwoDimensional = Value::FromArray({TypeCode::kInteger, {1, 1}, {Value(65)}});
const Value kTextArray = Vector(TypeCode::kText, {Value("a")});
// Used to check that NaN turns into zero rather than an arbitrary integer.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Number arrays are read as their raw little-endian bytes up to the first zero. So 0x00636261
// gives 61 62 63 00 and the text "abc", and the shorts 0x4241 and 0x0043 give 41 42 43 00 and
// "ABC".
TEST(ToText, PrintsValuesAndReadsRawBytesOfByteSetsAndNumberArrays) {
  const struct {
    Value value;
    Text expected;
  } cases[] = {
      {true, "真"},
      {0.1f, "0.1"},
      {-7, "-7"},
      {MakeDateTime({2020, 1, 5, 8, 30, 0}), "2020年1月5日8时30分"},
      {Text("中文"), "中文"},
      {Bytes{'a', 'b', 0, 'c'}, "ab"},  // stops at the first zero byte
      {Bytes{}, ""},
      {Vector(TypeCode::kByte, {std::uint8_t{'h'}, std::uint8_t{'i'}}), "hi"},
      {Vector(TypeCode::kInteger, {0x00636261}), "abc"},
      {Vector(TypeCode::kShort, {std::int16_t{0x4241}, std::int16_t{0x43}}), "ABC"},
      {kTextArray, ""},
      {kTwoDimensional, ""},
      {Subroutine{0x41}, ""},
      {Value(), ""},
  };
  // The expected text labels a failure, because the printed value is the thing under test.
  for (const auto& c : cases) EXPECT_EQ(ToText(c.value), c.expected) << c.expected;
}

// Text gives the number its leading blanks and digits make, with full-width forms read like ASCII
// ones. Floating values truncate towards zero and saturate at the int32 limits. A 64-bit value
// keeps its low 32 bits, so 0x100000005 gives 5.
TEST(ToInteger, ConvertsEveryValueType) {
  const struct {
    Value value;
    std::int32_t expected;
  } cases[] = {
      {Text("１２３"), 123},  // full-width digits
      {Text("12abc"), 12},
      {Text("abc"), 0},
      {Text("－５"), -5},   // full-width minus
      {Text("　 42"), 42},  // full-width and ASCII blanks
      {Text("3.7"), 3},
      {Text(), 0},
      {true, 1},
      {false, 0},
      {std::uint8_t{200}, 200},  // zero-extended
      {std::int16_t{-5}, -5},    // sign-extended
      {-7, -7},
      {std::int64_t{0x100000005}, 5},  // low 32 bits
      {std::int64_t{0xFFFFFFFF}, -1},
      {Subroutine{0xFFFFFFFF}, -1},
      {3.9f, 3},
      {-3.9f, -3},
      {3.9, 3},
      {-3.9, -3},
      {1e10, 2147483647},  // saturates instead of wrapping
      {-1e10, -2147483647 - 1},
      {kNaN, 0},
      {MakeDateTime({2020, 1, 5}), 0},
      {Bytes{1, 2, 3, 4}, 0},
      {UnitRef{}, 0},
      {Value(), 0},
      {Vector(TypeCode::kInteger, {7}), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInteger(c.value), c.expected) << ToText(c.value);
  }
}

// Unlike the integer conversion, a subroutine reads as unsigned: 0xFFFFFFFF gives 4294967295 here
// but -1 there. Text accepts an exponent and stops at the first character that does not fit, so
// "1e3x" gives 1000.
TEST(ToNumber, ConvertsEveryValueType) {
  const struct {
    Value value;
    double expected;
  } cases[] = {
      {Text("１２.５"), 12.5},
      {Text("1e3x"), 1000},
      {Text(" -0.25"), -0.25},
      {Text("abc"), 0},
      {true, 1},
      {false, 0},
      {Subroutine{0xFFFFFFFF}, 4294967295.0},  // unsigned
      {std::uint8_t{200}, 200},
      {std::int16_t{-5}, -5},
      {-7, -7},
      {std::int64_t{-9000000000}, -9000000000.0},
      {0.5f, 0.5},
      {0.1, 0.1},
      {MakeDateTime({2020, 1, 5}), 0},
      {Bytes{1}, 0},
      {Value(), 0},
      {Vector(TypeCode::kDouble, {1.5}), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToNumber(c.value), c.expected) << ToText(c.value);
  }
}

// Values beyond float range become an infinity of the same sign.
TEST(ToFloat, NarrowsTheNumber) {
  EXPECT_EQ(ToFloat(0.1), 0.1f);
  EXPECT_EQ(ToFloat(Text("１.５")), 1.5f);
  EXPECT_EQ(ToFloat(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToFloat(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToFloat(Value()), 0.0f);
}

// Truncates first, then keeps the low eight bits: 300.7 gives 300 = 0x12C and so 0x2C = 44, and
// -1.5 gives -1 and so 255. 2^40 + 3 giving 3 shows it does not pass through the saturating
// integer conversion, which would end in 255. 1e300 and NaN give 0.
TEST(ToByte, TakesTheLowEightBits) {
  const struct {
    Value value;
    std::uint8_t expected;
  } cases[] = {
      {Text("３００"), 44},
      {Text("-1"), 255},
      {Text("x"), 0},
      {true, 1},
      {std::uint8_t{200}, 200},
      {std::int16_t{-1}, 255},
      {0x1234, 0x34},
      {std::int64_t{0x1FF}, 255},
      {300.7, 44},  // truncated first
      {-1.5, 255},
      {255.9f, 255},
      {1099511627779.0, 3},  // 2^40 + 3: beyond the integer range, low bits still right
      {1e300, 0},
      {kNaN, 0},
      {MakeDateTime({2020, 1, 5}), 0},
      {Subroutine{0x41}, 0},
      {Bytes{7}, 0},
      {Value(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToByte(c.value), c.expected) << ToText(c.value);
  }
}

// Each scalar gives its in-memory bytes, lowest first. A flag takes four bytes, a date its double
// day count, and text its stored bytes with no terminator, so 中 gives D6 D0.
TEST(ToBytes, GivesEachTypeItsLittleEndianBytes) {
  const struct {
    Value value;
    Bytes expected;
  } cases[] = {
      {Text("中a"), {0xD6, 0xD0, 'a'}},
      {Text(), {}},
      {Bytes{1, 0, 2}, {1, 0, 2}},
      {std::uint8_t{7}, {7}},
      {std::int16_t{-2}, {0xFE, 0xFF}},
      {0x01020304, {4, 3, 2, 1}},
      {std::int64_t{1}, {1, 0, 0, 0, 0, 0, 0, 0}},
      {1.0f, {0, 0, 0x80, 0x3F}},
      {1.0, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {true, {1, 0, 0, 0}},
      {false, {0, 0, 0, 0}},
      {DateTime{1.0}, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {Subroutine{0x401000}, {0x00, 0x10, 0x40, 0x00}},
      {Vector(TypeCode::kShort, {std::int16_t{1}, std::int16_t{0x0102}}), {1, 0, 2, 1}},
      // A slot that holds nothing counts as zero, keeping the elements aligned.
      {Vector(TypeCode::kShort, {Value(), std::int16_t{3}}), {0, 0, 3, 0}},
      {kTextArray, {}},
      {kTwoDimensional, {}},
      {UnitRef{}, {}},
      {Value(), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ToBytes(c.value), c.expected) << ToText(c.value);
}

}  // namespace
}  // namespace tsx
