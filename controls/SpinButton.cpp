/*
 * Puts two auto-repeating arrow buttons beside a buddy widget and keeps them matched to it. An
 * event filter on the buddy calls FollowBuddy on each geometry, visibility, enabled, parent or
 * stacking change. resizeEvent splits the inside area between the two arrows. The destructor
 * removes the filter from the buddy.
 */
#include "controls/SpinButton.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>

#include "controls/FramePainter.h"

namespace tsx {

SpinButton::SpinButton(QWidget* buddy, bool edged, std::function<void(int)> step)
    : QWidget(buddy->parentWidget()),
      buddy_(buddy),
      edged_(edged),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
  setFocusPolicy(Qt::NoFocus);
  for (QToolButton* button : {up_, down_}) {
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  QObject::connect(up_, &QToolButton::clicked, [step] { step(1); });
  QObject::connect(down_, &QToolButton::clicked, [step] { step(-1); });
  buddy_->installEventFilter(this);
  FollowBuddy();
}

SpinButton::~SpinButton() {
  buddy_->removeEventFilter(this);
}

void SpinButton::Press(int direction) {
  (direction > 0 ? up_ : down_)->click();
}

void SpinButton::FollowBuddy() {
  // The parent is matched first, because the geometry below is in the buddy's parent's
  // coordinates.
  if (parentWidget() != buddy_->parentWidget()) setParent(buddy_->parentWidget());
  const QRect box = buddy_->geometry();
  setGeometry(box.right() + 1, box.top(), kWidth, box.height());
  setEnabled(buddy_->isEnabled());
  // isHidden follows the buddy's own hidden flag, even while its parent is not shown.
  setVisible(!buddy_->isHidden());
  stackUnder(buddy_);
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::EnabledChange:
      case QEvent::ParentChange:
      case QEvent::ZOrderChange:
        FollowBuddy();
        break;
      default:
        break;
    }
  }
  // Returning false lets the buddy still receive every event.
  return false;
}

void SpinButton::resizeEvent(QResizeEvent*) {
  const QRect inside =
      rect().adjusted(edged_ ? 1 : 0, edged_ ? 1 : 0, edged_ ? -1 : 0, edged_ ? -1 : 0);
  // A 24-pixel box with an edge is 22 inside: each arrow gets 11 rows, and an odd height gives the
  // extra row to the lower arrow.
  const int upper = inside.height() / 2;
  up_->setGeometry(inside.left(), inside.top(), inside.width(), upper);
  down_->setGeometry(inside.left(), inside.top() + upper, inside.width(), inside.height() - upper);
}

void SpinButton::paintEvent(QPaintEvent*) {
  if (!edged_) return;
  QPainter painter(this);
  PaintFrame(painter, rect(), kBorderShallowSunken);
}

}  // namespace tsx
