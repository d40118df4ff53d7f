#pragma once
// Qt keys and modifiers as the program's key codes (Windows virtual keys)
// and key states (1 Ctrl, 2 Shift, 4 Alt).

#include <Qt>
#include <cstdint>

#include <cstdint>
#include "runtime/core/UnitModel.h"

namespace tsx {

namespace vk {
inline constexpr int kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11,
                     kMenu = 0x12, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22,
                     kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
                     kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70;
}

int VirtualKeyOf(int qt_key);
int QtKeyOf(int virtual_key);
std::int32_t KeyStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace tsx
