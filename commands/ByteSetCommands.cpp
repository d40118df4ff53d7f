/*
 * Byte-set commands: length, blank sets, left and right slices, copying from raw memory, zeroing a
 * numeric array, and reading one typed value at a 1-based position. BytesGetValue checks the type
 * number and turns the position into a 0-based start. It reads through ReadValue, which decodes
 * little-endian numbers via ReadLittleEndian or takes a terminated text. When given a position
 * variable, it moves that variable past the value or sets it to -1. A start outside the bytes
 * reads from an empty view, so numbers come back as zero instead of raising an error.
 */
#include "commands/ByteSetCommands.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "runtime/core/DateTime.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

// Consecutive numbers from 1 to 10. BytesGetValue accepts exactly this range, and ReadValue treats
// any number past the first nine as text.
enum TypeNumber {
  kByteType = 1,
  kShortType,
  kIntegerType,
  kLongType,
  kFloatType,
  kDoubleType,
  kBooleanType,
  kDateTimeType,
  kSubroutineType,
  kTextType,
};

// Maps a byte size to the unsigned integer of that width, so that bit_cast sees equal sizes. Only
// 1, 2, 4 and 8 are defined, so any other size fails to compile.
template <std::size_t Size>
struct UnsignedOfSize;
template <>
struct UnsignedOfSize<1> {
  using type = std::uint8_t;
};
template <>
struct UnsignedOfSize<2> {
  using type = std::uint16_t;
};
template <>
struct UnsignedOfSize<4> {
  using type = std::uint32_t;
};
template <>
struct UnsignedOfSize<8> {
  using type = std::uint64_t;
};

// A little-endian T at the front of `rest`; bytes past its end read as zero.
template <typename T>
T ReadLittleEndian(BytesView rest, std::size_t& consumed) {
  // Bytes are assembled low first, and n stops at the bytes available, so missing high bytes stay
  // zero. For example, an int32 from {0x34, 0x12} gives 0x1234, which is 4660. `consumed` is
  // always the full size, even when fewer bytes were there.
  std::uint64_t bits = 0;
  const std::size_t n = std::min(rest.size(), sizeof(T));
  for (std::size_t i = 0; i < n; ++i) bits |= std::uint64_t{rest[i]} << (8 * i);
  consumed = sizeof(T);
  // bit_cast keeps the bit pattern, so negative integers and floats come out exactly as stored.
  return std::bit_cast<T>(static_cast<typename UnsignedOfSize<sizeof(T)>::type>(bits));
}

Value ReadValue(BytesView rest, int type_number, std::size_t& consumed) {
  switch (type_number) {
    case kByteType:
      return ReadLittleEndian<std::uint8_t>(rest, consumed);
    case kShortType:
      return ReadLittleEndian<std::int16_t>(rest, consumed);
    case kIntegerType:
      return ReadLittleEndian<std::int32_t>(rest, consumed);
    case kLongType:
      return ReadLittleEndian<std::int64_t>(rest, consumed);
    case kFloatType:
      return ReadLittleEndian<float>(rest, consumed);
    case kDoubleType:
      return ReadLittleEndian<double>(rest, consumed);
    case kBooleanType:
      // A boolean takes four bytes, and any nonzero pattern reads as true.
      return ReadLittleEndian<std::uint32_t>(rest, consumed) != 0;
    case kDateTimeType:
      // A date-time is stored as a double and passes through ClampDateTime before it is returned.
      return ClampDateTime({ReadLittleEndian<double>(rest, consumed)});
    case kSubroutineType:
      return Subroutine{ReadLittleEndian<std::uint32_t>(rest, consumed)};
    default: {  // kTextType
      Text text = TextFromBytes(rest);
      // When the text is shorter than `rest`, the byte after it counts as its terminator and is
      // consumed. A text that runs to the end consumes only its own bytes.
      consumed = text.size() + (text.size() < rest.size() ? 1 : 0);  // and its terminator
      return text;
    }
  }
}

// Gives a zero of the element's own type. Every type not listed, the integer type included, gets
// an int32 zero.
Value ZeroOf(TypeCode type) {
  switch (type) {
    case TypeCode::kByte:
      return std::uint8_t{0};
    case TypeCode::kShort:
      return std::int16_t{0};
    case TypeCode::kLong:
      return std::int64_t{0};
    case TypeCode::kFloat:
      return 0.0f;
    case TypeCode::kDouble:
      return 0.0;
    default:
      return std::int32_t{0};
  }
}

}  // namespace

int BytesLength(BytesView bytes) {
  return static_cast<int>(bytes.size());
}

Bytes BlankBytes(int count) {
  // A count of zero or less gives an empty set.
  return count > 0 ? Bytes(static_cast<std::size_t>(count), 0) : Bytes();
}

Bytes BytesLeft(BytesView bytes, int count) {
  if (count <= 0) return {};
  // The count is clamped to the size, so asking for more than there is returns everything.
  // BytesRight clamps the same way from the end.
  return Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(count, bytes.size()));
}

Bytes BytesRight(BytesView bytes, int count) {
  if (count <= 0) return {};
  return Bytes(bytes.end() - std::min<std::size_t>(count, bytes.size()), bytes.end());
}

Value BytesGetValue(BytesView bytes, int type_number, PositionArgument position) {
  // The type is checked before anything is read, so a bad number raises an error even on empty
  // bytes.
  if (type_number < kByteType || type_number > kTextType) {
    RaiseRuntimeError(errors::kBadValueType);
  }
  std::int64_t start = 0;
  // A position variable takes precedence over a plain position, and with neither the read starts
  // at the first byte. Positions are 1-based, so 0 or a negative value lands outside.
  if (position.variable) {
    start = std::int64_t{*position.variable} - 1;
  } else if (position.position) {
    start = std::int64_t{*position.position} - 1;
  }
  // 64-bit arithmetic, so neither `position - 1` nor `start + consumed` can overflow int.
  const auto size = static_cast<std::int64_t>(bytes.size());
  const bool inside = start >= 0 && start < size;
  const BytesView rest = inside ? bytes.subspan(static_cast<std::size_t>(start)) : BytesView();

  std::size_t consumed = 0;
  Value value = ReadValue(rest, type_number, consumed);

  if (position.variable) {
    // Moves the variable back to 1-based, or to -1 when the start was outside or the value reached
    // the end. For example, with 8 bytes and position 1, an integer leaves 5; reading again from 5
    // gives next = 8, which is not below 8, so the variable becomes -1.
    const std::int64_t next = start + static_cast<std::int64_t>(consumed);
    *position.variable = inside && next < size ? static_cast<int>(next + 1) : -1;
  }
  return value;
}

Bytes BytesFromPointer(const void* address, int length) {
  // A null address or a length of zero or less gives an empty set.
  if (address == nullptr || length <= 0) return {};
  const auto* begin = static_cast<const std::uint8_t*>(address);
  return Bytes(begin, begin + length);
}

void ZeroArray(Value& array) {
  Array* block = array.As<Array>();
  // Leaves anything that is not an array, or an array of a non-numeric element type, untouched.
  if (block == nullptr || !IsNumericType(block->element)) return;
  const Value zero = ZeroOf(block->element);
  // Every item becomes a zero of the element type, so the array keeps its element type.
  std::fill(block->items.begin(), block->items.end(), zero);
}

}  // namespace tsx
