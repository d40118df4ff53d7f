#pragma once
// Integer and bit arithmetic, colours and random numbers.

#include <cstdint>
#include <optional>
#include <span>

namespace tsx {

// The largest integer not greater than x, after x is snapped to the next
// integer away from zero when its fraction is within 1e-12 of a whole one,
// so that 2.9999999999995 gives 3. NaN gives 0; results beyond the integer
// range saturate.
std::int32_t FloorToInteger(double x);

// x / y with the fraction dropped toward zero, then the same with each further
// divisor. A zero divisor raises the runtime error "不能整除于零".
double IntegerDivide(double x, double y, std::span<const double> more_divisors = {});

// The remainder of x by y with the sign of x (C fmod), then the remainder of
// that by each further divisor. A zero divisor raises "不能求余数于零".
double Remainder(double x, double y, std::span<const double> more_divisors = {});

std::int32_t BitAnd(std::int32_t a, std::int32_t b, std::span<const std::int32_t> more = {});
std::int32_t BitOr(std::int32_t a, std::int32_t b, std::span<const std::int32_t> more = {});

// Shifts by (bits mod 32); ShiftRight copies the sign bit.
std::int32_t ShiftLeft(std::int32_t value, std::int32_t bits);
std::int32_t ShiftRight(std::int32_t value, std::int32_t bits);

// The colour value 0x00BBGGRR from the low byte of each component.
std::int32_t MakeColor(std::int32_t red, std::int32_t green, std::int32_t blue);

// Seeds the random generator. Without a seed, uses the tick count plus a
// process-wide counter, which then grows by 100 plus the low byte of the seed
// used, so that two automatic seeds in the same millisecond still differ.
void SeedRandom(std::optional<std::int32_t> seed = std::nullopt);

// A random value between the two bounds (either order; a negative bound counts
// as 0), at most 32767 above the lower one.
std::int32_t RandomInteger(std::optional<std::int32_t> minimum = std::nullopt,
                           std::optional<std::int32_t> maximum = std::nullopt);

}  // namespace tsx
