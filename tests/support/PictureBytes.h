#pragma once
// Picture values for tests of units that show pictures: Qt images saved as
// PNG bytes.

#include <QBuffer>
#include <QImage>

#include "runtime/core/Text.h"

namespace tsx::testing {

inline Bytes PngBytes(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(data.begin(), data.end());
}

inline Bytes SolidPng(int width, int height, const QColor& color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return PngBytes(image);
}

// The smallest rectangle holding every pixel of `color`; empty when none.
inline QRect BoundsOf(const QImage& image, const QColor& color) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace tsx::testing
