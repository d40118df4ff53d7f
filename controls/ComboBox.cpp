/*
 * Builds the ComboBox unit on one of two widget trees, chosen in the constructor from ComboType: a
 * QComboBox subclass for the drop-down kinds, or a QLineEdit above a QListView for the simple
 * kind. Both share the unit's item model and delegate. Property writes arrive through
 * PropertyChanged and reads through GetProperty, which take the text and selection live from the
 * field and convert between GBK byte offsets and UTF-16 positions. Changes the unit makes itself
 * run inside OwnChange, which raises own_change_ so the signal handlers raise no user events. User
 * selections are raised later, from the event loop.
 */
#include "controls/ComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QValidator>
#include <algorithm>

#include "commands/ConversionCommands.h"
#include "controls/Colors.h"
#include "platform/qt/FontMapping.h"

namespace tsx {
namespace {

// Own property indexes, in the order of kProperties below; PropertyChanged and GetProperty switch
// on them.
enum : int {
  kComboType,
  kContent,
  kMaxAllowLength,
  kSelStart,
  kSelLength,
  kSelText,
  kSorted,
  kRowSpacing,
  kTextColor,
  kBackColor,
  kFont,
  kCurrentIndex,
  kItems,
  kItemData,
  kDataSource,
  kDataColumn,
};

// The stored values of kComboType. The constructor tests only kSimple and kDropDown; every other
// value builds a non-editable drop-down.
enum ComboType : int { kSimple = 0, kDropDown = 1, kDropDownList = 2 };

// Own events, numbered upward from events::kOwnFirst in this order and raised through Raise.
enum : int {
  kSelectionChanged = events::kOwnFirst,
  kEditChanged,
  kDroppedDown,
  kClosedUp,
  kDoubleClicked,
};

// The default BackColor of the drop-down kinds. kButtonFace is the stored value that
// BackgroundColorOf paints as the system button face; PropertyChanged swaps between the two when
// the kind changes.
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);
// The upper bound that the constructor and PropertyChanged clamp MaxAllowLength and RowSpacing to.
constexpr int kMaxLimit = 32767;

// A CurrentIndex of -1 is the same "nothing selected" that CurrentRow returns.
const PropertyDescriptor kProperties[] = {
    {"ComboType", PropertyKind::kChoice, std::int32_t{kDropDown}, 2},
    {"content", PropertyKind::kText, Text()},
    {"MaxAllowLength", PropertyKind::kInteger, 0},
    {"SelStart", PropertyKind::kInteger, 0},
    {"SelLength", PropertyKind::kInteger, 0},
    {"SelText", PropertyKind::kText, Text()},
    {"Sorted", PropertyKind::kBoolean, false},
    {"RowSpacing", PropertyKind::kInteger, 0},
    {"TextColor", PropertyKind::kColor, 0},
    {"BackColor", PropertyKind::kBackColor, kWhite},
    {"font", PropertyKind::kFont, Bytes{}},
    {"CurrentIndex", PropertyKind::kInteger, -1},
    {"Items", PropertyKind::kText, Text()},
    {"ItemData", PropertyKind::kText, Text()},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

// Some styles open a drop-down list over the field like a menu; ours always
// drops below it.
class ListBelowStyle final : public QProxyStyle {
 public:
  // Answering 0 for SH_ComboBox_Popup turns off the menu-like popup over the field; every other
  // hint is left to the wrapped style.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

// One ListBelowStyle is shared by all drop-down boxes. It is created on first use and parented to
// qApp, so the application deletes it. If it is destroyed, the QPointer turns null and the next
// call makes a new one.
QStyle* DropDownStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ListBelowStyle;
    style->setParent(qApp);
  }
  return style;
}

// Edit offsets are GBK byte offsets; the edit field counts UTF-16 units.
// An offset inside a character counts from the character's start.
int Utf16Offset(const QString& text, std::int64_t gbk_offset) {
  // Adds up each character's GBK size until the next character would pass gbk_offset. Example: for
  // "a中b" and offset 2, 'a' brings bytes to 1; '中' needs 2, and 1+2 > 2, so the result is 1, the
  // start of '中'. An offset past the end gives text.size(); a negative one gives 0.
  std::int64_t bytes = 0;
  for (int i = 0; i < text.size();) {
    // A high surrogate followed by a low one is one character of two units; a lone surrogate
    // counts as one unit.
    const int units =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    // ASCII is one byte without converting; any other character is converted alone to measure its
    // encoded length.
    const std::int64_t size =
        text[i].unicode() < 0x80
            ? 1
            : static_cast<std::int64_t>(FromQString(text.mid(i, units)).size());
    if (bytes + size > gbk_offset) return i;
    bytes += size;
    i += units;
  }
  return static_cast<int>(text.size());
}

int GbkOffset(const QString& text, int utf16_offset) {
  // The encoded size of everything before utf16_offset. At character boundaries this is the
  // inverse of Utf16Offset.
  return static_cast<int>(FromQString(text.left(utf16_offset)).size());
}

}  // namespace

