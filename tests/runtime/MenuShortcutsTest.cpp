/*
 * Checks the numbered menu shortcut table, which maps each number to a display name and to a
 * virtual key with Ctrl and Shift flags. Ctrl plus a letter comes first, then four blocks of
 * twelve function keys: plain, Ctrl, Shift and Ctrl+Shift. Ins and Del close the table. Zero and
 * every number outside the table give the name for none and no key.
 */
#include "runtime/core/MenuShortcuts.h"

#include <gtest/gtest.h>

#include <string>

namespace tsx {
namespace {

// One expected entry: a shortcut number, its name, and the key and modifiers it must map to.
struct ShortcutCase {
  int number;
  TextView name;
  int virtual_key;
  bool ctrl;
  bool shift;
};

// The first and last entry of every group, and the table's two ends.
constexpr ShortcutCase kGroupEnds[] = {
    {1, "Ctrl+A", 0x41, true, false},        {26, "Ctrl+Z", 0x5A, true, false},
    {27, "F1", 0x70, false, false},          {38, "F12", 0x7B, false, false},
    {39, "Ctrl+F1", 0x70, true, false},      {50, "Ctrl+F12", 0x7B, true, false},
    {51, "Shift+F1", 0x70, false, true},     {62, "Shift+F12", 0x7B, false, true},
    {63, "Ctrl+Shift+F1", 0x70, true, true}, {74, "Ctrl+Shift+F12", 0x7B, true, true},
    {75, "Ins", 0x2D, false, false},         {76, "Del", 0x2E, false, false},
};

TEST(MenuShortcuts, GroupEndsHaveTheirNamesAndKeys) {
  for (const ShortcutCase& c : kGroupEnds) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ShortcutName(c.number), c.name);
    const std::optional<ShortcutKey> key = ShortcutKeyOf(c.number);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, (ShortcutKey{c.virtual_key, c.ctrl, c.shift}));
  }
}

TEST(MenuShortcuts, NoneAndOutOfRangeNumbersHaveNoKey) {
  // 77 is one past Del, the last entry.
  for (int number : {0, -1, 77, 1000}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(ShortcutName(number), "（无）");
    EXPECT_FALSE(ShortcutKeyOf(number).has_value());
  }
  EXPECT_EQ(ShortcutName(0).size(), 6u) << "the name of none is GBK: three two-byte characters";
}

// Every name spells out its own key, so the two tables cannot drift apart.
std::string NameOfKey(const ShortcutKey& key) {
  std::string name;
  if (key.ctrl) name += "Ctrl+";
  if (key.shift) name += "Shift+";
  // Key codes 0x41 to 0x5A are the letters A to Z, and each code equals the letter's character
  // code, so the cast yields the letter.
  if (key.virtual_key >= 0x41 && key.virtual_key <= 0x5A) {
    name += static_cast<char>(key.virtual_key);
  } else if (key.virtual_key >= 0x70 && key.virtual_key <= 0x7B) {
    // 0x70 is F1, so the F-number is the code minus 0x70 plus one; 0x7B gives F12. Ctrl is added
    // before Shift, matching names like Ctrl+Shift+F1.
    name += "F" + std::to_string(key.virtual_key - 0x70 + 1);
  } else if (key.virtual_key == 0x2D) {
    name += "Ins";
  } else if (key.virtual_key == 0x2E) {
    name += "Del";
  }
  return name;
}

TEST(MenuShortcuts, EveryNameMatchesItsKey) {
  // Walks every number, not just the ends of the groups, so a single wrong entry inside a group
  // also fails.
  for (int number = 1; number <= kShortcutCount; ++number) {
    SCOPED_TRACE(number);
    const std::optional<ShortcutKey> key = ShortcutKeyOf(number);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(NameOfKey(*key), ShortcutName(number));
  }
}

}  // namespace
}  // namespace tsx
