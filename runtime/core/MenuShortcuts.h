#pragma once
// The shortcut keys a menu item may carry: numbers 1 to 76 name "Ctrl+A" to
// "Ctrl+Z", "F1" to "F12", "Ctrl+F1" to "Ctrl+F12", "Shift+F1" to "Shift+F12",
// "Ctrl+Shift+F1" to "Ctrl+Shift+F12", "Ins" and "Del", in that order; 0 is
// none. Keys are Windows virtual-key codes, which the window runtime maps to
// its toolkit.

#include <optional>

#include "runtime/core/Text.h"

namespace tsx {

inline constexpr int kNoShortcut = 0;
inline constexpr int kShortcutCount = 76;

// Windows virtual-key codes of the shortcut keys.
namespace virtual_keys {
inline constexpr int kA = 0x41;   // 'A' to 'Z' follow in order
inline constexpr int kF1 = 0x70;  // VK_F1 to VK_F12 follow in order
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
}  // namespace virtual_keys

// The name shown after a menu item's caption: "Ctrl+O", "Del"; "（无）" for 0
// and for any number outside 1-76.
TextView ShortcutName(int shortcut);

struct ShortcutKey {
  int virtual_key = 0;
  bool ctrl = false;
  bool shift = false;
  friend bool operator==(const ShortcutKey&, const ShortcutKey&) = default;
};

// The key of a shortcut number; nothing for 0 and for numbers outside 1-76.
std::optional<ShortcutKey> ShortcutKeyOf(int shortcut);

}  // namespace tsx
