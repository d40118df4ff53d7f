#pragma once
// ListBox: a list of texts, each with a 32-bit value, in one or several
// columns, sorted or in the order added, with single or extended selection.
// Events: 0 selection changed by the user, 1 double-clicked.

#include <QListView>

#include "controls/ListItems.h"
#include "runtime/ListUnit.h"
#include "runtime/Unit.h"

class QStandardItemModel;

namespace tsx {

class ListBox final : public Unit, public ListUnit {
 public:
  static const UnitType& Type();
  ListBox(UnitCreation& creation);
  ~ListBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  Value GetProperty(int own_index) const override;

  int AddItem(TextView text, std::int32_t data) override;
  int ItemCount() const override;
  Text ItemText(int index) const override;
  std::int32_t ItemData(int index) const override;
  void DeleteItem(int index) override;
  void ClearItems() override;

  // The list view, for tests that act as the user.
  QListView* view() const;

 private:
  class Frame;
  void ApplyLook();
  int CurrentRow() const;
  // Selects `row` (-1: nothing), clamped to the items, without event 0.
  void SelectRow(int row);
  // Copies what the user and the list operations changed into the stored
  // values a rebuilt unit is made from.
  void KeepLiveState();

  QStandardItemModel* model_;
  Frame* frame_;
  QListView* view_;
  ItemList items_;
  RowSpacingDelegate* delegate_;
  int own_change_ = 0;  // while non-zero, selection changes are the unit's own
};

}  // namespace tsx