// The drop-down kinds: a combo box that reports when its list opens and
// closes and gives the list its minimum height.
class ComboBox::DropDown final : public QComboBox {
 public:
  // unit_ is a reference, so the unit must outlive this box; ~ComboBox deletes the box first.
  DropDown(ComboBox& unit, QWidget* parent) : QComboBox(parent), unit_(unit) {}

  // kDroppedDown is raised before the list opens. Afterwards, a popup shorter than
  // kMinimumListHeight is stretched to that height.
  void showPopup() override {
    unit_.Raise(kDroppedDown);
    QComboBox::showPopup();
    QWidget* popup = view()->parentWidget();
    if (popup == nullptr || popup->height() >= kMinimumListHeight) return;
    QRect area = popup->geometry();
    // A popup whose bottom lies above the field's top (in global coordinates) has opened above it,
    // so it grows upward and keeps its bottom edge. Otherwise it grows downward and keeps its top
    // edge.
    if (area.bottom() < mapToGlobal(QPoint(0, 0)).y()) {
      area.setTop(area.bottom() + 1 - kMinimumListHeight);  // opened above the field
    } else {
      area.setHeight(kMinimumListHeight);
    }
    popup->setGeometry(area);
  }

  void hidePopup() override {
    // hidePopup can be called while the list is already closed; kClosedUp is raised only for a
    // real close.
    const bool was_shown = view()->isVisible();
    QComboBox::hidePopup();
    if (was_shown) unit_.Raise(kClosedUp);
  }

 private:
  ComboBox& unit_;
};

// The simple kind: the edit field with the list always shown below it. The
// arrow and page keys in the field move the selection in the list.
class ComboBox::Simple final : public QWidget {
 public:
  explicit Simple(QWidget* parent)
      : QWidget(parent), edit(new QLineEdit(this)), list(new QListView(this)) {
    setAutoFillBackground(true);
    // The field takes focus through the proxy, and the list never takes it. Keys therefore always
    // reach the field, where eventFilter routes them.
    setFocusProxy(edit);
    list->setFocusPolicy(Qt::NoFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->installEventFilter(this);
  }

  QLineEdit* const edit;
  QListView* const list;

 protected:
  void resizeEvent(QResizeEvent*) override { Layout(); }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::FontChange) Layout();
    QWidget::changeEvent(event);
  }

  // Handles only key presses in the field; other keys and events pass on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit || event->type() != QEvent::KeyPress) return false;
    const int count = list->model() ? list->model()->rowCount() : 0;
    // A page is the number of rows that fit the viewport, at least 1. The divisor is also at least
    // 1, so an empty list or a zero-height row cannot divide by zero.
    const int page = std::max(1, list->viewport()->height() / std::max(1, list->sizeHintForRow(0)));
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
        step = -1;
        break;
      case Qt::Key_Down:
        step = 1;
        break;
      case Qt::Key_PageUp:
        step = -page;
        break;
      case Qt::Key_PageDown:
        step = page;
        break;
      default:
        return false;
    }
    if (count > 0) {
      const QModelIndexList selected = list->selectionModel()->selectedIndexes();
      // With nothing selected, Down starts before the first row and Up after the last, so they
      // select row 0 and the last row. Example: 5 rows, row 3 selected, page 4: PageDown gives 3+4
      // = 7, clamped to row 4.
      const int row = selected.isEmpty() ? (step > 0 ? -1 : count) : selected.front().row();
      const QModelIndex next = list->model()->index(std::clamp(row + step, 0, count - 1), 0);
      // This selection change reaches the selectionChanged handler in the ComboBox constructor,
      // which copies the item's text into the field and raises the selection event.
      list->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
      list->scrollTo(next);
    }
    // The four keys are consumed even when the list is empty, so the field never moves its caret
    // on them.
    return true;
  }

 private:
  void Layout() {
    // The field gets its preferred height, capped at the widget's height, at the top. The list
    // takes what is left and is never negative in height.
    const int field = std::min(height(), edit->sizeHint().height());
    edit->setGeometry(0, 0, width(), field);
    list->setGeometry(0, field, width(), std::max(0, height() - field));
  }
};

