#pragma once
// The input modes of an edit box: which typed characters each accepts, and
// how the typed-value modes settle their text when the box loses the focus.

#include "runtime/core/Text.h"

namespace tsx {

enum EditInputMode : int {
  kInputNormal = 0,
  kInputReadOnly = 1,
  kInputPassword = 2,
  kInputIntegerText = 3,
  kInputDecimalText = 4,
  kInputByte = 5,
  kInputShort = 6,
  kInputInteger = 7,
  kInputLong = 8,
  kInputFloat = 9,
  kInputDouble = 10,
  kInputDateTime = 11,
};

// Whether a typed character (a UTF-16 unit) may go into a box of `mode`.
// Control characters always pass; pasted text is not filtered.
bool AcceptsTypedCharacter(int mode, char16_t c);

// The text a box of a typed-value mode (5-11) shows after losing the focus:
// numbers clamped into their type and printed by the value-to-text rules,
// zero as the empty text; a date-time reformatted, empty when it does not
// parse or is zero. Other modes keep the text.
Text NormaliseTypedValue(int mode, TextView text);

}  // namespace tsx
