#pragma once
// What the list operations need from a unit that holds a list of items (the
// list box and the combo box): the runtime finds the unit and casts it to this
// interface, so it never depends on the unit types themselves.

#include <cstdint>

#include "runtime/core/Text.h"

namespace tsx {

class ListUnit {
 public:
  virtual ~ListUnit() = default;

  // Adds an item where the list's order puts it (sorted, or at the end) with
  // its data; the new item's index, or -1 when the list refuses it. No
  // selection event is raised.
  virtual int AddItem(TextView text, std::int32_t data) = 0;
  virtual int ItemCount() const = 0;
  // The callers check 0 <= index < ItemCount() first.
  virtual Text ItemText(int index) const = 0;
  virtual std::int32_t ItemData(int index) const = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void ClearItems() = 0;
};

}  // namespace tsx
