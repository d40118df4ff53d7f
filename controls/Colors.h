#pragma once
// Colour values (0x00BBGGRR) as Qt colours.

#include <QColor>
#include <cstdint>

#include "controls/FramePainter.h"
#include "runtime/core/UnitModel.h"

namespace tsx {

inline QColor QColorOf(std::uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A background colour: 0xFF000000 is the system button-face colour.
inline QColor BackgroundColorOf(std::uint32_t color) {
  return color == kSystemOrNoColor ? ButtonFaceColor() : QColorOf(color);
}

}  // namespace tsx