// MaxAllowLength counts GBK bytes; 0 is no limit. Typing past it is refused.
class ComboBox::LengthLimit final : public QValidator {
 public:
  using QValidator::QValidator;
  int limit = 0;
  State validate(QString& input, int&) const override {
    // The whole resulting input is measured, not just the inserted part. Example: with a limit of
    // 4, "ab中" (4 bytes) is accepted, and typing one more letter is refused.
    return limit > 0 && static_cast<int>(FromQString(input).size()) > limit ? Invalid : Acceptable;
  }
};

const UnitType& ComboBox::Type() {
  static const UnitType type{
      unit_types::kComboBox,
      "组合框",
      "ComboBox",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<ComboBox>(c); }};
  return type;
}

ComboBox::ComboBox(UnitCreation& creation)
    : ItemListUnit(creation, Type(), {kSorted, kCurrentIndex, kItems, kItemData}) {
  const int type = IntProperty(kComboType);
  if (type == kSimple) {
    simple_ = new Simple(creation.parent);
    root_ = simple_;
    edit_ = simple_->edit;
    simple_->list->setModel(model_);
    simple_->list->setItemDelegate(delegate_);
  } else {
    drop_down_ = new DropDown(*this, creation.parent);
    root_ = drop_down_;
    drop_down_->setStyle(DropDownStyle());
    // Only kDropDown gets an editable box; for the drop-down list lineEdit() returns nullptr, and
    // edit_ stays null.
    drop_down_->setEditable(type == kDropDown);
    drop_down_->setModel(model_);
    drop_down_->setItemDelegate(delegate_);
    // Without a placeholder the box would select the first item added to
    // an empty list by itself.
    drop_down_->setPlaceholderText(QStringLiteral(" "));
    edit_ = drop_down_->lineEdit();
    if (edit_) {
      // Without a completer and with NoInsert, typing and Enter never add items or jump to one.
      drop_down_->setCompleter(nullptr);
      drop_down_->setInsertPolicy(QComboBox::NoInsert);
      // Leaving the field with an item's text typed in does not select the
      // item.
      QObject::disconnect(edit_, SIGNAL(editingFinished()), drop_down_, nullptr);
    }
  }
  // The model, the delegate and the validator are parented to root_, so deleting root_ in the
  // destructor frees them too.
  model_->setParent(root_);
  delegate_->setParent(root_);
  length_limit_ = new LengthLimit(root_);
  if (edit_) edit_->setValidator(length_limit_);
  // The stored values are clamped to 0..kMaxLimit before the validator and ApplyLook read them.
  Store(kMaxAllowLength, std::clamp(IntProperty(kMaxAllowLength), 0, kMaxLimit));
  Store(kRowSpacing, std::clamp(IntProperty(kRowSpacing), 0, kMaxLimit));
  length_limit_->limit = IntProperty(kMaxAllowLength);
  ApplyLook();

  LoadItems();
  if (edit_) {
    SetEditText(ToQString(ToText(properties_[kContent])));
    SetEditSelection(ToInteger(properties_[kSelStart]), ToInteger(properties_[kSelLength]));
  }

  if (drop_down_) {
    // activated is emitted only for choices the user makes, not for setCurrentIndex.
    QObject::connect(drop_down_, &QComboBox::activated, root_, [this] { OnUserSelection(); });
  } else {
    // selectionChanged is emitted for the unit's own changes too, and the own_change_ test filters
    // those out. A user selection puts the item's text into the field and selects all of it; with
    // no row, the field is emptied.
    QObject::connect(simple_->list->selectionModel(), &QItemSelectionModel::selectionChanged, root_,
                     [this] {
                       if (own_change_ != 0) return;
                       const int row = CurrentRow();
                       SetEditText(row < 0 ? QString() : model_->item(row)->text());
                       edit_->selectAll();
                       OnUserSelection();
                     });
    QObject::connect(simple_->list, &QAbstractItemView::doubleClicked, root_,
                     [this] { Raise(kDoubleClicked); });
  }
  if (edit_) {
    QObject::connect(edit_, &QLineEdit::textEdited, root_, [this] { OnUserEdit(); });
  }
}

ComboBox::~ComboBox() {
  // Raising the counter before teardown makes any signal emitted while the widgets are destroyed
  // hit the handlers' own_change_ guard and raise nothing.
  ++own_change_;
  delete root_;
}

QWidget* ComboBox::widget() const {
  return root_;
}

QComboBox* ComboBox::drop_down() const {
  return drop_down_;
}

QLineEdit* ComboBox::edit() const {
  return edit_;
}

