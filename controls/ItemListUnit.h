#pragma once
// What the list box and the combo box share as units: the item list behind
// the runtime's list operations, and the `CurrentIndex`, `Items` and
// `ItemData` properties, which read the list as it is now. Each type keeps
// its own widgets and says what its selection is.

#include <functional>

#include "controls/ListItems.h"
#include "runtime/ListUnit.h"
#include "runtime/Unit.h"

class QStandardItemModel;

namespace tsx {

class ItemListUnit : public Unit, public ListUnit {
 public:
  int AddItem(TextView text, std::int32_t data) override;
  int ItemCount() const override;
  Text ItemText(int index) const override;
  std::int32_t ItemData(int index) const override;
  void DeleteItem(int index) override;
  void ClearItems() override;

  // Handles `CurrentIndex`, `Items` and `ItemData`; other properties are
  // stored as they are.
  bool PropertyChanged(int own_index, const Value& value) override;
  Value GetProperty(int own_index) const override;

 protected:
  // Where the shared properties stand among the type's own properties.
  struct ListProperties {
    int sorted;
    int current_index;
    int items;
    int item_data;
  };
  ItemListUnit(UnitCreation& creation, const UnitType& type, ListProperties indices);

  // The selected row, -1 for none.
  virtual int CurrentRow() const = 0;
  // Selects `row` (-1: nothing), clamped to the items, without a selection
  // event.
  virtual void SelectRow(int row) = 0;
  // Runs a change of the items as the unit's own: no selection event.
  virtual void ChangeItems(const std::function<void()>& change);
  // Copies what the user and the list operations changed into the stored
  // values a rebuilt unit is made from.
  virtual void KeepLiveState();

  // Fills the list from the stored `Items` and `ItemData` and selects the
  // stored `CurrentIndex`; for the constructor, once the widgets are made.
  void LoadItems();
  // Stores a property the unit cannot change in place; the unit is rebuilt.
  bool StoreAndRebuild(int own_index, const Value& value);

  QStandardItemModel* const model_;
  ItemList items_;
  RowSpacingDelegate* const delegate_;
  int own_change_ = 0;  // while non-zero, selection changes are the unit's own

 private:
  const ListProperties indices_;
};

}  // namespace tsx
