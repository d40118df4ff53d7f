#pragma once
// Timer: raises event 0 every `interval` milliseconds; 0 stops it. It has no
// widget and never shows.

#include <QTimer>

#include "runtime/Unit.h"

namespace tsx {

class Timer final : public Unit {
 public:
  static const UnitType& Type();
  Timer(UnitCreation& creation);

  QWidget* widget() const override { return nullptr; }
  bool PropertyChanged(int own_index, const Value& value) override;
  bool running() const { return timer_.isActive(); }

 private:
  void Start();
  QTimer timer_;
};

}  // namespace tsx
