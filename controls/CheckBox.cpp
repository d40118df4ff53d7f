/*
 * Defines the check box unit type: the shared checkable property table with its data-binding pair,
 * and a constructor that leaves all behaviour to CheckableButton.
 */
#include "controls/CheckBox.h"

namespace tsx {

// Event 0: clicked (no arguments).
const UnitType& CheckBox::Type() {
  static const std::vector<PropertyDescriptor> properties =
      checkable::PropertyTable("选择框", /*with_data_binding=*/true);
  static const UnitType type{
      unit_types::kCheckBox,
      "选择框",
      "CheckBox",
      state_bits::kCheckBox,
      properties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<CheckBox>(c); }};
  return type;
}

CheckBox::CheckBox(UnitCreation& creation) : CheckableButton(creation, Type(), Kind::kCheckBox) {}

}  // namespace tsx
