#pragma once
// RadioBox: one choice of a group; the radio buttons of one container form
// the group. The arrow keys move among them and check the one they reach
// without raising its click event.

#include "controls/CheckableButton.h"

namespace tsx {

class RadioBox final : public CheckableButton {
 public:
  static const UnitType& Type();
  RadioBox(UnitCreation& creation);

  void CheckByFocus() override;
};

}  // namespace tsx
