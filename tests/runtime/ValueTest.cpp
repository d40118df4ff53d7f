/*
 * Checks that a Value reports the type code matching the C++ type it was built from, and that an
 * Argument builds its code from the value's type. References and arrays set kArrayOrReferenceBit
 * in that code, while a left-out argument has code zero.
 */
#include "runtime/core/Value.h"

#include <gtest/gtest.h>

namespace tsx {
namespace {

TEST(Value, KnowsItsTypeCode) {
  EXPECT_EQ(Value().type(), TypeCode::kLeftOut);
  EXPECT_EQ(Value(std::uint8_t{1}).type(), TypeCode::kByte);
  EXPECT_EQ(Value(std::int16_t{1}).type(), TypeCode::kShort);
  EXPECT_EQ(Value(1).type(), TypeCode::kInteger);
  EXPECT_EQ(Value(std::int64_t{1}).type(), TypeCode::kLong);
  EXPECT_EQ(Value(1.0f).type(), TypeCode::kFloat);
  EXPECT_EQ(Value(1.0).type(), TypeCode::kDouble);
  EXPECT_EQ(Value(true).type(), TypeCode::kBoolean);
  EXPECT_EQ(Value(DateTime{}).type(), TypeCode::kDateTime);
  EXPECT_EQ(Value("中").type(), TypeCode::kText);
  EXPECT_EQ(Value(Bytes{1, 2}).type(), TypeCode::kBytes);
  EXPECT_EQ(Value(Subroutine{}).type(), TypeCode::kSubroutine);
  // A UnitRef's type code is the first number it was given, not a fixed code.
  EXPECT_EQ(Value(UnitRef{0x0001000A, 1, 2}).type(), static_cast<TypeCode>(0x0001000A));
}

TEST(Argument, ReferenceWritesThroughAndCarriesTheBit) {
  Value variable(3);
  // The reference points at variable, so the write below lands in it.
  const Argument by_ref = Argument::Reference(variable);
  EXPECT_EQ(by_ref.code(), 0x80000301u | kArrayOrReferenceBit);
  *by_ref.variable() = Value(4);
  EXPECT_EQ(variable, Value(4));
  // A plain integer argument has the same base code as the reference above, without the bit.
  EXPECT_EQ(Argument(5).code(), 0x80000301u);
  EXPECT_TRUE(Argument().IsLeftOut());
  EXPECT_EQ(Argument().code(), 0u);
  // An array of integers takes the integer code with the bit set, the same code a reference to an
  // integer gets.
  const Argument array(Value::FromArray({TypeCode::kInteger, {2}, {Value(1), Value(2)}}));
  EXPECT_EQ(array.code(), 0x80000301u | kArrayOrReferenceBit);
}

}  // namespace
}  // namespace tsx
