#include "controls/FramePainter.h"

#include <QPainter>

namespace tsx {
namespace {

// The 3D colours of the default Windows desktop.
const QColor kFace(240, 240, 240);
const QColor kHighlight(255, 255, 255);
const QColor kLight(227, 227, 227);
const QColor kShadow(160, 160, 160);
const QColor kDarkShadow(105, 105, 105);

// One pixel ring: the top and left sides in `top_left`, the bottom and right
// sides (with both of their ends) in `bottom_right`, as Windows draws edges.
QRect Ring(QPainter& painter, const QRect& rect, const QColor& top_left,
           const QColor& bottom_right) {
  // An empty rectangle is returned as it is and nothing is drawn, so further rings in a chain stop
  // shrinking it.
  if (rect.isEmpty()) return rect;
  // The top and left sides stop one pixel short, so the bottom-right colour owns the shared
  // corners. A 10x4 rect gets a 9-pixel top row and a 3-pixel left column, then a full 10-pixel
  // bottom row and 4-pixel right column, and leaves 8x2 inside.
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), top_left);
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), top_left);
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottom_right);
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottom_right);
  return rect.adjusted(1, 1, -1, -1);
}

QRect ClientEdge(QPainter& painter, QRect rect) {
  // Sunken: an outer shadow-and-highlight ring around an inner dark-shadow-and-light ring.
  rect = Ring(painter, rect, kShadow, kHighlight);
  return Ring(painter, rect, kDarkShadow, kLight);
}

QRect DialogModalFrame(QPainter& painter, QRect rect) {
  // Raised: the sunken colours reversed, with an innermost ring all in the face colour.
  rect = Ring(painter, rect, kLight, kDarkShadow);
  rect = Ring(painter, rect, kHighlight, kShadow);
  return Ring(painter, rect, kFace, kFace);
}

}  // namespace

// The same face colour as the raised frame's innermost ring.
QColor ButtonFaceColor() {
  return kFace;
}

int FrameWidth(int border) {
  switch (border) {
    case kBorderSunken:
      return 2;
    case kBorderRaised:
      return 3;
    case kBorderShallowSunken:
      return 1;
    case kBorderPictureFrame:
      return 5;
    case kBorderSingleLine:
      return 1;
    default:
      return 0;
  }
}

QRect PaintFrame(QPainter& painter, const QRect& rect, int border) {
  switch (border) {
    case kBorderSunken:
      return ClientEdge(painter, rect);
    case kBorderRaised:
      return DialogModalFrame(painter, rect);
    case kBorderShallowSunken:
      return Ring(painter, rect, kShadow, kHighlight);
    case kBorderPictureFrame:
      // The picture frame nests the sunken edge inside the raised frame: 3 + 2 = 5 pixels,
      // matching FrameWidth.
      return ClientEdge(painter, DialogModalFrame(painter, rect));
    case kBorderSingleLine:
      return Ring(painter, rect, Qt::black, Qt::black);
    default:
      return rect;
  }
}

}  // namespace tsx
