/*
 * Implements the drop-down colour popup. Layout fixes the rectangles of the optional transparent
 * row, the colour grid and the more-colours row. EntryRect maps an entry number to its rectangle,
 * and EntryAt maps a point back. Mouse moves and arrow keys move the highlight and report it
 * through the preview callback. A release on the popup, Enter or Space picks, while Escape, a
 * release outside or leaving the application cancels. Every path ends in Finish, which acts only
 * once, then hides the popup, schedules its deletion and calls the finished callback last.
 */
#include "controls/ColorPopup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/FramePainter.h"
#include "controls/QtCommonDialogs.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

constexpr int kColorCount = static_cast<int>(kPopupColors.size());
constexpr int kTextPadding = 4;  // on each side of a text row's text
// A colour square sits inside its cell's edge with one pixel to spare.
constexpr int kSquareInset = ColorPopup::kEdge + 1;
const QColor kOutline(128, 128, 128);
const QColor kHotFace(229, 241, 251);

bool IsColorEntry(int entry) {
  return entry >= 0 && entry < kColorCount;
}

}  // namespace

QPoint PopupPosition(QPoint anchor, QSize size, const QRect& screen) {
  // Keeps the anchor unless the popup would cross the right or bottom edge, then shifts it back,
  // but never past the left or top edge. For example, with a 1920-wide screen, a width of 200 and
  // an anchor at x 1800, x becomes 1720.
  const int x = std::max(screen.left(), std::min(anchor.x(), screen.right() + 1 - size.width()));
  const int y = std::max(screen.top(), std::min(anchor.y(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

ColorPopup::ColorPopup(std::uint32_t current, bool allow_transparent, Callbacks callbacks)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint),
      current_(current),
      allow_transparent_(allow_transparent),
      callbacks_(std::move(callbacks)) {
  // Closing never deletes the popup; Finish deletes it with deleteLater.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setMouseTracking(true);
  setFont(DefaultGuiFont());
  Layout();
  // A transparent current colour marks the transparent entry only when that entry is offered.
  if (current_ == kSystemOrNoColor) {
    current_entry_ = allow_transparent_ ? kTransparentEntry : kNoEntry;
  } else {
    for (int i = 0; i < kColorCount; ++i) {
      // A colour missing from the table leaves current_entry_ as initialised; if colours repeat,
      // the last match wins.
      if (kPopupColors[i].color == current_) current_entry_ = i;
    }
  }
  highlighted_ = current_entry_;
  // Switching to another application cancels, unless our own colour dialog
  // took the focus.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    // Opening the colour dialog also deactivates the popup, so color_dialog_open_ keeps that from
    // counting as a cancel.
    if (s != Qt::ApplicationActive && !color_dialog_open_ && isVisible()) Cancel();
  });
}

ColorPopup::~ColorPopup() = default;

void ColorPopup::Layout() {
  const QFontMetrics metrics(font());
  // A text row is at least one cell tall and grows with the font.
  const int row_height = std::max(kCellSize, metrics.height() + 2 * (kEdge + kTextPadding / 2));
  const int grid_width = kColumns * kCellSize;
  // The width is at least the grid's and widens to fit the longer row text.
  int width = std::max(grid_width, metrics.horizontalAdvance(ToQString(kMoreColorsText)) +
                                       2 * (kEdge + kTextPadding));
  if (allow_transparent_) {
    width = std::max(
        width, metrics.horizontalAdvance(ToQString(kTransparentText)) + 2 * (kEdge + kTextPadding));
  }
  int y = kEdge;
  if (allow_transparent_) {
    transparent_row_ = QRect(kEdge, y, width, row_height);
    y += row_height + kEdge;
  }
  // The grid is centred horizontally when the text rows are wider.
  grid_ = QRect(kEdge + (width - grid_width) / 2, y, grid_width, kRows * kCellSize);
  y += grid_.height() + kEdge;
  more_row_ = QRect(kEdge, y, width, row_height);
  y += row_height + kEdge;
  setFixedSize(width + 2 * kEdge, y);
}

QRect ColorPopup::EntryRect(int entry) const {
  if (entry == kTransparentEntry) return transparent_row_;
  if (entry == kMoreColorsEntry) return more_row_;
  if (!IsColorEntry(entry)) return {};
  return QRect(grid_.left() + (entry % kColumns) * kCellSize,
               grid_.top() + (entry / kColumns) * kCellSize, kCellSize, kCellSize);
}

int ColorPopup::EntryAt(const QPoint& point) const {
  if (allow_transparent_ && transparent_row_.contains(point)) return kTransparentEntry;
  if (more_row_.contains(point)) return kMoreColorsEntry;
  if (!grid_.contains(point)) return kNoEntry;
  // The row times kColumns plus the column; a point two cells down and three across gives 2 *
  // kColumns + 3. A cell past the last colour in a short last row gives kNoEntry.
  const int entry =
      (point.y() - grid_.top()) / kCellSize * kColumns + (point.x() - grid_.left()) / kCellSize;
  return IsColorEntry(entry) ? entry : kNoEntry;
}

QString ColorPopup::ToolTipAt(const QPoint& point) const {
  const int entry = EntryAt(point);
  return IsColorEntry(entry) ? ToQString(kPopupColors[entry].name) : QString();
}

bool ColorPopup::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipAt(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
    } else {
      // Passing the cell's rectangle keeps the tip up only while the pointer stays in that cell.
      QToolTip::showText(help->globalPos(), text, this, EntryRect(EntryAt(help->pos())));
    }
    return true;
  }
  return QWidget::event(event);
}

void ColorPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ButtonFaceColor());
  const auto paint_entry = [&](int entry) {
    QRect box = EntryRect(entry);
    // The current entry's sunken frame takes precedence over the highlight's raised one, but a
    // highlighted current entry still gets the hot fill.
    if (entry == highlighted_) painter.fillRect(box, kHotFace);
    if (entry == current_entry_) {
      PaintFrame(painter, box, kBorderSunken);
    } else if (entry == highlighted_) {
      PaintFrame(painter, box, kBorderRaised);
    }
    if (IsColorEntry(entry)) {
      const QRect square = box.adjusted(kSquareInset, kSquareInset, -kSquareInset, -kSquareInset);
      painter.fillRect(square, QColorOf(kPopupColors[entry].color));
      painter.setPen(kOutline);
      painter.drawRect(square.adjusted(0, 0, -1, -1));
    } else {
      painter.setPen(Qt::black);
      painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                       ToQString(entry == kTransparentEntry ? kTransparentText : kMoreColorsText));
    }
  };
  if (allow_transparent_) paint_entry(kTransparentEntry);
  for (int i = 0; i < kColorCount; ++i) paint_entry(i);
  paint_entry(kMoreColorsEntry);
}

void ColorPopup::Highlight(int entry) {
  // Moving onto a gap keeps the old highlight, so a release there still picks it.
  if (entry == kNoEntry || entry == highlighted_) return;
  highlighted_ = entry;
  update();
  if (!callbacks_.preview) return;
  if (entry == kTransparentEntry) {
    callbacks_.preview(kSystemOrNoColor);
  } else if (IsColorEntry(entry)) {
    callbacks_.preview(kPopupColors[entry].color);
  } else {
    // The more-colours entry previews the colour the popup opened with.
    callbacks_.preview(current_);
  }
}

int ColorPopup::Neighbour(int entry, int key) const {
  const int first = allow_transparent_ ? kTransparentEntry : 0;
  // Without a highlight, any arrow key goes to the first entry: transparent when offered, else
  // colour 0.
  if (entry == kNoEntry) return first;
  // The entries are consecutive numbers from the top row to the bottom row.
  switch (key) {
    case Qt::Key_Left:
      return std::max(first, entry - 1);
    case Qt::Key_Right:
      return std::min(static_cast<int>(kMoreColorsEntry), entry + 1);
    case Qt::Key_Up:
      // Up from the more-colours row goes to the first cell of the bottom colour row.
      if (entry == kMoreColorsEntry) return (kRows - 1) * kColumns;
      if (entry >= kColumns) return entry - kColumns;
      return first;
    case Qt::Key_Down:
      if (entry == kTransparentEntry) return 0;
      // Down from the bottom colour row, or from a short column, goes to the more-colours row.
      if (IsColorEntry(entry) && entry + kColumns < kColorCount) return entry + kColumns;
      return kMoreColorsEntry;
    default:
      return entry;
  }
}

void ColorPopup::mouseMoveEvent(QMouseEvent* event) {
  Highlight(EntryAt(event->position().toPoint()));
}

void ColorPopup::mousePressEvent(QMouseEvent* event) {
  // A popup closes itself on a press outside; ours waits for the release.
  event->accept();
}

void ColorPopup::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  // A release outside the popup cancels.
  if (!rect().contains(point)) return Cancel();
  const int entry = EntryAt(point);
  // A release on a gap between entries picks the highlighted entry.
  Pick(entry != kNoEntry ? entry : highlighted_);
}

void ColorPopup::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      return Cancel();
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      return Pick(highlighted_);
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return Highlight(Neighbour(highlighted_, event->key()));
    default:
      // Every other key is swallowed.
      event->accept();
  }
}

void ColorPopup::hideEvent(QHideEvent*) {
  // Closed by the toolkit (another window took over): a cancel.
  if (!finished_ && !color_dialog_open_) Finish(std::nullopt);
}

void ColorPopup::Pick(int entry) {
  // Transparent is picked only when it is offered.
  if (entry == kTransparentEntry && allow_transparent_) return Finish(kSystemOrNoColor);
  if (IsColorEntry(entry)) return Finish(kPopupColors[entry].color);
  // kNoEntry picks nothing and the popup stays open.
  if (entry == kMoreColorsEntry) ChooseOtherColor();
}

void ColorPopup::Cancel() {
  Finish(std::nullopt);
}

void ColorPopup::Dismiss() {
  callbacks_ = {};
  Finish(std::nullopt);
}

void ColorPopup::ChooseOtherColor() {
  color_dialog_open_ = true;
  hide();
  // A transparent current colour opens the dialog at 0xFFFFFF. Cancelling the dialog passes
  // nullopt to Finish, which cancels the pick.
  const std::uint32_t initial = current_ == kSystemOrNoColor ? 0xFFFFFF : current_;
  const std::optional<std::uint32_t> chosen = CommonDialogsInUse().ChooseColor(initial);
  color_dialog_open_ = false;
  Finish(chosen);
}

void ColorPopup::Finish(std::optional<std::uint32_t> picked) {
  // Finish acts only on its first call; later ones, such as the one from hideEvent during hide
  // below, return here.
  if (finished_) return;
  finished_ = true;
  // The handler the picker calls may destroy the picker's window: nothing of
  // this popup is touched after it.
  const auto finished = std::move(callbacks_.finished);
  callbacks_ = {};
  hide();
  // Deletion waits for the event loop, so the popup still exists while the callback runs.
  deleteLater();
  if (finished) finished(picked);
}

}  // namespace tsx
