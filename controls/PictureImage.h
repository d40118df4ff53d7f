#pragma once
// Decoded pictures as Qt images, the one preparation every unit that shows a
// picture uses: JPEG and BMP rows, PCX bitmaps with their palette, icons with
// their alpha, the first GIF frame, and PNG flattened against the unit's
// background colour.

#include <QColor>
#include <QImage>
#include <optional>

#include "controls/picture/Picture.h"
#include "runtime/core/Text.h"

namespace tsx {

// A PNG pixel with straight alpha `a` laid on `background`: each channel is
// the whole part of (a·c + (255−a)·b) / 255, so a = 255 keeps the pixel and
// a = 0 gives the background.
inline int FlattenChannel(int channel, int alpha, int background) {
  return (alpha * channel + (255 - alpha) * background) / 255;
}

// The picture as an image ready to draw. PNG pictures come out opaque,
// flattened against `background` (so their transparency shows the unit's
// background colour); icons and cursors keep their alpha; a GIF gives its
// first frame over `background` on its logical screen. Null for an empty
// picture.
QImage PictureToImage(const Picture& picture, const QColor& background);

// What a unit keeps of one picture property: the decoded picture, and the
// image prepared from it for the last background colour asked for, so that
// painting flattens again only when that colour changes.
class UnitPicture {
 public:
  // Decodes `bytes`; bytes that are not a picture leave no picture.
  void Set(BytesView bytes);
  void Clear();

  bool empty() const { return !picture_.has_value(); }
  const Picture* picture() const { return picture_ ? &*picture_ : nullptr; }
  QSize size() const;

  // The prepared image (null when there is no picture).
  const QImage& Image(const QColor& background) const;

 private:
  std::optional<Picture> picture_;
  mutable QImage image_;
  mutable QColor prepared_for_;
};

}  // namespace tsx
