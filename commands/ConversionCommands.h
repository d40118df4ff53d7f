#pragma once
// Conversions between value types: to printable text, to numbers and to raw
// bytes. Unusable values convert to the neutral 0, empty text or empty byte
// set; nothing here raises an error.

#include <cstdint>

#include "runtime/core/Value.h"

namespace tsx {

// The value as ValueToText prints it. A byte set, and a one-dimensional array
// of numbers, give their raw bytes read as text up to the first zero byte;
// other arrays give the empty text.
Text ToText(const Value& value);

// Text is parsed as by atoi after full-width normalisation; booleans give 1 or
// 0; long integers and subroutine pointers their low 32 bits; float and double
// are truncated toward zero (saturating, NaN 0); anything else is 0.
std::int32_t ToInteger(const Value& value);

// Text is parsed as by atof after full-width normalisation; booleans give 1 or
// 0; subroutine pointers their unsigned address; anything not numeric is 0.
double ToNumber(const Value& value);

// ToNumber narrowed to single precision.
float ToFloat(const Value& value);

// The low 8 bits of ToInteger's text result, of a number (float and double
// truncated first) or of a boolean; anything else is 0.
std::uint8_t ToByte(const Value& value);

// The value's bytes: a text without terminator, a copy of a byte set, numbers
// in little-endian order (a boolean and a subroutine pointer as 4 bytes, a
// date-time as its 8-byte double), and the elements of a one-dimensional array
// of numbers in order. Anything else gives the empty byte set.
Bytes ToBytes(const Value& value);

// The text parsing steps of ToInteger and ToNumber, for callers that hold a
// text and need no Value around it.
std::int32_t TextToInteger(TextView text);
double TextToNumber(TextView text);

}  // namespace tsx
