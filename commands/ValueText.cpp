/*
 * Turns a runtime value into the text the commands print. ValueToText dispatches on the value's
 * type code: integers go through std::to_string, float and double through FormatG, and a date-time
 * through its civil fields.
 */
#include "commands/ValueText.h"

#include <cmath>
#include <string>

#include "platform/CNumber.h"

namespace tsx {

Text FloatToText(float value) {
  double x = value;
  // Zero, infinities and NaN skip the rounding, because log10 of zero is minus infinity and would
  // give no usable scale.
  if (std::isfinite(x) && x != 0) {
    // Six significant digits first, rounding half up, so that 0.1f prints as
    // 0.1 and not as the 0.100000001 it holds.
    const double magnitude = std::fabs(x);
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const double scale = std::pow(10.0, 5 - exponent);
    // For example, 0.1f holds 0.100000001, so the exponent is -1 and the scale is 10^6. Then
    // floor(100000.001 + 0.5) is 100000, and dividing by 10^6 gives 0.1. Rounding works on the
    // magnitude, and copysign puts the sign back, so -0.1f prints as -0.1.
    const double rounded = std::floor(magnitude * scale + 0.5) / scale;
    x = std::copysign(rounded, x);
  }
  return FormatG(x, 6);
}

Text DoubleToText(double value) {
  return FormatG(value, 13);
}

Text DateTimeToText(DateTime value) {
  const CivilDateTime p = CivilOf(value);
  Text text =
      std::to_string(p.year) + "年" + std::to_string(p.month) + "月" + std::to_string(p.day) + "日";
  // Trailing zero time fields are dropped, and a midnight value prints the date alone. A non-zero
  // second prints all three fields even when the hour is zero, as in 0时0分5秒.
  if (p.second != 0) {
    text += std::to_string(p.hour) + "时" + std::to_string(p.minute) + "分" +
            std::to_string(p.second) + "秒";
  } else if (p.minute != 0) {
    text += std::to_string(p.hour) + "时" + std::to_string(p.minute) + "分";
  } else if (p.hour != 0) {
    text += std::to_string(p.hour) + "时";
  }
  return text;
}

Text ValueToText(const Value& value) {
  // Checked before the switch, so an array of text never reaches the text case.
  if (value.Is<Array>()) return {};  // an array reports its element type
  switch (value.type()) {
    case TypeCode::kByte:
      return std::to_string(*value.As<std::uint8_t>());
    case TypeCode::kShort:
      return std::to_string(*value.As<std::int16_t>());
    case TypeCode::kInteger:
      return std::to_string(*value.As<std::int32_t>());
    case TypeCode::kLong:
      return std::to_string(*value.As<std::int64_t>());
    case TypeCode::kFloat:
      return FloatToText(*value.As<float>());
    case TypeCode::kDouble:
      return DoubleToText(*value.As<double>());
    case TypeCode::kBoolean:
      return *value.As<bool>() ? "真" : "假";
    case TypeCode::kDateTime:
      return DateTimeToText(*value.As<DateTime>());
    case TypeCode::kText:
      return *value.As<Text>();
    default:
      return {};
  }
}

}  // namespace tsx
