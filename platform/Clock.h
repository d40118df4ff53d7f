#pragma once
// The clock, behind a seam so that tests can set the time.

#include <cstdint>

namespace tsx {

struct LocalClockTime {
  int year, month, day, hour, minute, second;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the system started, wrapping at 2^32.
  virtual std::uint32_t TickCount() = 0;
  // The local date and time now, to the whole second.
  virtual LocalClockTime LocalNow() = 0;
};

Clock& SystemClock();
// The clock the program reads; tests install their own (nullptr restores
// the system clock). Returns the one replaced.
Clock* SetClock(Clock* clock);
Clock& CurrentClock();

}  // namespace tsx
