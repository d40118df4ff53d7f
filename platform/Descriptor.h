#pragma once
// Small helpers over POSIX file descriptors.

#include <string_view>

namespace tsx {

// Writes all of `data`, going on after short writes and interruptions.
bool WriteAllToDescriptor(int fd, std::string_view data);

}  // namespace tsx
