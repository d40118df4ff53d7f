#pragma once
// The one value type shared by the commands, the property service and the
// automation layer, and the argument record that carries it into a command.
//
// A value knows its type code; the codes are the program's own and are kept as
// numbers because stored data and the automation layer speak them. Our own C++
// callers mostly use the typed entry points of each command and meet `Value`
// only where a command takes "a value of any type".

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/DateTime.h"
#include "runtime/core/Text.h"

namespace tsx {

enum class TypeCode : std::uint32_t {
  kLeftOut = 0,  // an optional argument the caller left out
  kByte = 0x80000101,
  kShort = 0x80000201,
  kInteger = 0x80000301,
  kLong = 0x80000401,
  kFloat = 0x80000501,
  kDouble = 0x80000601,
  kBoolean = 0x80000002,
  kDateTime = 0x80000003,
  kText = 0x80000004,
  kBytes = 0x80000005,
  kSubroutine = 0x80000006,
  kWindow = 0x00010001,  // first of the window and unit types
  kComObject = 0x00010030,
  kVariant = 0x00010031,
};

// Marks an array, or a variable passed by reference, in an argument record.
inline constexpr std::uint32_t kArrayOrReferenceBit = 0x20000000;

constexpr bool IsNumericType(TypeCode t) {
  switch (t) {
    case TypeCode::kByte:
    case TypeCode::kShort:
    case TypeCode::kInteger:
    case TypeCode::kLong:
    case TypeCode::kFloat:
    case TypeCode::kDouble:
      return true;
    default:
      return false;
  }
}

// The address of a subroutine, kept as the 32-bit value handlers exchange.
struct Subroutine {
  std::uint32_t address = 0;
  friend bool operator==(const Subroutine&, const Subroutine&) = default;
};

// A window or a unit inside one; `type` is its unit type code (0x0001xxxx).
struct UnitRef {
  std::uint32_t type = static_cast<std::uint32_t>(TypeCode::kWindow);
  std::uint32_t window = 0;
  std::uint32_t unit = 0;
  friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

class Value;

namespace detail {
template <typename T, typename Variant>
struct IsAlternative;
template <typename T, typename... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {
};
}  // namespace detail

// An array block: dimension sizes and the elements in order, all of one type.
struct Array {
  TypeCode element = TypeCode::kInteger;
  std::vector<std::uint32_t> dimensions;
  std::vector<Value> items;
  friend bool operator==(const Array&, const Array&) = default;
};

class Value {
 public:
  using Storage =
      std::variant<std::monostate, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float,
                   double, bool, DateTime, Text, Bytes, Subroutine, UnitRef, Array>;

  Value() = default;  // left out
  // Exactly the stored types convert implicitly; anything else must be
  // converted by the caller first, so `Value(1u)` is a compile error, not a guess.
  template <typename T>
  requires detail::IsAlternative<std::decay_t<T>, Storage>::value Value(T&& v)
      : storage_(std::in_place_type<std::decay_t<T>>, std::forward<T>(v)) {}
  Value(const char* text) : storage_(std::in_place_type<Text>, text) {}
  Value(TextView text) : storage_(std::in_place_type<Text>, text) {}

  static Value FromArray(Array array) { return Value(std::move(array)); }

  TypeCode type() const;
  bool IsLeftOut() const { return std::holds_alternative<std::monostate>(storage_); }

  template <typename T>
  bool Is() const {
    return std::holds_alternative<T>(storage_);
  }
  template <typename T>
  const T* As() const {
    return std::get_if<T>(&storage_);
  }
  template <typename T>
  T* As() {
    return std::get_if<T>(&storage_);
  }
  const Storage& storage() const { return storage_; }

  friend bool operator==(const Value&, const Value&) = default;

 private:
  Storage storage_;
};

// One argument of a command: a value, or a variable passed by reference that
// the command may read and write back.
class Argument {
 public:
  Argument() = default;  // left out
  Argument(Value value) : value_(std::move(value)) {}
  template <typename T>
  requires(detail::IsAlternative<std::decay_t<T>, Value::Storage>::value ||
           std::is_convertible_v<T, TextView>) Argument(T&& v)
      : value_(std::forward<T>(v)) {}

  static Argument Reference(Value& variable) {
    Argument a;
    a.variable_ = &variable;
    return a;
  }

  const Value& value() const { return variable_ ? *variable_ : value_; }
  Value* variable() const { return variable_; }
  bool IsLeftOut() const { return value().IsLeftOut(); }
  // The record's type code: the value's, with the reference bit for a
  // variable and for an array.
  std::uint32_t code() const;

 private:
  Value value_;
  Value* variable_ = nullptr;
};

}  // namespace tsx
