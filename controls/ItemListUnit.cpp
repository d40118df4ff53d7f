/*
 * Keeps a list unit's items in an ItemList over a Qt item model, while the stored property values
 * stay what a rebuilt unit is made from. Reads of CurrentIndex, Items and ItemData come from the
 * live list. Writes change the list and then store what it holds. Every item change runs inside
 * ChangeItems, so the subclasses can tell their own selection changes from the user's.
 */
#include "controls/ItemListUnit.h"

#include <QStandardItemModel>

#include "commands/ConversionCommands.h"

namespace tsx {

ItemListUnit::ItemListUnit(UnitCreation& creation, const UnitType& type, ListProperties indices)
    : Unit(creation, type),
      model_(new QStandardItemModel()),
      items_(model_, BoolProperty(indices.sorted)),
      delegate_(new RowSpacingDelegate()),
      indices_(indices) {}

void ItemListUnit::LoadItems() {
  ChangeItems([&] {
    items_.Fill(TextListOf(properties_[indices_.items]),
                IntegerListOf(properties_[indices_.item_data]));
  });
  SelectRow(ToInteger(properties_[indices_.current_index]));
}

void ItemListUnit::ChangeItems(const std::function<void()>& change) {
  // A counter rather than a flag, so nested ChangeItems calls keep it non-zero until the outermost
  // one returns.
  ++own_change_;
  change();
  --own_change_;
}

void ItemListUnit::KeepLiveState() {
  // Used before a rebuild, so items added or deleted at run time and the user's selection carry
  // over into the new unit.
  properties_[indices_.items] = TextListValue(items_.Texts());
  properties_[indices_.item_data] = IntegerListValue(items_.Data());
  properties_[indices_.current_index] = CurrentRow();
}

bool ItemListUnit::StoreAndRebuild(int own_index, const Value& value) {
  KeepLiveState();
  Store(own_index, value);
  return true;
}

bool ItemListUnit::PropertyChanged(int own_index, const Value& value) {
  if (own_index == indices_.current_index) {
    SelectRow(ToInteger(value));
    // Stores the row actually selected, so a request past the items is stored as SelectRow clamped
    // it.
    properties_[own_index] = CurrentRow();
  } else if (own_index == indices_.items) {
    ChangeItems(
        [&] { items_.Fill(TextListOf(value), IntegerListOf(properties_[indices_.item_data])); });
    // Stores the list as filled, which may differ from `value` when the list is sorted.
    properties_[own_index] = TextListValue(items_.Texts());
  } else if (own_index == indices_.item_data) {
    const std::vector<std::int32_t> data = IntegerListOf(value);
    // Only existing items get data: extra values are dropped and items past the end of `value` get
    // 0, so three items and data {5} give {5, 0, 0}.
    for (int i = 0; i < items_.Count(); ++i) {
      items_.SetDataAt(i, i < static_cast<int>(data.size()) ? data[i] : 0);
    }
    properties_[own_index] = IntegerListValue(items_.Data());
  } else {
    Store(own_index, value);
  }
  return false;
}

Value ItemListUnit::GetProperty(int own_index) const {
  // Answered from the live list, because the stored values are brought up to date only by
  // KeepLiveState.
  if (own_index == indices_.current_index) return CurrentRow();
  if (own_index == indices_.items) return TextListValue(items_.Texts());
  if (own_index == indices_.item_data) return IntegerListValue(items_.Data());
  return Unit::GetProperty(own_index);
}

int ItemListUnit::AddItem(TextView text, std::int32_t data) {
  int index = -1;
  ChangeItems([&] { index = items_.Add(text, data); });
  return index;
}

int ItemListUnit::ItemCount() const {
  return items_.Count();
}

Text ItemListUnit::ItemText(int index) const {
  return items_.TextAt(index);
}

std::int32_t ItemListUnit::ItemData(int index) const {
  return items_.DataAt(index);
}

void ItemListUnit::DeleteItem(int index) {
  ChangeItems([&] { items_.Remove(index); });
}

void ItemListUnit::ClearItems() {
  ChangeItems([&] { items_.Clear(); });
}

}  // namespace tsx
