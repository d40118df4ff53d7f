#pragma once
// What the check box and the radio button share: a self-painted button whose
// check state is the unit's stored `Checked` property, kept in step with
// every click. A radio button checked by a click, by the arrow keys or by a
// write of `Checked` unchecks the other radio buttons of its container (the
// window, a group box or a drawing panel) and no others.

#include <QAbstractButton>
#include <vector>

#include "runtime/Unit.h"

namespace tsx {

// Own property indices (property index - 8) and the property table they
// stand for, the same for both types but for the default caption; the check
// box adds its two data-binding properties after `Checked`.
namespace checkable {
enum : int {
  kPicture,
  kPushLike,
  kFlat,
  kCaption,
  kBoxOnRight,
  kAlignment,
  kVAlignment,
  kTextColor,
  kBackColor,
  kFont,
  kChecked,
  kDataSource,
  kDataColumn,
};

std::vector<PropertyDescriptor> PropertyTable(TextView default_caption, bool with_data_binding);
}  // namespace checkable

class CheckableButton : public Unit {
 public:
  ~CheckableButton() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  // Toggles a check box or checks a radio button, then raises event 0.
  void Click() override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;

 protected:
  enum class Kind { kCheckBox, kRadioButton };
  CheckableButton(UnitCreation& creation, const UnitType& type, Kind kind);

  // Sets the check state without raising event 0.
  void SetChecked(bool checked);

 private:
  class View;
  void OnToggled(bool checked);

  Kind kind_;
  View* view_;
};

}  // namespace tsx
