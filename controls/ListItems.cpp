/*
 * Converts the Items and ItemData property values to and from vectors, and keeps a list unit's
 * items in a QStandardItemModel. Each row holds its display text, its GBK bytes under kGbkRole and
 * its 32-bit value under kDataRole. ItemList reads text back through the GBK role, never the
 * display string. In a sorted list it places each new item by a binary search in the order given
 * by SortsBefore.
 */
#include "controls/ListItems.h"

#include <QStandardItemModel>
#include <algorithm>
#include <charconv>

#include "commands/ConversionCommands.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kGbkRole = Qt::UserRole + 1;
constexpr std::string_view kItemEnd = "\r\n";

// Only the bytes a-z change. Every other byte, including those at 0x80 and above, compares by its
// unsigned value, so such bytes sort after all ASCII.
unsigned char FoldAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The order of a sorting list: GBK bytes (level-1 characters come in pinyin
// order), ASCII letters without regard to case.
bool SortsBefore(TextView a, TextView b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return FoldAscii(static_cast<unsigned char>(x)) < FoldAscii(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<Text> TextListOf(const Value& value) {
  std::vector<Text> items;
  if (const Array* array = value.As<Array>()) {
    items.reserve(array->items.size());
    for (const Value& item : array->items) items.push_back(ToText(item));
    return items;
  }
  const Text* text = value.As<Text>();
  if (text == nullptr) return items;
  TextView rest = *text;
  // Splits at each LF and drops one CR before it. "a\r\nb" gives a and b, "\r\n" gives one empty
  // item, and a final LF adds no empty item after it.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    TextView item = rest.substr(0, end);
    if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
    items.emplace_back(item);
    rest = end == TextView::npos ? TextView() : rest.substr(end + 1);
  }
  return items;
}

Value TextListValue(const std::vector<Text>& items) {
  Text joined;
  for (const Text& item : items) {
    joined += item;
    joined += kItemEnd;
  }
  return joined;
}

std::vector<std::int32_t> IntegerListOf(const Value& value) {
  std::vector<std::int32_t> values;
  if (const Array* array = value.As<Array>()) {
    values.reserve(array->items.size());
    for (const Value& item : array->items) values.push_back(ToInteger(item));
    return values;
  }
  // Text goes through the same line split, and TextToInteger reads each line.
  for (const Text& item : TextListOf(value)) values.push_back(TextToInteger(item));
  return values;
}

Value IntegerListValue(const std::vector<std::int32_t>& values) {
  Text joined;
  char digits[16];
  // A 32-bit number needs at most 11 characters, well within the 16-byte buffer.
  for (std::int32_t v : values) {
    const auto result = std::to_chars(digits, digits + sizeof digits, v);
    joined.append(digits, result.ptr);
    joined += kItemEnd;
  }
  return joined;
}

int ItemList::Count() const {
  return model_->rowCount();
}

Text ItemList::TextAt(int index) const {
  const QByteArray gbk = model_->index(index, 0).data(kGbkRole).toByteArray();
  return Text(gbk.constData(), static_cast<std::size_t>(gbk.size()));
}

std::int32_t ItemList::DataAt(int index) const {
  return model_->index(index, 0).data(kDataRole).toInt();
}

void ItemList::SetDataAt(int index, std::int32_t data) {
  model_->setData(model_->index(index, 0), data, kDataRole);
}

// Finds the first item that sorts after `text`. For A, B, B, C and a new B, the range narrows from
// 0-4 to 3, so equal items keep the order they were added in. Each probe copies one item's bytes
// through TextAt.
int ItemList::SortedPosition(TextView text) const {
  int low = 0, high = Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (SortsBefore(text, TextAt(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

int ItemList::Add(TextView text, std::int32_t data) {
  const int position = sorted_ ? SortedPosition(text) : Count();
  auto* item = new QStandardItem(ToQString(text));
  // TextAt and SortedPosition read this copy of the bytes, not the display string.
  item->setData(QByteArray(text.data(), static_cast<qsizetype>(text.size())), kGbkRole);
  item->setData(data, kDataRole);
  item->setEditable(false);
  model_->insertRow(position, item);
  return position;
}

void ItemList::Remove(int index) {
  model_->removeRow(index);
}

void ItemList::Clear() {
  model_->removeRows(0, Count());
}

void ItemList::Fill(const std::vector<Text>& texts, const std::vector<std::int32_t>& data) {
  Clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // In a sorted list the items end up in sorted order, each still paired with its own value.
    // Items beyond the end of `data` get 0.
    Add(texts[i], i < data.size() ? data[i] : 0);
  }
}

std::vector<Text> ItemList::Texts() const {
  std::vector<Text> texts;
  texts.reserve(Count());
  for (int i = 0; i < Count(); ++i) texts.push_back(TextAt(i));
  return texts;
}

std::vector<std::int32_t> ItemList::Data() const {
  std::vector<std::int32_t> data;
  data.reserve(Count());
  for (int i = 0; i < Count(); ++i) data.push_back(DataAt(i));
  return data;
}

QSize RowSpacingDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  // Only the height grows: a spacing of 3 turns a 16-pixel row into 19.
  return QStyledItemDelegate::sizeHint(option, index) + QSize(0, spacing_);
}

}  // namespace tsx
