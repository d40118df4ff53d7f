#pragma once
// The program's random numbers: one 15-bit linear congruential generator for
// the whole process, the same sequence as the classic C library `rand`
// (state * 214013 + 2531011, result bits 16 to 30). A stored seed therefore
// replays the same numbers on every platform.

#include <cstdint>

namespace tsx {

inline constexpr std::int32_t kRandomMax = 0x7FFF;

// Restarts the sequence from `seed`. Before any seed the state is 1.
void SeedRandomGenerator(std::uint32_t seed);

// The next value of the sequence, 0 to kRandomMax.
std::int32_t NextRandom();

}  // namespace tsx
