#include "controls/Timer.h"

#include <algorithm>

namespace tsx {
namespace {

enum : int { kInterval };

const PropertyDescriptor kProperties[] = {
    {"interval", PropertyKind::kInteger, 0},
};

}  // namespace

const UnitType& Timer::Type() {
  static const UnitType type{
      unit_types::kTimer,
      "时钟",
      "Timer",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<Timer>(c); }};
  return type;
}

Timer::Timer(UnitCreation& creation) : Unit(creation, Type()) {
  // Ticks do not pile up behind a slow handler: a coarse timer delivers one
  // when the loop gets to it.
  timer_.setTimerType(Qt::CoarseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Raise(events::kOwnFirst); });
  Start();
}

void Timer::Start() {
  const int interval = std::max(0, IntProperty(kInterval));
  timer_.stop();
  if (interval > 0) timer_.start(interval);
}

bool Timer::PropertyChanged(int own_index, const Value& value) {
  if (own_index != kInterval) return Unit::PropertyChanged(own_index, value);
  const int old_interval = std::max(0, IntProperty(kInterval));
  Store(own_index, value);
  if (std::max(0, IntProperty(kInterval)) != old_interval) Start();
  return false;
}

}  // namespace tsx
