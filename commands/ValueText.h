#pragma once
// How a value prints: the rules every command that shows or writes a value
// uses (ToText, WriteTextToFile, MessageBox prompts).

#include "runtime/core/Value.h"

namespace tsx {

// byte "%u"; short and integer "%d"; long integer its 64-bit decimal; float
// rounded to six significant digits then "%.6g"; double "%.13g"; boolean
// "真"/"假"; date-time "2020年1月5日8时30分"; text itself; anything else
// (byte sets, arrays, units, left out) the empty text.
Text ValueToText(const Value& value);

Text FloatToText(float value);
Text DoubleToText(double value);
Text DateTimeToText(DateTime value);

}  // namespace tsx
