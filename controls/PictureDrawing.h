#pragma once
// Placing a decoded picture in a rectangle: the display modes shared by the
// label's background picture and the window's background (skin) picture.

#include <QColor>
#include <QRect>
#include <QSize>

class QImage;
class QPainter;

namespace tsx {

enum PictureDrawMode : int {
  kPictureTopLeft = 0,    // natural size at the top-left corner
  kPictureTiled = 1,      // repeated from the top-left corner over the rectangle
  kPictureCentred = 2,    // centred, shrunk with its aspect kept when larger, never enlarged
  kPictureStretched = 3,  // stretched to the whole rectangle
};

// The part of `target` that a picture of size `picture` covers in `mode`, so
// that the caller fills only the rest with its background. Modes outside 0-3
// count as the nearest one. Empty for an empty picture.
QRect PictureCoverage(const QRect& target, const QSize& picture, int mode);

// Draws `picture` into `target` in `mode`, never outside `target` nor outside
// `update`; a tiled picture builds only the tiles that meet `update`. A picture
// with transparency is laid on `matte` when that is valid, as if it had been
// flattened against the background colour.
void DrawPictureInMode(QPainter& painter, const QRect& target, const QImage& picture, int mode,
                       const QRect& update, const QColor& matte = QColor());

// A background: `picture` (none when null or empty) placed in `target` in
// `mode` and laid on `color`, the rest of `target` filled with `color`; only
// what meets `update` is painted.
void PaintColorAndPicture(QPainter& painter, const QRect& target, const QRect& update,
                          const QColor& color, const QImage* picture, int mode);

}  // namespace tsx
