/*
 * Keeps the frame's width as equal contents margins and paints the frame over the whole widget. It
 * then clips and moves the painter to the contents rectangle before calling the unit's painter.
 */
#include "controls/FramedView.h"

#include <QPaintEvent>
#include <QPainter>

#include "controls/FramePainter.h"

namespace tsx {

FramedView::FramedView(QWidget* parent, PaintClient paint_client)
    : QWidget(parent), paint_client_(std::move(paint_client)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void FramedView::SetBorder(int border) {
  border_ = border;
  const int frame = FrameWidth(border);
  setContentsMargins(frame, frame, frame, frame);
  update();
}

void FramedView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  PaintFrame(painter, rect(), border_);
  const QRect client = contentsRect();
  painter.setClipRect(client);
  painter.translate(client.topLeft());
  // The update area is moved into client coordinates and cut to the client size; with a 2-pixel
  // frame, an update at (0,0) becomes (-2,-2) and is cut back to (0,0).
  paint_client_(painter,
                event->rect().translated(-client.topLeft()) & QRect(QPoint(), client.size()));
}

}  // namespace tsx
