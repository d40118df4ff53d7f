#include "commands/ConversionCommands.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <variant>

#include "commands/FullWidth.h"
#include "commands/ValueText.h"
#include "platform/CNumber.h"

namespace tsx {
namespace {

template <typename T>
void AppendLittleEndian(Bytes& out, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  static_assert(std::endian::native == std::endian::little);
  const auto old_size = out.size();
  out.resize(old_size + sizeof(T));
  std::memcpy(out.data() + old_size, &value, sizeof(T));
}

// Calls `f` with the number a value holds when it is one of the six numeric
// types (byte, short, integer, long integer, float, double), and answers
// whether it was.
template <typename F>
bool VisitNumber(const Value& value, F&& f) {
  return std::visit(
      [&f](const auto& held) {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
          f(held);
          return true;
        } else {
          return false;
        }
      },
      value.storage());
}

bool IsNumericVector(const Array& array) {
  return array.dimensions.size() == 1 && IsNumericType(array.element);
}

// The element bytes of a numeric array in order. An item that does not hold
// the array's element type (a slot never written) is zero, as in a fresh array.
Bytes NumericArrayBytes(const Array& array) {
  static const std::size_t kSizes[] = {1, 2, 4, 8, 4, 8};  // byte ... double
  const std::size_t size = kSizes[(static_cast<std::uint32_t>(array.element) >> 8 & 0xFF) - 1];
  Bytes out;
  out.reserve(array.items.size() * size);
  for (const Value& item : array.items) {
    if (item.type() != array.element ||
        !VisitNumber(item, [&out](auto n) { AppendLittleEndian(out, n); })) {
      out.insert(out.end(), size, 0);
    }
  }
  return out;
}

std::int32_t TruncateToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (x >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x);
}

// The low 8 bits of x truncated toward zero, exact for every finite double
// (beyond 2^60 every double is a multiple of 256).
std::uint8_t LowByteOfTruncated(double x) {
  if (!std::isfinite(x)) return 0;
  const auto r = static_cast<std::int32_t>(std::fmod(std::trunc(x), 256.0));
  return static_cast<std::uint8_t>(r);
}

}  // namespace

std::int32_t TextToInteger(TextView text) {
  return CAtoi(NormaliseFullWidth(text));
}

double TextToNumber(TextView text) {
  return CAtof(NormaliseFullWidth(text));
}

Text ToText(const Value& value) {
  if (const Array* array = value.As<Array>()) {
    return IsNumericVector(*array) ? TextFromBytes(NumericArrayBytes(*array)) : Text();
  }
  if (const Bytes* bytes = value.As<Bytes>()) return TextFromBytes(*bytes);
  return ValueToText(value);
}

std::int32_t ToInteger(const Value& value) {
  if (value.Is<Array>()) return 0;  // an array reports its element type
  std::int32_t result = 0;
  if (VisitNumber(value, [&result](auto n) {
        if constexpr (std::is_floating_point_v<decltype(n)>) {
          result = TruncateToInt32(n);
        } else {
          result = static_cast<std::int32_t>(n);  // a long integer gives its low 32 bits
        }
      })) {
    return result;
  }
  if (const Text* text = value.As<Text>()) return TextToInteger(*text);
  if (const bool* b = value.As<bool>()) return *b ? 1 : 0;
  if (const Subroutine* routine = value.As<Subroutine>()) {
    return static_cast<std::int32_t>(routine->address);
  }
  return 0;
}

double ToNumber(const Value& value) {
  if (value.Is<Array>()) return 0;
  double result = 0;
  if (VisitNumber(value, [&result](auto n) { result = static_cast<double>(n); })) return result;
  if (const Text* text = value.As<Text>()) return TextToNumber(*text);
  if (const bool* b = value.As<bool>()) return *b ? 1 : 0;
  if (const Subroutine* routine = value.As<Subroutine>()) return routine->address;
  return 0;
}

float ToFloat(const Value& value) {
  const double x = ToNumber(value);
  // Finite doubles beyond the float range become infinity, as the hardware
  // would narrow them, without relying on an out-of-range conversion.
  if (std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max()) {
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(x));
  }
  return static_cast<float>(x);
}

std::uint8_t ToByte(const Value& value) {
  if (value.Is<Array>()) return 0;
  std::uint8_t result = 0;
  if (VisitNumber(value, [&result](auto n) {
        if constexpr (std::is_floating_point_v<decltype(n)>) {
          result = LowByteOfTruncated(n);
        } else {
          result = static_cast<std::uint8_t>(n);
        }
      })) {
    return result;
  }
  if (const Text* text = value.As<Text>()) {
    return static_cast<std::uint8_t>(TextToInteger(*text));
  }
  if (const bool* b = value.As<bool>()) return *b ? 1 : 0;
  return 0;
}

Bytes ToBytes(const Value& value) {
  if (const Array* array = value.As<Array>()) {
    return IsNumericVector(*array) ? NumericArrayBytes(*array) : Bytes();
  }
  Bytes out;
  if (VisitNumber(value, [&out](auto n) { AppendLittleEndian(out, n); })) return out;
  if (const Text* text = value.As<Text>()) return BytesFromText(*text);
  if (const Bytes* bytes = value.As<Bytes>()) return *bytes;
  // A boolean is stored as a 32-bit integer, 1 for true.
  if (const bool* b = value.As<bool>()) AppendLittleEndian(out, std::int32_t{*b ? 1 : 0});
  if (const DateTime* date_time = value.As<DateTime>()) AppendLittleEndian(out, date_time->days);
  if (const Subroutine* routine = value.As<Subroutine>()) {
    AppendLittleEndian(out, routine->address);
  }
  return out;
}

}  // namespace tsx
