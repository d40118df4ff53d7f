/*
 * Compares a requested size with total RAM plus swap reported by sysinfo, scaled by mem_unit
 * (taken as 1 when zero).
 */
#include "platform/Memory.h"

#include <sys/sysinfo.h>

namespace tsx {

bool CouldHoldInMemory(std::uint64_t bytes) {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return true;  // unknown: let the allocation decide
  const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  const std::uint64_t total = (static_cast<std::uint64_t>(info.totalram) + info.totalswap) * unit;
  return bytes <= total;
}

}  // namespace tsx
