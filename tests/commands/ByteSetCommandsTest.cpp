/*
 * Checks the byte-set commands, with most cases on BytesGetValue. It reads a value of type number
 * 1 to 10 from a byte set, low byte first. The read starts at a 1-based position, or at a position
 * variable that it moves past what was read and sets to -1 once the end is reached. Missing bytes
 * read as zero, a position outside the set gives the type's zero, and other type numbers raise
 * kBadValueType. The rest covers length, left and right cuts, zero-filled blanks, copying from a
 * pointer and zeroing numeric arrays.
 */
#include "commands/ByteSetCommands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "runtime/core/RuntimeError.h"
#include "tests/support/RuntimeErrorCatcher.h"

namespace tsx {
namespace {

// memcpy keeps the host's byte order, so these images match the little-endian reading only on a
// little-endian host.
Bytes LittleEndianOf(double x) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &x, 8);
  return bytes;
}

TEST(ByteSetCommands, LengthAndCutting) {
  const Bytes abc = {1, 2, 3};
  EXPECT_EQ(BytesLength(abc), 3);
  EXPECT_EQ(BytesLength({}), 0);

  // A count of zero or less gives nothing, and a count at or past the size gives the whole set;
  // with a count of 2, left gives 1, 2 and right gives 2, 3.
  const struct {
    int count;
    Bytes left, right;
  } cases[] = {
      {-1, {}, {}},
      {0, {}, {}},
      {2, {1, 2}, {2, 3}},
      {3, {1, 2, 3}, {1, 2, 3}},
      {10, {1, 2, 3}, {1, 2, 3}},  // cut at the end, never past it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BytesLeft(abc, c.count), c.left) << c.count;
    EXPECT_EQ(BytesRight(abc, c.count), c.right) << c.count;
  }
  EXPECT_TRUE(BytesLeft({}, 5).empty());
  EXPECT_TRUE(BytesRight({}, 5).empty());
}

TEST(ByteSetCommands, BlankBytesAreZeros) {
  EXPECT_EQ(BlankBytes(3), (Bytes{0, 0, 0}));
  EXPECT_TRUE(BlankBytes(0).empty());
  EXPECT_TRUE(BlankBytes(-5).empty());
}

TEST(BytesGetValue, ReadsEachTypeLittleEndianWithItsTypeCode) {
  const Bytes counting = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  // Per row: integers of 1, 2, 4 and 8 bytes, then single and double floats. A boolean reads four
  // bytes, so 0x01000000 is true and a one in the fifth byte is not read. A date is a double
  // clamped to kMinDateTimeDays..kMaxDateTimeDays, with NaN taken as the minimum. A subroutine
  // reads four bytes, and text runs to a zero byte or the end.
  const struct {
    Bytes bytes;
    int type_number;
    Value expected;
  } cases[] = {
      {counting, 1, std::uint8_t{0x01}},
      {counting, 2, std::int16_t{0x0201}},
      {counting, 3, std::int32_t{0x04030201}},
      {counting, 4, std::int64_t{0x0807060504030201}},
      {{0x00, 0x00, 0xC0, 0x3F}, 5, 1.5f},
      {LittleEndianOf(-2.5), 6, -2.5},
      {{0xFE, 0xFF}, 2, std::int16_t{-2}},
      {{0x00, 0x00, 0x00, 0x01}, 7, true},
      {{0x00, 0x00, 0x00, 0x00, 0x01}, 7, false},  // only four bytes count
      {LittleEndianOf(43835.5), 8, DateTime{43835.5}},
      {LittleEndianOf(-1.25), 8, DateTime{-1.25}},
      {LittleEndianOf(1e9), 8, DateTime{kMaxDateTimeDays}},
      {LittleEndianOf(-1e9), 8, DateTime{kMinDateTimeDays}},
      {LittleEndianOf(std::numeric_limits<double>::quiet_NaN()), 8, DateTime{kMinDateTimeDays}},
      {{0x78, 0x56, 0x34, 0x12, 0xFF}, 9, Subroutine{0x12345678}},
      {{'a', 'b', 0, 'c'}, 10, Text("ab")},
      {BytesFromText("中文"), 10, Text("中文")},  // runs to the end without a zero byte
  };
  for (const auto& c : cases) {
    const Value value = BytesGetValue(c.bytes, c.type_number);
    EXPECT_EQ(value, c.expected) << "type " << c.type_number;
    // The type is checked apart from the value, so the exact type code must match as well.
    EXPECT_EQ(value.type(), c.expected.type()) << "type " << c.type_number;
  }
}

