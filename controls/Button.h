#pragma once
// Button: a push button with a caption, an optional picture, and the
// default-button type that Enter clicks.

#include <QPushButton>

#include "controls/PictureImage.h"
#include "runtime/Unit.h"

namespace tsx {

class Button final : public Unit {
 public:
  static const UnitType& Type();
  Button(UnitCreation& creation);
  ~Button() override;

  QWidget* widget() const override { return button_; }
  bool PropertyChanged(int own_index, const Value& value) override;
  bool IsDefaultButton() const override;
  void Click() override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;

 private:
  void Apply();
  QPushButton* button_;
  UnitPicture picture_;  // decoded once per write of `picture`
};

}  // namespace tsx
