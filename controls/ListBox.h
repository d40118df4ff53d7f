#pragma once
// ListBox: a list of texts, each with a 32-bit value, in one or several
// columns, sorted or in the order added, with single or extended selection.
// Events: 0 selection changed by the user, 1 double-clicked.

#include <QListView>

#include "controls/ItemListUnit.h"

namespace tsx {

class ListBox final : public ItemListUnit {
 public:
  static const UnitType& Type();
  ListBox(UnitCreation& creation);
  ~ListBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  // The list view, for tests that act as the user.
  QListView* view() const;

 private:
  class Frame;
  void ApplyLook();
  int CurrentRow() const override;
  void SelectRow(int row) override;

  Frame* frame_;
  QListView* view_;
};

}  // namespace tsx
