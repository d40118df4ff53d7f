/*
 * Maps menu shortcut numbers from 1 to kShortcutCount to display names and to key codes with Ctrl
 * and Shift modifiers. Names come from a table indexed by number minus one; keys come from groups
 * of consecutive numbers, each starting at a base key. Both lookups must follow the same
 * numbering. Out-of-range numbers give the placeholder name or nullopt.
 */
#include "runtime/core/MenuShortcuts.h"

#include <array>

namespace tsx {
namespace {

constexpr TextView kNoShortcutName = "（无）";

// Indexed by shortcut number - 1.
constexpr std::array<TextView, kShortcutCount> kShortcutNames = {
    "Ctrl+A",
    "Ctrl+B",
    "Ctrl+C",
    "Ctrl+D",
    "Ctrl+E",
    "Ctrl+F",
    "Ctrl+G",
    "Ctrl+H",
    "Ctrl+I",
    "Ctrl+J",
    "Ctrl+K",
    "Ctrl+L",
    "Ctrl+M",
    "Ctrl+N",
    "Ctrl+O",
    "Ctrl+P",
    "Ctrl+Q",
    "Ctrl+R",
    "Ctrl+S",
    "Ctrl+T",
    "Ctrl+U",
    "Ctrl+V",
    "Ctrl+W",
    "Ctrl+X",
    "Ctrl+Y",
    "Ctrl+Z",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Ctrl+F1",
    "Ctrl+F2",
    "Ctrl+F3",
    "Ctrl+F4",
    "Ctrl+F5",
    "Ctrl+F6",
    "Ctrl+F7",
    "Ctrl+F8",
    "Ctrl+F9",
    "Ctrl+F10",
    "Ctrl+F11",
    "Ctrl+F12",
    "Shift+F1",
    "Shift+F2",
    "Shift+F3",
    "Shift+F4",
    "Shift+F5",
    "Shift+F6",
    "Shift+F7",
    "Shift+F8",
    "Shift+F9",
    "Shift+F10",
    "Shift+F11",
    "Shift+F12",
    "Ctrl+Shift+F1",
    "Ctrl+Shift+F2",
    "Ctrl+Shift+F3",
    "Ctrl+Shift+F4",
    "Ctrl+Shift+F5",
    "Ctrl+Shift+F6",
    "Ctrl+Shift+F7",
    "Ctrl+Shift+F8",
    "Ctrl+Shift+F9",
    "Ctrl+Shift+F10",
    "Ctrl+Shift+F11",
    "Ctrl+Shift+F12",
    "Ins",
    "Del",
};

// The groups of the numbering, each a run of consecutive keys.
struct ShortcutGroup {
  // The shortcut number of the group's first key.
  int first_number;
  int count;
  // Virtual key of the group's first member; later members add their offset, so the keys in a
  // group must have consecutive codes.
  int first_key;
  bool ctrl;
  bool shift;
};

// Example: number 41 lies in the Ctrl+F1 group at offset 2, giving F1 + 2 with Ctrl, which is
// Ctrl+F3, matching the name table.
constexpr std::array<ShortcutGroup, 7> kShortcutGroups = {{
    {1, 26, virtual_keys::kA, true, false},
    {27, 12, virtual_keys::kF1, false, false},
    {39, 12, virtual_keys::kF1, true, false},
    {51, 12, virtual_keys::kF1, false, true},
    {63, 12, virtual_keys::kF1, true, true},
    {75, 1, virtual_keys::kInsert, false, false},
    {76, 1, virtual_keys::kDelete, false, false},
}};

constexpr bool IsShortcutNumber(int shortcut) {
  return shortcut >= 1 && shortcut <= kShortcutCount;
}

}  // namespace

TextView ShortcutName(int shortcut) {
  // Zero, negative and too-large numbers all give the placeholder name.
  return IsShortcutNumber(shortcut) ? kShortcutNames[shortcut - 1] : kNoShortcutName;
}

std::optional<ShortcutKey> ShortcutKeyOf(int shortcut) {
  // Scans the seven groups in order; a number that no group covers, such as 0 or 77, gives
  // nullopt.
  for (const ShortcutGroup& group : kShortcutGroups) {
    const int offset = shortcut - group.first_number;
    if (offset >= 0 && offset < group.count) {
      return ShortcutKey{group.first_key + offset, group.ctrl, group.shift};
    }
  }
  return std::nullopt;
}

}  // namespace tsx