QAbstractItemView* ComboBox::list_view() const {
  // The drop-down's popup view or the simple kind's list, never null.
  return drop_down_ ? drop_down_->view() : simple_->list;
}

template <typename Change>
void ComboBox::OwnChange(Change&& change, bool keep_edit_text) {
  // own_change_ is a counter, not a flag, so nested own changes (SelectRow inside ChangeItems)
  // keep it raised until the outermost one ends. The saved text is put back inside the counted
  // region.
  const QString text = edit_ ? edit_->text() : QString();
  ++own_change_;
  change();
  if (keep_edit_text && edit_ && edit_->text() != text) edit_->setText(text);
  --own_change_;
}

void ComboBox::ChangeItems(const std::function<void()>& change) {
  OwnChange(change);
}

void ComboBox::ApplyLook() {
  // kSystemOrNoColor maps to the button face; any other value is taken as 0x00BBGGRR.
  const QColor back = BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(kBackColor)));
  const QColor text = QColorOf(static_cast<std::uint32_t>(IntProperty(kTextColor)));
  QPalette palette = root_->palette();
  // The same colour goes to the field, the list and the simple kind's container, so all parts
  // match.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
    palette.setColor(role, back);
  }
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  root_->setPalette(palette);
  root_->setFont(ToQFont(BytesProperty(kFont)));
  delegate_->set_spacing(IntProperty(kRowSpacing));
  // Relays out the rows so a new RowSpacing takes effect; a view that is not a QListView is left
  // alone.
  if (auto* list = qobject_cast<QListView*>(list_view())) list->doItemsLayout();
}

