// List box and combo box item operations on the live units.

#include "runtime/core/ListOperations.h"

#include "runtime/Application.h"
#include "runtime/ListUnit.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

// The list behind the unit, nullptr when the unit holds none; a missing
// window or unit is the runtime error.
ListUnit* ListOf(WindowId window, UnitId unit) {
  // A unit that exists but holds no list gives nullptr here, and each helper below turns nullptr
  // into its empty result instead of failing.
  return dynamic_cast<ListUnit*>(&Application::Instance().RequireUnit(window, unit));
}

ListUnit* ListOf(const Value& reference) {
  const UnitRef* ref = reference.As<UnitRef>();
  // A value that is no unit reference is the missing-unit error, before any lookup.
  if (ref == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return ListOf(ref->window, ref->unit);
}

bool IsItemOf(const ListUnit* list, std::int32_t index) {
  // Guards the interface's rule that an index is checked first: with 3 items only 0, 1 and 2 pass,
  // while -1 and 3 fail.
  return list != nullptr && index >= 0 && index < list->ItemCount();
}

std::int32_t AddItem(ListUnit* list, TextView text, std::optional<std::int32_t> item_data) {
  // Absent item data is stored as 0; a unit without a list answers -1, the same as a list that
  // refuses the item.
  return list ? list->AddItem(text, item_data.value_or(0)) : -1;
}

Text ItemText(const ListUnit* list, std::int32_t index) {
  // An index outside the list, or a unit without one, reads as empty text.
  return IsItemOf(list, index) ? list->ItemText(index) : Text();
}

std::int32_t ItemData(const ListUnit* list, std::int32_t index) {
  // The -1 for a bad index cannot be told apart from an item whose stored data is -1.
  return IsItemOf(list, index) ? list->ItemData(index) : -1;
}

bool DeleteItem(ListUnit* list, std::int32_t index) {
  if (!IsItemOf(list, index)) return false;
  // True only when the index named an existing item that was then removed.
  list->DeleteItem(index);
  return true;
}

void Clear(ListUnit* list) {
  if (list) list->ClearItems();
}

}  // namespace

std::int32_t ListAddItem(const Value& list, TextView text, std::optional<std::int32_t> item_data) {
  return AddItem(ListOf(list), text, item_data);
}
std::int32_t ListAddItem(WindowId window, UnitId list, TextView text,
                         std::optional<std::int32_t> item_data) {
  return AddItem(ListOf(window, list), text, item_data);
}

Text ListItemText(const Value& list, std::int32_t index) {
  return ItemText(ListOf(list), index);
}
Text ListItemText(WindowId window, UnitId list, std::int32_t index) {
  return ItemText(ListOf(window, list), index);
}

std::int32_t ListItemData(const Value& list, std::int32_t index) {
  return ItemData(ListOf(list), index);
}
std::int32_t ListItemData(WindowId window, UnitId list, std::int32_t index) {
  return ItemData(ListOf(window, list), index);
}

bool ListDeleteItem(const Value& list, std::int32_t index) {
  return DeleteItem(ListOf(list), index);
}
bool ListDeleteItem(WindowId window, UnitId list, std::int32_t index) {
  return DeleteItem(ListOf(window, list), index);
}

void ListClear(const Value& list) {
  Clear(ListOf(list));
}
void ListClear(WindowId window, UnitId list) {
  Clear(ListOf(window, list));
}

// A combo box is read through the same list interface, so its items follow the same index checks.
Text ComboItemText(const Value& combo, std::int32_t index) {
  return ItemText(ListOf(combo), index);
}
Text ComboItemText(WindowId window, UnitId combo, std::int32_t index) {
  return ItemText(ListOf(window, combo), index);
}

}  // namespace tsx
