/*
 * Builds the region a window shape number leaves visible over an outer size; an empty size or an
 * unknown number gives an empty region.
 */
#include "controls/WindowShape.h"

#include <algorithm>

namespace tsx {

QRegion WindowShapeRegion(int shape, QSize outer) {
  const int w = outer.width(), h = outer.height();
  if (w <= 0 || h <= 0) return {};
  switch (shape) {
    case 1:
      return QRegion(0, 0, w, h, QRegion::Ellipse);
    case 2: {
      // For 100x60, corner is 12 and r is 6: two crossing rectangles cover everything but the
      // corners, which four 12x12 ellipses round off.
      const int corner = std::min(w, h) / 5;
      // The smaller side is under 10, so the rounding would be too small to see.
      if (corner < 2) return QRegion(0, 0, w, h);
      const int r = corner / 2;
      QRegion region(r, 0, w - 2 * r, h);
      region += QRegion(0, r, w, h - 2 * r);
      for (const QPoint at : {QPoint(0, 0), QPoint(w - corner, 0), QPoint(0, h - corner),
                              QPoint(w - corner, h - corner)}) {
        region += QRegion(at.x(), at.y(), corner, corner, QRegion::Ellipse);
      }
      return region;
    }
    case 3: {
      const QRegion outer_ellipse(0, 0, w, h, QRegion::Ellipse);
      const int dx = w / 4, dy = h / 4;
      if (w - 2 * dx <= 0 || h - 2 * dy <= 0) return outer_ellipse;
      return outer_ellipse - QRegion(dx, dy, w - 2 * dx, h - 2 * dy, QRegion::Ellipse);
    }
    default:
      return {};
  }
}

}  // namespace tsx
