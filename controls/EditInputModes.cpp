/*
 * Filters the characters typed into an edit box by its input mode and, for the typed-value modes,
 * turns the text into the settled text shown once the focus leaves. Numbers are parsed, clamped
 * into their type's range and printed back, with zero shown as the empty text; date-times are
 * reformatted; the other modes keep their text as typed.
 */
#include "controls/EditInputModes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "commands/DateTimeCommands.h"
#include "commands/ValueText.h"
#include "platform/CNumber.h"

namespace tsx {
namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Zero prints as the empty text, so a box whose value parses to 0 shows nothing: 42 gives "42", 0
// gives "".
Text IntegerText(std::int64_t value) {
  return value == 0 ? Text() : std::to_string(value);
}

// The clamp comes after parsing into 64 bits, so in the byte mode a parsed 300 becomes "255" and a
// parsed -5 becomes 0, which is the empty text.
Text ClampedIntegerText(TextView text, std::int64_t low, std::int64_t high) {
  return IntegerText(std::clamp(CAtoi64(text), low, high));
}

}  // namespace

bool AcceptsTypedCharacter(int mode, char16_t c) {
  // Control characters (below 32), such as backspace and tab, pass in every mode, so the editing
  // keys keep working.
  if (c < 32) return true;
  switch (mode) {
    case kInputIntegerText:
    case kInputShort:
    case kInputInteger:
    case kInputLong:
      // Each character is checked alone, not in order, so text such as "1-2" can still be typed.
      return c == u'-' || IsDigit(c);
    case kInputDecimalText:
    case kInputFloat:
    case kInputDouble:
      return c == u'-' || c == u'.' || IsDigit(c);
    case kInputByte:
      // The byte mode refuses the minus sign, since its range starts at 0.
      return IsDigit(c);
    default:
      return true;
  }
}

Text NormaliseTypedValue(int mode, TextView text) {
  switch (mode) {
    case kInputByte:
      return ClampedIntegerText(text, 0, 255);
    case kInputShort:
      return ClampedIntegerText(text, std::numeric_limits<std::int16_t>::min(),
                                std::numeric_limits<std::int16_t>::max());
    case kInputInteger:
      return ClampedIntegerText(text, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
    case kInputLong:
      // No clamp is needed here, because the parsed value already has the long type's 64 bits.
      return IntegerText(CAtoi64(text));
    case kInputFloat: {
      // Beyond the float range the value is an infinity (a plain cast
      // would be undefined there).
      const double parsed = CAtof(text);
      const float value = std::fabs(parsed) > std::numeric_limits<float>::max()
                              ? std::copysign(std::numeric_limits<float>::infinity(), parsed)
                              : static_cast<float>(parsed);
      // The text is printed from the float, so it shows float precision rather than the precision
      // of the parsed double.
      return value == 0 ? Text() : FloatToText(value);
    }
    case kInputDouble: {
      const double value = CAtof(text);
      return value == 0 ? Text() : DoubleToText(value);
    }
    case kInputDateTime: {
      const std::optional<DateTime> value = ParseDateTimeText(text);
      // A date-time whose day count is zero counts as empty, the same as text that does not parse.
      return value && value->days != 0 ? DateTimeToText(*value) : Text();
    }
    default:
      // The integer-text, decimal-text, normal, read-only and password modes keep the text exactly
      // as it is.
      return Text(text);
  }
}

}  // namespace tsx
