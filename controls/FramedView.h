#pragma once
// The widget of a unit that paints itself inside one of the border frames
// (picture box, drawing panel): the frame's width is kept as the contents
// margins, the frame is painted, and the client area is handed to the unit
// with the painter moved to its origin.

#include <QWidget>
#include <functional>

namespace tsx {

class FramedView : public QWidget {
 public:
  // `paint_client` paints the area `update` of the client area, both in
  // client coordinates.
  using PaintClient = std::function<void(QPainter& painter, const QRect& update)>;

  FramedView(QWidget* parent, PaintClient paint_client);

  // One of the border choices of FramePainter.h.
  void SetBorder(int border);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PaintClient paint_client_;
  int border_ = 0;
};

}  // namespace tsx
