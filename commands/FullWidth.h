#pragma once

#include "runtime/core/Text.h"

namespace tsx {

// Turns the full-width forms of a GBK text into ASCII before a number or a
// date is parsed: 0xA3A1-0xA3FE become the ASCII character with the low seven
// bits of the second byte (１２３ becomes 123, the full-width minus "-"), the
// full-width blank 0xA1A1 a blank, 0xA1AB "~", 0xA1EE and 0xA1EF "*". Every
// other character, one or two bytes, is kept as it is.
Text NormaliseFullWidth(TextView text);

}  // namespace tsx
