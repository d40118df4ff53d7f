#pragma once
// The window this build starts with until the reading window exists: it
// says what the build holds and closes on its button.

#include <span>

#include "runtime/core/WindowTemplate.h"

namespace tsx {

inline constexpr WindowId kBuildInfoWindow = 0x52010001;

std::span<const WindowTemplate> BuildInfoTemplates();

}  // namespace tsx