TEST(BytesGetValue, MissingBytesReadAsZeroNotAsSign) {
  EXPECT_EQ(BytesGetValue(Bytes{0x01, 0x02, 0x03}, 3), Value(std::int32_t{0x030201}));
  // A lone 0xFF is the low byte of 255, not a sign-extended -1.
  EXPECT_EQ(BytesGetValue(Bytes{0xFF}, 2), Value(std::int16_t{255}));
  // The three bytes 00 00 F0, with five zero bytes after them, give the bit pattern 0xF00000, a
  // tiny double rather than an error.
  EXPECT_EQ(BytesGetValue(Bytes{0x00, 0x00, 0xF0}, 6), Value(std::bit_cast<double>(0xF00000ull)));
}

TEST(BytesGetValue, EmptyByteSetGivesTheZeroOfEachType) {
  const Value zeros[] = {
      std::uint8_t{0}, std::int16_t{0}, std::int32_t{0}, std::int64_t{0}, 0.0f, 0.0,
      false,           DateTime{0},     Subroutine{0},   Text()};
  for (int type_number = 1; type_number <= 10; ++type_number) {
    const Value value = BytesGetValue({}, type_number);
    // The zeros table is indexed by type number minus one.
    EXPECT_EQ(value, zeros[type_number - 1]) << "type " << type_number;
    EXPECT_EQ(value.type(), zeros[type_number - 1].type()) << "type " << type_number;
  }
}