int ComboBox::CurrentRow() const {
  // -1 when nothing is selected, for both kinds.
  if (drop_down_) return drop_down_->currentIndex();
  const QModelIndexList selected = simple_->list->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

void ComboBox::SelectRow(int row) {
  // Out-of-range rows are clamped. Example: with 3 items, 7 becomes 2 and -5 becomes -1.
  row = std::clamp(row, -1, items_.Count() - 1);
  OwnChange(
      [&] {
        if (drop_down_) {
          drop_down_->setCurrentIndex(row);
          return;
        }
        QItemSelectionModel* selection = simple_->list->selectionModel();
        // For the simple kind, -1 clears the list selection and the field.
        if (row < 0) {
          selection->clear();
          edit_->clear();
          return;
        }
        const QModelIndex index = model_->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        simple_->list->scrollTo(index);
        edit_->setText(model_->item(row)->text());
      },
      /*keep_edit_text=*/false);
}

void ComboBox::SetEditText(const QString& text) {
  // The drop-down list kind has no field, and this is a no-op for it.
  if (edit_ == nullptr) return;
  OwnChange([&] { edit_->setText(text); }, /*keep_edit_text=*/false);
}

void ComboBox::SetEditSelection(int start, int length) {
  if (edit_ == nullptr) return;
  const QString text = edit_->text();
  // length -1 is tested first, so (-1, -1) selects everything.
  if (length == -1) {
    edit_->selectAll();
  } else if (start == -1) {
    edit_->deselect();
    edit_->setCursorPosition(static_cast<int>(text.size()));
  } else {
    // Other negative values count as 0. from is 64-bit, so start plus length cannot overflow.
    // Example: in "中文ab", start 2 and length 3 give UTF-16 positions 1 and 3, which select "文a".
    const std::int64_t from = std::max(0, start);
    const int begin = Utf16Offset(text, from);
    const int end = Utf16Offset(text, from + std::max(0, length));
    edit_->setSelection(begin, end - begin);
  }
}

void ComboBox::OnUserSelection() {
  // Changes made inside OwnChange are never reported.
  if (own_change_ != 0) return;
  // Raised from the event loop, once the box has put the new selection (and
  // its text) in place and closed its list.
  QMetaObject::invokeMethod(
      root_, [this] { Raise(kSelectionChanged); }, Qt::QueuedConnection);
}

void ComboBox::OnUserEdit() {
  if (own_change_ != 0) return;
  if (simple_) {
    // The list of the simple kind follows the typing to the first item that
    // starts with the text.
    const QString typed = edit_->text();
    // Finds the first item whose text starts with the typed text, ignoring case. An empty field
    // matches nothing and leaves the old selection in place.
    for (int row = 0; !typed.isEmpty() && row < items_.Count(); ++row) {
      if (!model_->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) continue;
      // Selected as an own change, so no selection event is raised and the typed text is kept.
      OwnChange([&] {
        const QModelIndex index = model_->index(row, 0);
        simple_->list->selectionModel()->setCurrentIndex(index,
                                                         QItemSelectionModel::ClearAndSelect);
        simple_->list->scrollTo(index);
      });
      break;
    }
  }
  // Raised at once, not queued like the selection event.
  Raise(kEditChanged);
}

void ComboBox::KeepLiveState() {
  // Copies the field's live text and its GBK selection into the stored properties, so they survive
  // a rebuild.
  ItemListUnit::KeepLiveState();
  if (edit_) {
    properties_[kContent] = FromQString(edit_->text());
    properties_[kSelStart] = GetProperty(kSelStart);
    properties_[kSelLength] = GetProperty(kSelLength);
  }
}

bool ComboBox::PropertyChanged(int own_index, const Value& value) {
  switch (own_index) {
    case kComboType: {
      const int old_type = IntProperty(kComboType);
      // The live state is saved before the kind changes.
      KeepLiveState();
      Store(kComboType, value);
      const int new_type = IntProperty(kComboType);
      // A default background follows the kind: the simple kind shows the
      // window's face colour around its parts, the drop-down kinds white.
      const std::int32_t back = IntProperty(kBackColor);
      // Only a default background follows the kind; a colour the user chose stays. Example: going
      // from simple to drop-down with BackColor still kButtonFace turns it white.
      if (old_type == kSimple && new_type != kSimple && back == kButtonFace) {
        Store(kBackColor, kWhite);
      } else if (old_type != kSimple && new_type == kSimple && back == kWhite) {
        Store(kBackColor, kButtonFace);
      }
      return true;
    }
    case kSorted:
      return StoreAndRebuild(own_index, value);
    case kContent:
      Store(own_index, value);
      SetEditText(ToQString(ToText(properties_[kContent])));
      return false;
    case kMaxAllowLength:
    case kRowSpacing:
      Store(own_index, std::clamp(ToInteger(value), 0, kMaxLimit));
      // Both properties run the whole branch: the limit is refreshed and ApplyLook reapplies the
      // spacing.
      length_limit_->limit = IntProperty(kMaxAllowLength);
      ApplyLook();
      return false;
    case kSelStart:
      Store(own_index, value);
      // A length of 0 puts the caret at the start, with nothing selected; a start of -1 puts it at
      // the end.
      SetEditSelection(ToInteger(properties_[kSelStart]), 0);
      return false;
    case kSelLength:
      Store(own_index, value);
      // The selection starts at the field's current start, read live, not at the stored value.
      SetEditSelection(ToInteger(GetProperty(kSelStart)), ToInteger(properties_[kSelLength]));
      return false;
    case kSelText:
      Store(own_index, value);
      if (edit_) {
        // insert replaces the selected text (or inserts at the caret), as an own change.
        OwnChange([&] { edit_->insert(ToQString(ToText(properties_[kSelText]))); },
                  /*keep_edit_text=*/false);
      }
      return false;
    case kCurrentIndex:
    case kItems:
    case kItemData:
      return ItemListUnit::PropertyChanged(own_index, value);
    default:
      // TextColor, BackColor and the font land here, and ApplyLook repaints them.
      Store(own_index, value);
      ApplyLook();
      return false;
  }
}

Value ComboBox::GetProperty(int own_index) const {
  switch (own_index) {
    case kContent:
      if (edit_) return FromQString(edit_->text());
      // Without a field, the content is the selected item's text, or empty when nothing is
      // selected.
      return CurrentRow() < 0 ? Text() : items_.TextAt(CurrentRow());
    case kSelStart:
      if (edit_) {
        // The selection start if there is one, else the caret, counted in GBK bytes.
        return GbkOffset(edit_->text(), edit_->hasSelectedText() ? edit_->selectionStart()
                                                                 : edit_->cursorPosition());
      }
      break;
    case kSelLength:
      if (edit_) return static_cast<std::int32_t>(FromQString(edit_->selectedText()).size());
      break;
    case kSelText:
      if (edit_) return FromQString(edit_->selectedText());
      break;
    default:
      break;
  }
  return ItemListUnit::GetProperty(own_index);
}

bool ComboBox::WantsKey(int) const {
  // While the list is down, Enter, Esc and the arrows belong to it.
  return drop_down_ && drop_down_->view()->isVisible();
}

void ComboBox::DeleteItem(int index) {
  // Runs as an own change, so deleting an item raises no selection event and the field keeps its
  // text.
  OwnChange([&] {
    // The selected item goes with its selection; no other item is selected.
    if (index == CurrentRow() && drop_down_) drop_down_->setCurrentIndex(-1);
    items_.Remove(index);
  });
}

}  // namespace tsx
