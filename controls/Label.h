#pragma once
// Label: a text the unit paints itself over its background, border,
// gradient or picture. Message 0x8075 raises its feedback event and hands the
// handler's answer back to the sender (speech notifications arrive so).

#include <QWidget>

#include "controls/LabelPainter.h"
#include "controls/PictureImage.h"
#include "runtime/Unit.h"

namespace tsx {

class Label final : public Unit {
 public:
  static const UnitType& Type();
  Label(UnitCreation& creation);
  ~Label() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  MessageParam HandleMessage(std::uint32_t message, MessageParam wparam,
                             MessageParam lparam) override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;
  LabelLook Look() const;

 private:
  class View;
  View* view_;
  UnitPicture picture_;  // decoded once per write of `picture`
};

}  // namespace tsx
