#include "commands/ConversionCommands.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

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

// The bytes of one element of a numeric array. An item that does not hold the
// array's element type (a slot never written) is zero, as in a fresh array.
template <typename T>
void AppendElement(Bytes& out, const Value& item) {
  const T* value = item.As<T>();
  AppendLittleEndian(out, value ? *value : T{});
}

bool IsNumericVector(const Array& array) {
  return array.dimensions.size() == 1 && IsNumericType(array.element);
}

Bytes NumericArrayBytes(const Array& array) {
  Bytes out;
  out.reserve(array.items.size() * 8);
  for (const Value& item : array.items) {
    switch (array.element) {
      case TypeCode::kByte:
        AppendElement<std::uint8_t>(out, item);
        break;
      case TypeCode::kShort:
        AppendElement<std::int16_t>(out, item);
        break;
      case TypeCode::kInteger:
        AppendElement<std::int32_t>(out, item);
        break;
      case TypeCode::kLong:
        AppendElement<std::int64_t>(out, item);
        break;
      case TypeCode::kFloat:
        AppendElement<float>(out, item);
        break;
      case TypeCode::kDouble:
        AppendElement<double>(out, item);
        break;
      default:
        return {};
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
  switch (value.type()) {
    case TypeCode::kText:
      return TextToInteger(*value.As<Text>());
    case TypeCode::kBoolean:
      return *value.As<bool>() ? 1 : 0;
    case TypeCode::kByte:
      return *value.As<std::uint8_t>();
    case TypeCode::kShort:
      return *value.As<std::int16_t>();
    case TypeCode::kInteger:
      return *value.As<std::int32_t>();
    case TypeCode::kLong:
      return static_cast<std::int32_t>(*value.As<std::int64_t>());
    case TypeCode::kSubroutine:
      return static_cast<std::int32_t>(value.As<Subroutine>()->address);
    case TypeCode::kFloat:
      return TruncateToInt32(*value.As<float>());
    case TypeCode::kDouble:
      return TruncateToInt32(*value.As<double>());
    default:
      return 0;
  }
}

double ToNumber(const Value& value) {
  if (value.Is<Array>()) return 0;
  switch (value.type()) {
    case TypeCode::kText:
      return TextToNumber(*value.As<Text>());
    case TypeCode::kBoolean:
      return *value.As<bool>() ? 1 : 0;
    case TypeCode::kSubroutine:
      return value.As<Subroutine>()->address;
    case TypeCode::kByte:
      return *value.As<std::uint8_t>();
    case TypeCode::kShort:
      return *value.As<std::int16_t>();
    case TypeCode::kInteger:
      return *value.As<std::int32_t>();
    case TypeCode::kLong:
      return static_cast<double>(*value.As<std::int64_t>());
    case TypeCode::kFloat:
      return *value.As<float>();
    case TypeCode::kDouble:
      return *value.As<double>();
    default:
      return 0;
  }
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
  switch (value.type()) {
    case TypeCode::kText:
      return static_cast<std::uint8_t>(TextToInteger(*value.As<Text>()));
    case TypeCode::kBoolean:
      return *value.As<bool>() ? 1 : 0;
    case TypeCode::kByte:
      return *value.As<std::uint8_t>();
    case TypeCode::kShort:
      return static_cast<std::uint8_t>(*value.As<std::int16_t>());
    case TypeCode::kInteger:
      return static_cast<std::uint8_t>(*value.As<std::int32_t>());
    case TypeCode::kLong:
      return static_cast<std::uint8_t>(*value.As<std::int64_t>());
    case TypeCode::kFloat:
      return LowByteOfTruncated(*value.As<float>());
    case TypeCode::kDouble:
      return LowByteOfTruncated(*value.As<double>());
    default:
      return 0;
  }
}

Bytes ToBytes(const Value& value) {
  if (const Array* array = value.As<Array>()) {
    return IsNumericVector(*array) ? NumericArrayBytes(*array) : Bytes();
  }
  Bytes out;
  switch (value.type()) {
    case TypeCode::kText:
      return BytesFromText(*value.As<Text>());
    case TypeCode::kBytes:
      return *value.As<Bytes>();
    case TypeCode::kByte:
      AppendLittleEndian(out, *value.As<std::uint8_t>());
      break;
    case TypeCode::kShort:
      AppendLittleEndian(out, *value.As<std::int16_t>());
      break;
    case TypeCode::kInteger:
      AppendLittleEndian(out, *value.As<std::int32_t>());
      break;
    case TypeCode::kLong:
      AppendLittleEndian(out, *value.As<std::int64_t>());
      break;
    case TypeCode::kFloat:
      AppendLittleEndian(out, *value.As<float>());
      break;
    case TypeCode::kDouble:
      AppendLittleEndian(out, *value.As<double>());
      break;
    case TypeCode::kBoolean:
      // Stored as a 32-bit integer, 1 for true.
      AppendLittleEndian(out, std::int32_t{*value.As<bool>() ? 1 : 0});
      break;
    case TypeCode::kDateTime:
      AppendLittleEndian(out, value.As<DateTime>()->days);
      break;
    case TypeCode::kSubroutine:
      AppendLittleEndian(out, value.As<Subroutine>()->address);
      break;
    default:
      break;
  }
  return out;
}

}  // namespace tsx
