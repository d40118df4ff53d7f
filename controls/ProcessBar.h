#pragma once
// ProcessBar: a progress bar in blocks or smooth, horizontal or vertical,
// inside an optional border. The position shows clamped into the range (a
// position above the maximum shows the bar full). No events of its own.

#include <QWidget>

#include "runtime/Unit.h"

namespace tsx {

class ProcessBar final : public Unit {
 public:
  static const UnitType& Type();
  ProcessBar(UnitCreation& creation);
  ~ProcessBar() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  // The share of the bar that is filled, 0 to 1.
  double FilledFraction() const;

 private:
  class View;
  View* view_;
};

}  // namespace tsx
