#pragma once
// What the machine can hold in memory.

#include <cstdint>

namespace tsx {

// Whether a block of `bytes` could be held at all: false when it is larger
// than the machine's physical memory and swap together. A yes is no promise;
// the allocation itself may still fail.
bool CouldHoldInMemory(std::uint64_t bytes);

}  // namespace tsx
