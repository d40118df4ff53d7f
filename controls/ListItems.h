#pragma once
// The item list shared by the list box and the combo box: texts with a 32-bit
// value each, kept in a Qt item model in the list's order (appended, or at
// their sorted place), and how the `Items` and `ItemData` properties travel
// as values.
//
// A list property travels as one text with every item followed by CR LF
// ("甲\r\n乙\r\n"), so an empty text is an empty list and "\r\n" is one empty
// item; a last item without its CR LF counts too. `ItemData` uses the same
// form with the decimal numbers. Writes also take an array (of texts, of
// numbers) from program code; any other value is an empty list.

#include <QStyledItemDelegate>
#include <cstdint>
#include <vector>

#include "platform/qt/QtText.h"
#include "runtime/core/Text.h"
#include "runtime/core/Value.h"

class QStandardItemModel;
class QString;

namespace tsx {
std::vector<Text> TextListOf(const Value& value);
Value TextListValue(const std::vector<Text>& items);
std::vector<std::int32_t> IntegerListOf(const Value& value);
Value IntegerListValue(const std::vector<std::int32_t>& values);

// The items of one list unit. The GBK text of every item is kept beside its
// display text, so an item reads back byte for byte whatever it holds.
class ItemList {
 public:
  ItemList(QStandardItemModel* model, bool sorted) : model_(model), sorted_(sorted) {}

  // Appends the item, or inserts it after the items that sort before or
  // equal to it (GBK byte order, ASCII letters without case); its index.
  int Add(TextView text, std::int32_t data);
  int Count() const;
  Text TextAt(int index) const;
  std::int32_t DataAt(int index) const;
  void SetDataAt(int index, std::int32_t data);
  void Remove(int index);
  void Clear();

  // Replaces the items with `texts`, each with its value from `data` (0 for
  // items beyond it).
  void Fill(const std::vector<Text>& texts, const std::vector<std::int32_t>& data);
  std::vector<Text> Texts() const;
  std::vector<std::int32_t> Data() const;

 private:
  int SortedPosition(TextView text) const;
  QStandardItemModel* model_;
  bool sorted_;
};

// Item rows `spacing` pixels taller than the style makes them.
class RowSpacingDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void set_spacing(int spacing) { spacing_ = spacing; }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int spacing_ = 0;
};

}  // namespace tsx
