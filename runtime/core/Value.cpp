/*
 * Derives a value's type code from whichever alternative its variant holds, and builds the
 * argument-record code from it.
 */
#include "runtime/core/Value.h"

namespace tsx {

TypeCode Value::type() const {
  struct Visitor {
    TypeCode operator()(std::monostate) const { return TypeCode::kLeftOut; }
    TypeCode operator()(std::uint8_t) const { return TypeCode::kByte; }
    TypeCode operator()(std::int16_t) const { return TypeCode::kShort; }
    TypeCode operator()(std::int32_t) const { return TypeCode::kInteger; }
    TypeCode operator()(std::int64_t) const { return TypeCode::kLong; }
    TypeCode operator()(float) const { return TypeCode::kFloat; }
    TypeCode operator()(double) const { return TypeCode::kDouble; }
    TypeCode operator()(bool) const { return TypeCode::kBoolean; }
    TypeCode operator()(const DateTime&) const { return TypeCode::kDateTime; }
    TypeCode operator()(const Text&) const { return TypeCode::kText; }
    TypeCode operator()(const Bytes&) const { return TypeCode::kBytes; }
    TypeCode operator()(const Subroutine&) const { return TypeCode::kSubroutine; }
    // A unit reference reports its own stored unit type code, not a fixed one.
    TypeCode operator()(const UnitRef& u) const { return static_cast<TypeCode>(u.type); }
    // An array reports its element type, so only Argument::code tells an array from a single
    // value.
    TypeCode operator()(const Array& a) const { return a.element; }
  };
  return std::visit(Visitor{}, storage_);
}

std::uint32_t Argument::code() const {
  auto code = static_cast<std::uint32_t>(value().type());
  // For example, an integer variable passed by reference, or an array of integers, gives
  // 0x80000301 | 0x20000000 = 0xA0000301; a plain integer value stays 0x80000301.
  if (variable_ || value().Is<Array>()) code |= kArrayOrReferenceBit;
  return code;
}

}  // namespace tsx
