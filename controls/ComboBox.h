#pragma once
// ComboBox: an edit field with a list of items (each with a 32-bit value),
// of three kinds: 0 simple (the list always shown under the field), 1
// drop-down (an edit field and a list that drops down), 2 drop-down list (no
// edit field). Events: 0 selection changed by the user, raised once the new
// selection is in place; 1 edit text changed by the user; 2 list dropped
// down; 3 list closed; 4 double-clicked (simple kind).

#include <QComboBox>

#include "controls/ItemListUnit.h"

class QAbstractItemView;
class QLineEdit;

namespace tsx {

class ComboBox final : public ItemListUnit {
 public:
  // The drop-down list is at least this tall, however few its items.
  static constexpr int kMinimumListHeight = 160;

  static const UnitType& Type();
  ComboBox(UnitCreation& creation);
  ~ComboBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  Value GetProperty(int own_index) const override;
  bool WantsKey(int virtual_key) const override;
  void DeleteItem(int index) override;

  // The parts the user acts on, for tests: the drop-down box (nullptr for
  // the simple kind), the edit field (nullptr for the drop-down list) and the
  // list view.
  QComboBox* drop_down() const;
  QLineEdit* edit() const;
  QAbstractItemView* list_view() const;

 private:
  class DropDown;
  class Simple;
  class LengthLimit;

  void ApplyLook();
  int CurrentRow() const override;
  // The edit field shows the selected item's text.
  void SelectRow(int row) override;
  // Item changes keep the edit text.
  void ChangeItems(const std::function<void()>& change) override;
  void KeepLiveState() override;
  // The edit selection from `start` over `length` GBK bytes; a start of -1
  // puts the caret at the end, a length of -1 selects everything.
  void SetEditSelection(int start, int length);
  void SetEditText(const QString& text);
  // Runs `change` as the unit's own: it raises neither event 0 nor 1, and
  // the edit text survives it.
  template <typename Change>
  void OwnChange(Change&& change, bool keep_edit_text = true);
  void OnUserSelection();
  void OnUserEdit();

  DropDown* drop_down_ = nullptr;
  Simple* simple_ = nullptr;
  QWidget* root_ = nullptr;
  QLineEdit* edit_ = nullptr;
  LengthLimit* length_limit_ = nullptr;
};

}  // namespace tsx
