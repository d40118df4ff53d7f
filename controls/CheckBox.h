#pragma once
// CheckBox: a box with a caption that each click toggles. Alt with the
// caption's mnemonic toggles it too.

#include "controls/CheckableButton.h"

namespace tsx {

class CheckBox final : public CheckableButton {
 public:
  static const UnitType& Type();
  CheckBox(UnitCreation& creation);
};

}  // namespace tsx
