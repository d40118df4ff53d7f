#include "controls/RadioBox.h"

#include "controls/Colors.h"

namespace tsx {
namespace {

constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);

// Event 0: clicked (no arguments); not raised when the arrow keys check it.
const PropertyDescriptor kProperties[] = {
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PushLike", PropertyKind::kBoolean, false},
    {"Flat", PropertyKind::kBoolean, false},
    {"caption", PropertyKind::kText, Text("单选框")},
    {"BoxOnRight", PropertyKind::kBoolean, false},
    {"Alignment", PropertyKind::kChoice, 0, 2},
    {"VAlignment", PropertyKind::kChoice, 1, 2},
    {"TextColor", PropertyKind::kColor, 0},
    {"BackColor", PropertyKind::kBackColor, kButtonFace},
    {"font", PropertyKind::kFont, Bytes{}},
    {"Checked", PropertyKind::kBoolean, false},
};

}  // namespace

const UnitType& RadioBox::Type() {
  static const UnitType type{
      unit_types::kRadioBox,
      "单选框",
      "RadioBox",
      state_bits::kRadioButton,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<RadioBox>(c); }};
  return type;
}

RadioBox::RadioBox(UnitCreation& creation)
    : CheckableButton(creation, Type(), Kind::kRadioButton) {}

void RadioBox::CheckByFocus() {
  SetChecked(true);
}

}  // namespace tsx
