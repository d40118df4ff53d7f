#pragma once
// GroupBox: an etched frame with a title that holds other units. Units whose
// template names it as their container become its child widgets, placed
// relative to its top-left corner (the title lies inside the box's area);
// the radio buttons inside it form a group of their own. It never takes the
// focus.

#include <QWidget>

#include "runtime/Unit.h"

namespace tsx {

class GroupBox final : public Unit {
 public:
  static const UnitType& Type();
  GroupBox(UnitCreation& creation);
  ~GroupBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;

 private:
  class View;
  View* view_;
};

}  // namespace tsx
