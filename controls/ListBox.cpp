/*
 * Shows an ItemListUnit's items in a QListView held inside a Frame widget, which draws the chosen
 * border and insets the view by its width. The constructor connects the base's model and delegate
 * to the view and reads Sorted, MultiColumn and MultiSelect only once. Later changes to those
 * three go through StoreAndRebuild, while ApplyLook reapplies the other looks in place. The
 * counter own_change_ marks selection changes made by the code itself, so only the user's changes
 * raise the selection event.
 */
#include "controls/ListBox.h"

#include <QPainter>
#include <QStandardItemModel>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/FramePainter.h"
#include "platform/qt/FontMapping.h"

namespace tsx {
namespace {

enum : int {
  kBorder,
  kSorted,
  kMultiColumn,
  kRowSpacing,
  kTextColor,
  kBackColor,
  kFont,
  kMultiSelect,
  kCurrentIndex,
  kItems,
  kItemData,
  kDataSource,
  kDataColumn,
};

const PropertyDescriptor kProperties[] = {
    {"border", PropertyKind::kChoice, std::int32_t{kBorderSunken}, 5},
    {"Sorted", PropertyKind::kBoolean, false},
    {"MultiColumn", PropertyKind::kBoolean, false},
    {"RowSpacing", PropertyKind::kInteger, 0},
    {"TextColor", PropertyKind::kColor, 0},
    {"BackColor", PropertyKind::kBackColor, 0xFFFFFF},
    {"font", PropertyKind::kFont, Bytes{}},
    {"MultiSelect", PropertyKind::kBoolean, false},
    {"CurrentIndex", PropertyKind::kInteger, -1},
    {"Items", PropertyKind::kText, Text()},
    {"ItemData", PropertyKind::kText, Text()},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

}  // namespace

// The border choice drawn around the list view.
class ListBox::Frame final : public QWidget {
 public:
  // The view is a child of the frame, so it is deleted with the frame, and focus given to the
  // frame passes on to the view.
  explicit Frame(QWidget* parent) : QWidget(parent), view(new QListView(this)) {
    setFocusProxy(view);
  }

  void SetBorder(int border) {
    border_ = border;
    Layout();
    update();
  }

  QListView* const view;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (border_ == kBorderNone) return;
    QPainter painter(this);
    PaintFrame(painter, rect(), border_);
  }
  void resizeEvent(QResizeEvent*) override { Layout(); }

 private:
  // The view fills the frame less FrameWidth(border_) on each side: if that width is 2, a 100 x 50
  // frame holds a 96 x 46 view.
  void Layout() {
    const int width = FrameWidth(border_);
    view->setGeometry(rect().adjusted(width, width, -width, -width));
  }

  int border_ = kBorderNone;
};

const UnitType& ListBox::Type() {
  static const UnitType type{
      unit_types::kListBox,
      "列表框",
      "ListBox",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<ListBox>(c); }};
  return type;
}

ListBox::ListBox(UnitCreation& creation)
    : ItemListUnit(creation, Type(), {kSorted, kCurrentIndex, kItems, kItemData}),
      frame_(new Frame(creation.parent)),
      view_(frame_->view) {
  // Once parented to the frame and the view, the model and delegate are deleted by Qt along with
  // them.
  model_->setParent(frame_);
  delegate_->setParent(view_);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setUniformItemSizes(true);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setItemDelegate(delegate_);
  view_->setModel(model_);
  view_->setSelectionMode(BoolProperty(kMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
  // Several columns come from a top-to-bottom flow that wraps into a new column at the bottom
  // edge, so scrolling runs sideways and the vertical bar is hidden. A single column hides the
  // horizontal bar instead.
  if (BoolProperty(kMultiColumn)) {
    view_->setFlow(QListView::TopToBottom);
    view_->setWrapping(true);
    view_->setResizeMode(QListView::Adjust);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  ApplyLook();
  LoadItems();

  // SelectRow and the destructor hold own_change_ above zero while they change the selection, so
  // their changes raise nothing.
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_, [this] {
    if (own_change_ == 0) Raise(events::kOwnFirst);
  });
  QObject::connect(view_, &QAbstractItemView::doubleClicked, view_,
                   [this] { Raise(events::kOwnFirst + 1); });
}

// Raising own_change_ first stops the selection changes made during teardown from raising events
// on a unit being destroyed.
ListBox::~ListBox() {
  ++own_change_;
  delete frame_;
}

QWidget* ListBox::widget() const {
  return frame_;
}

QListView* ListBox::view() const {
  return view_;
}

void ListBox::ApplyLook() {
  frame_->SetBorder(IntProperty(kBorder));
  QPalette palette = view_->palette();
  const QColor back = BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(kBackColor)));
  const QColor text = QColorOf(static_cast<std::uint32_t>(IntProperty(kTextColor)));
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Window, back);
  palette.setColor(QPalette::Text, text);
  view_->setPalette(palette);
  view_->setFont(ToQFont(BytesProperty(kFont)));
  // A negative RowSpacing counts as 0.
  delegate_->set_spacing(std::max(0, IntProperty(kRowSpacing)));
  // Item sizes are cached by the view; a new spacing or font measures anew.
  view_->doItemsLayout();
}

int ListBox::CurrentRow() const {
  // Several selected rows have no single current row, so a multi-select list always reports -1.
  if (BoolProperty(kMultiSelect)) return -1;
  const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.front().row();
}

void ListBox::SelectRow(int row) {
  if (BoolProperty(kMultiSelect)) return;
  // Out-of-range rows are pulled into range: with three items, 7 selects row 2 and -5 clears the
  // selection. An empty list always clears.
  row = std::clamp(row, -1, items_.Count() - 1);
  ++own_change_;
  QItemSelectionModel* selection = view_->selectionModel();
  if (row < 0) {
    selection->clear();
  } else {
    const QModelIndex index = model_->index(row, 0);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view_->scrollTo(index);
  }
  --own_change_;
}

bool ListBox::PropertyChanged(int own_index, const Value& value) {
  switch (own_index) {
    // Only the constructor reads these settings; ApplyLook does not.
    case kSorted:
    case kMultiColumn:
    case kMultiSelect:
      return StoreAndRebuild(own_index, value);
    case kCurrentIndex:
    case kItems:
    case kItemData:
      return ItemListUnit::PropertyChanged(own_index, value);
    default:
      // Border, colours, font and row spacing are stored, and then the whole look is applied
      // again.
      Store(own_index, value);
      ApplyLook();
      return false;
  }
}

}  // namespace tsx
