/*
 * Places one picture in a target rectangle in one of four modes and paints only what meets the
 * update area. Placement gives the rectangle the whole picture occupies, and PictureCoverage clips
 * that to the target. DrawPictureInMode draws clipped to both the coverage and the update area.
 * PaintColorAndPicture then fills whatever the picture leaves uncovered with the colour.
 */
#include "controls/PictureDrawing.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstdint>

namespace tsx {
namespace {

int ClampMode(int mode) {
  // A value below 0 becomes top-left, and one above 3 becomes stretched.
  return std::clamp(mode, int{kPictureTopLeft}, int{kPictureStretched});
}

// The shrunk size of a centred picture: the smaller of the width and height
// ratios, in exact integer arithmetic so that a ratio like 1/3 gives whole
// pixels without rounding error.
QSize CentredSize(const QSize& area, const QSize& picture) {
  // A picture that already fits keeps its natural size; it is never enlarged.
  if (picture.width() <= area.width() && picture.height() <= area.height()) return picture;
  const std::int64_t pw = picture.width(), ph = picture.height();
  const std::int64_t aw = area.width(), ah = area.height();
  // This compares pw/aw with ph/ah by cross-multiplying, using 64-bit products. For example,
  // 300x100 in 150x150: 45000 >= 15000, so the width limits it and the result is 150 by
  // 100*150/300 = 50.
  if (pw * ah >= ph * aw) {  // the width is the tighter limit
    // The max with 1 keeps a very thin picture at least one pixel high.
    return {area.width(), static_cast<int>(std::max<std::int64_t>(1, ph * aw / pw))};
  }
  return {static_cast<int>(std::max<std::int64_t>(1, pw * ah / ph)), area.height()};
}

// Where the whole picture is placed (before clipping to the target); for a
// tiled picture, the target itself.
QRect Placement(const QRect& target, const QSize& picture, int mode) {
  switch (ClampMode(mode)) {
    case kPictureTopLeft:
      return QRect(target.topLeft(), picture);
    case kPictureCentred: {
      const QSize size = CentredSize(target.size(), picture);
      // Integer halving puts an odd leftover pixel on the right or bottom.
      return QRect(target.x() + (target.width() - size.width()) / 2,
                   target.y() + (target.height() - size.height()) / 2, size.width(), size.height());
    }
    default:
      return target;
  }
}

void DrawTiles(QPainter& painter, const QRect& target, const QImage& picture, const QRect& area) {
  const int w = picture.width(), h = picture.height();
  // Only the tiles that meet the area are drawn. The area lies inside the target, so the offsets
  // are not negative. For example, with 32-wide tiles and an area spanning x 40 to 100, columns 1
  // to 3 are drawn.
  const int first_column = (area.left() - target.left()) / w;
  const int last_column = (area.right() - target.left()) / w;
  const int first_row = (area.top() - target.top()) / h;
  const int last_row = (area.bottom() - target.top()) / h;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      painter.drawImage(QPoint(target.left() + column * w, target.top() + row * h), picture);
    }
  }
}

}  // namespace

QRect PictureCoverage(const QRect& target, const QSize& picture, int mode) {
  // An empty picture or an empty target covers nothing, which also keeps DrawTiles from dividing
  // by zero.
  if (picture.isEmpty() || target.isEmpty()) return {};
  return Placement(target, picture, mode) & target;
}

void DrawPictureInMode(QPainter& painter, const QRect& target, const QImage& picture, int mode,
                       const QRect& update, const QColor& matte) {
  const QRect covered = PictureCoverage(target, picture.size(), mode);
  const QRect area = covered & update;
  if (area.isEmpty()) return;

  // save and restore keep the clip and the render hint from leaking into the caller's later
  // drawing.
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  // The matte is filled only under the covered part, because the caller paints the rest.
  if (matte.isValid() && picture.hasAlphaChannel()) painter.fillRect(area, matte);
  if (ClampMode(mode) == kPictureTiled) {
    DrawTiles(painter, target, picture, area);
  } else {
    const QRect placed = Placement(target, picture.size(), mode);
    // Smoothing is turned on only when the picture is scaled, so a draw at natural size stays
    // pixel exact.
    if (placed.size() != picture.size()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(placed, picture);
  }
  painter.restore();
}

void PaintColorAndPicture(QPainter& painter, const QRect& target, const QRect& update,
                          const QColor& color, const QImage* picture, int mode) {
  // The visible part of the target minus the picture's coverage is the area that gets the colour.
  QRegion rest = QRegion(target & update);
  if (picture != nullptr && !picture->isNull()) {
    DrawPictureInMode(painter, target, *picture, mode, update, color);
    rest -= PictureCoverage(target, picture->size(), mode);
  }
  for (const QRect& part : rest) painter.fillRect(part, color);
}

}  // namespace tsx
