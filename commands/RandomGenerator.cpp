#include "commands/RandomGenerator.h"

#include <atomic>

namespace tsx {
namespace {

std::atomic<std::uint32_t> g_state{1};

constexpr std::uint32_t Step(std::uint32_t state) {
  return state * 214013u + 2531011u;
}

}  // namespace

void SeedRandomGenerator(std::uint32_t seed) {
  g_state.store(seed, std::memory_order_relaxed);
}

std::int32_t NextRandom() {
  // A compare-and-swap step, so that two threads never draw the same value.
  std::uint32_t state = g_state.load(std::memory_order_relaxed);
  std::uint32_t next = Step(state);
  while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed)) {
    next = Step(state);
  }
  return static_cast<std::int32_t>((next >> 16) & kRandomMax);
}

}  // namespace tsx