TEST(BytesGetValue, PositionGivenByValue) {
  const Bytes bytes = {10, 20, 30};
  // Positions count from 1; 4 is past the three bytes, and 0, negatives and both int limits also
  // give zero rather than wrapping.
  const struct {
    int position;
    int expected;
  } cases[] = {{1, 10}, {3, 30}, {4, 0}, {0, 0}, {-7, 0}, {2147483647, 0}, {-2147483647 - 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(BytesGetValue(bytes, 1, c.position), Value(std::uint8_t(c.expected))) << c.position;
  }
  // The two bytes from position 2 are 20 and 30, read low first: 30 * 256 + 20 = 7700.
  EXPECT_EQ(BytesGetValue(bytes, 2, 2), Value(std::int16_t{30 * 256 + 20}));
}

TEST(BytesGetValue, PositionVariableWalksThroughARecord) {
  // An integer, a text with its terminator, a short integer.
  const Bytes record = {0x07, 0, 0, 0, 0xD6, 0xD0, 0, 0xFE, 0xFF};
  int position = 1;
  // The four-byte integer 7 fills bytes 1 to 4, leaving the variable at 5.
  EXPECT_EQ(BytesGetValue(record, 3, PositionArgument::Variable(position)), Value(7));
  EXPECT_EQ(position, 5);
  // Two text bytes and their zero terminator cover bytes 5 to 7; the terminator is consumed but is
  // not part of the text.
  EXPECT_EQ(BytesGetValue(record, 10, PositionArgument::Variable(position)), Value(Text("中")));
  EXPECT_EQ(position, 8);  // past the terminator
  // 0xFE 0xFF at bytes 8 and 9 read as -2 and end exactly at the set's end.
  EXPECT_EQ(BytesGetValue(record, 2, PositionArgument::Variable(position)),
            Value(std::int16_t{-2}));
  EXPECT_EQ(position, -1);  // the end reached
  // Reading on from the end gives zero and stays at the end.
  EXPECT_EQ(BytesGetValue(record, 3, PositionArgument::Variable(position)), Value(0));
  EXPECT_EQ(position, -1);
}

// A read that ends on the last byte, falls short, or starts outside the set leaves the variable at
// -1; only a read with bytes after it gives a next position, as from 2 to 3.
TEST(BytesGetValue, PositionVariableEdges) {
  const Bytes three = {1, 2, 3};
  const struct {
    int start, type_number;
    Value expected;
    int after;
  } cases[] = {
      {3, 1, std::uint8_t{3}, -1},         // the last byte
      {2, 1, std::uint8_t{2}, 3},          //
      {1, 3, std::int32_t{0x030201}, -1},  // a short read ends the walk
      {1, 10, Text("\x01\x02\x03"), -1},   // a text without terminator
      {0, 1, std::uint8_t{0}, -1},         // before the first byte: nothing to read
      {-5, 3, std::int32_t{0}, -1},        // regression: must not wrap back into the set
      {4, 1, std::uint8_t{0}, -1},
  };
  for (const auto& c : cases) {
    int position = c.start;
    EXPECT_EQ(BytesGetValue(three, c.type_number, PositionArgument::Variable(position)), c.expected)
        << c.start << " type " << c.type_number;
    EXPECT_EQ(position, c.after) << c.start << " type " << c.type_number;
  }
  const Bytes text_then_zero = {'a', 0};
  // A text whose terminator is the last byte also ends the walk, even though no byte was missing.
  int position = 1;
  EXPECT_EQ(BytesGetValue(text_then_zero, 10, PositionArgument::Variable(position)),
            Value(Text("a")));
  EXPECT_EQ(position, -1);  // the terminator was the last byte
}

TEST(BytesGetValue, UnknownTypeNumberIsARuntimeError) {
  // Type numbers below 1 and above 10 are each rejected.
  for (int type_number : {0, 11, -1, 301}) {
    EXPECT_RUNTIME_ERROR(BytesGetValue(Bytes{1, 2, 3, 4}, type_number), errors::kBadValueType);
  }
}

TEST(ByteSetCommands, BytesFromPointerCopies) {
  const std::uint8_t source[] = {5, 6, 7, 8};
  Bytes copy = BytesFromPointer(source, 3);
  EXPECT_EQ(copy, (Bytes{5, 6, 7}));
  EXPECT_NE(copy.data(), source);
  EXPECT_TRUE(BytesFromPointer(source, 0).empty());
  EXPECT_TRUE(BytesFromPointer(source, -1).empty());
  // A count of zero or less, or a null pointer, gives an empty set; the copy has storage of its
  // own.
  EXPECT_TRUE(BytesFromPointer(nullptr, 4).empty());
}

TEST(ZeroArray, ZeroesNumericArraysKeepingTheElementType) {
  Value integers = Value::FromArray({TypeCode::kInteger, {3}, {Value(1), Value(-2), Value(3)}});
  ZeroArray(integers);
  EXPECT_EQ(integers, Value::FromArray({TypeCode::kInteger, {3}, {Value(0), Value(0), Value(0)}}));

  Value doubles = Value::FromArray({TypeCode::kDouble, {2, 1}, {Value(1.5), Value(-0.5)}});
  // The {2, 1} shape survives the zeroing, as does the element type.
  ZeroArray(doubles);
  EXPECT_EQ(doubles, Value::FromArray({TypeCode::kDouble, {2, 1}, {Value(0.0), Value(0.0)}}));

  Value bytes = Value::FromArray({TypeCode::kByte, {1}, {Value(std::uint8_t{9})}});
  ZeroArray(bytes);
  EXPECT_EQ(bytes, Value::FromArray({TypeCode::kByte, {1}, {Value(std::uint8_t{0})}}));
}

// Text, boolean and date arrays, and values that are not arrays, are left as they were.
TEST(ZeroArray, LeavesOtherValuesAlone) {
  const Value others[] = {
      Value::FromArray({TypeCode::kText, {2}, {Value("a"), Value("b")}}),
      Value::FromArray({TypeCode::kBoolean, {1}, {Value(true)}}),
      Value::FromArray({TypeCode::kDateTime, {1}, {Value(DateTime{5})}}),
      Value(7),
      Value("text"),
  };
  for (const Value& original : others) {
    Value value = original;
    ZeroArray(value);
    EXPECT_EQ(value, original);
  }
}

}  // namespace
}  // namespace tsx
