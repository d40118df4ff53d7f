#pragma once
// Operations on the items of a list box or a combo box (indexes are 0-based).
//
// The unit is named by a `Value` holding a `UnitRef`, as handlers receive it,
// or by its window and unit identifiers. A window or unit that does not exist
// or is not loaded raises the runtime error errors::kMissingUnit. A unit that
// holds no list gives the same neutral results as a bad index, and a bad
// index never touches the control.

#include <cstdint>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"

namespace tsx {

// Adds `text` with `item_data` (0 when left out): appended, or at its sorted
// place when the list sorts its items; the data stays with the item. Gives
// the new item's index, or -1 when the list refuses it.
std::int32_t ListAddItem(const Value& list, TextView text,
                         std::optional<std::int32_t> item_data = std::nullopt);
std::int32_t ListAddItem(WindowId window, UnitId list, TextView text,
                         std::optional<std::int32_t> item_data = std::nullopt);

// The item's text; empty when `index` is outside 0 .. count - 1.
Text ListItemText(const Value& list, std::int32_t index);
Text ListItemText(WindowId window, UnitId list, std::int32_t index);

// The item's data; -1 when `index` is outside 0 .. count - 1.
std::int32_t ListItemData(const Value& list, std::int32_t index);
std::int32_t ListItemData(WindowId window, UnitId list, std::int32_t index);

// Removes the item; false (and nothing removed) for a bad index.
bool ListDeleteItem(const Value& list, std::int32_t index);
bool ListDeleteItem(WindowId window, UnitId list, std::int32_t index);

// Removes every item.
void ListClear(const Value& list);
void ListClear(WindowId window, UnitId list);

// The text of the item in a combo box's list; empty when `index` is outside
// 0 .. count - 1.
Text ComboItemText(const Value& combo, std::int32_t index);
Text ComboItemText(WindowId window, UnitId combo, std::int32_t index);

}  // namespace tsx
