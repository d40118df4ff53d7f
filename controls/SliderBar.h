#pragma once
// SliderBar: a track bar with ticks, an optional selection range and an
// optional border. Every change of position by the user (keys, wheel,
// clicks on the channel, dragging the thumb) stores the new position in
// `Position` and raises event 0; the end of tracking raises nothing, nor do
// the program's own property writes.

#include <QSlider>

#include "runtime/Unit.h"

namespace tsx {

class SliderBar final : public Unit {
 public:
  static const UnitType& Type();
  SliderBar(UnitCreation& creation);
  ~SliderBar() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  // The selection range as it shows, clamped into the slider's range;
  // nullopt when the selection is not enabled.
  std::optional<std::pair<int, int>> Selection() const;

 private:
  class View;
  void Apply();
  void OnValueChanged(int value);

  View* view_;
  bool applying_ = false;
};

}  // namespace tsx
