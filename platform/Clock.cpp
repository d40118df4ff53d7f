/*
 * Provides the program's clock: a real implementation reading the monotonic clock and local
 * calendar time, held in one static object, plus an atomic pointer that SetClock swaps and
 * CurrentClock reads.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace tsx {
namespace {

class RealClock final : public Clock {
 public:
  std::uint32_t TickCount() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds become milliseconds in 64 bits, then are cut to 32 bits, so the count wraps about
    // every 49.7 days (2^32 ms).
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000);
  }
  LocalClockTime LocalNow() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
  }
};

RealClock g_system_clock;
std::atomic<Clock*> g_clock{&g_system_clock};

}  // namespace

Clock& SystemClock() {
  return g_system_clock;
}

Clock* SetClock(Clock* clock) {
  // Null maps back to the system clock, so g_clock is never null; exchange hands back the previous
  // clock in one atomic step.
  return g_clock.exchange(clock ? clock : &g_system_clock);
}

Clock& CurrentClock() {
  return *g_clock.load();
}

}  // namespace tsx
