#include "controls/RadioBox.h"

namespace tsx {

// Event 0: clicked (no arguments); not raised when the arrow keys check it.
const UnitType& RadioBox::Type() {
  static const std::vector<PropertyDescriptor> properties =
      checkable::PropertyTable("单选框", /*with_data_binding=*/false);
  static const UnitType type{
      unit_types::kRadioBox,
      "单选框",
      "RadioBox",
      state_bits::kRadioButton,
      properties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<RadioBox>(c); }};
  return type;
}

RadioBox::RadioBox(UnitCreation& creation)
    : CheckableButton(creation, Type(), Kind::kRadioButton) {}

void RadioBox::CheckByFocus() {
  SetChecked(true);
}

}  // namespace tsx
