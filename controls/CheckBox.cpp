#include "controls/CheckBox.h"

#include "controls/Colors.h"

namespace tsx {
namespace {

constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);

// Event 0: clicked (no arguments).
const PropertyDescriptor kProperties[] = {
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PushLike", PropertyKind::kBoolean, false},
    {"Flat", PropertyKind::kBoolean, false},
    {"caption", PropertyKind::kText, Text("选择框")},
    {"BoxOnRight", PropertyKind::kBoolean, false},
    {"Alignment", PropertyKind::kChoice, 0, 2},
    {"VAlignment", PropertyKind::kChoice, 1, 2},
    {"TextColor", PropertyKind::kColor, 0},
    {"BackColor", PropertyKind::kBackColor, kButtonFace},
    {"font", PropertyKind::kFont, Bytes{}},
    {"Checked", PropertyKind::kBoolean, false},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

}  // namespace

const UnitType& CheckBox::Type() {
  static const UnitType type{
      unit_types::kCheckBox,
      "选择框",
      "CheckBox",
      state_bits::kCheckBox,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<CheckBox>(c); }};
  return type;
}

CheckBox::CheckBox(UnitCreation& creation) : CheckableButton(creation, Type(), Kind::kCheckBox) {}

}  // namespace tsx
