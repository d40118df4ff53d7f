/*
 * Integer, bit, colour and random commands on doubles and 32-bit integers. Division and remainder
 * fold over the extra divisors from left to right and raise a runtime error at the first zero
 * divisor. The random commands share one generator. SeedRandom either seeds it directly or builds
 * a seed from the clock and a process-wide atomic counter.
 */
#include "commands/NumberCommands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "commands/RandomGenerator.h"
#include "platform/Clock.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

// Makes successive automatic seeds differ.
std::atomic<std::uint32_t> g_seed_counter{0};

// NaN gives 0 and values at or past either limit clamp, so the cast below only ever sees a double
// inside the int32 range.
std::int32_t SaturateToInt32(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (whole >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t FloorToInteger(double x) {
  double whole = 0;
  // modf splits x into whole and fraction parts of the same sign: 2.9999999999995 gives whole 2
  // and fraction 0.9999999999995, which is past the threshold, so x becomes 3; -2.9999999999995
  // becomes -3.
  const double fraction = std::modf(x, &whole);
  // Values a hair below a whole number come from sums of decimal fractions
  // ((0.7 + 0.1) * 10) and are meant as that whole number.
  if (std::fabs(fraction) > 0.999999999999) x = x > 0 ? whole + 1 : whole - 1;
  return SaturateToInt32(std::floor(x));
}

double IntegerDivide(double x, double y, std::span<const double> more_divisors) {
  auto divide = [](double dividend, double divisor) {
    if (divisor == 0) RaiseRuntimeError(errors::kDivideByZero);
    return std::trunc(dividend / divisor);
  };
  // The quotient is truncated after every step: IntegerDivide(100, 7, {3}) gives trunc(14.28...) =
  // 14, then trunc(14 / 3) = 4.
  double result = divide(x, y);
  for (const double divisor : more_divisors) result = divide(result, divisor);
  return result;
}

double Remainder(double x, double y, std::span<const double> more_divisors) {
  auto remainder = [](double dividend, double divisor) {
    if (divisor == 0) RaiseRuntimeError(errors::kRemainderByZero);
    return std::fmod(dividend, divisor);
  };
  double result = remainder(x, y);
  for (const double divisor : more_divisors) result = remainder(result, divisor);
  return result;
}

std::int32_t BitAnd(std::int32_t a, std::int32_t b, std::span<const std::int32_t> more) {
  std::int32_t result = a & b;
  for (const std::int32_t value : more) result &= value;
  return result;
}

std::int32_t BitOr(std::int32_t a, std::int32_t b, std::span<const std::int32_t> more) {
  std::int32_t result = a | b;
  for (const std::int32_t value : more) result |= value;
  return result;
}

std::int32_t ShiftLeft(std::int32_t value, std::int32_t bits) {
  // The shift is done on the unsigned value, so bits moved into or past the sign bit are well
  // defined. bits & 31 keeps the count in 0..31, so a count of 33 shifts by 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (bits & 31));
}

std::int32_t ShiftRight(std::int32_t value, std::int32_t bits) {
  // In C++20, >> on a negative value is arithmetic: -8 >> 1 gives -4.
  return value >> (bits & 31);
}

std::int32_t MakeColor(std::int32_t red, std::int32_t green, std::int32_t blue) {
  // Each component is masked to its low byte first: MakeColor(0x112, 0x34, 0x56) gives 0x563412.
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

void SeedRandom(std::optional<std::int32_t> seed) {
  if (seed) {
    SeedRandomGenerator(static_cast<std::uint32_t>(*seed));
    return;
  }
  const std::uint32_t ticks = CurrentClock().TickCount();
  std::uint32_t counter = g_seed_counter.load(std::memory_order_relaxed);
  std::uint32_t automatic = ticks + counter;
  // If another thread moved the counter after the load, compare_exchange_weak reloads counter and
  // the seed is recomputed from it, so every caller seeds from the counter value that it advanced
  // itself.
  while (!g_seed_counter.compare_exchange_weak(counter, counter + 100 + (automatic & 0xFF),
                                               std::memory_order_relaxed)) {
    automatic = ticks + counter;
  }
  SeedRandomGenerator(automatic);
}

std::int32_t RandomInteger(std::optional<std::int32_t> minimum,
                           std::optional<std::int32_t> maximum) {
  const std::int32_t first = std::max(minimum.value_or(0), 0);
  const std::int32_t second =
      std::max(maximum.value_or(std::numeric_limits<std::int32_t>::max()), 0);
  // Bounds in either order work: RandomInteger(10, 5) gives low 5, high 10, range 5, and a result
  // of 5 + r % 6, in 5..10.
  const auto [low, high] = std::minmax(first, second);
  if (low == high) return low;
  // Both bounds are non-negative, so the difference fits, and range + 1 too.
  const std::int32_t range = std::min(high - low, 2147483646);
  const std::int32_t r = std::abs(NextRandom());
  return low + r % (range + 1);
}

}  // namespace tsx
