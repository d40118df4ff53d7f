#pragma once
// Pictures for tests of units that show them: images made in memory and
// written out as PNG files, the bytes a picture property holds.

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "runtime/core/Text.h"

namespace tsx::testing {

// The bytes of a PNG file of `image`, alpha included.
inline Bytes PngBytes(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return Bytes(data.begin(), data.end());
}

inline Bytes SolidPng(int width, int height, const QColor& color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return PngBytes(image);
}

// A picture of one colour; `transparent_corner` makes its top-left pixel
// fully transparent.
inline QImage SolidImage(int width, int height, const QColor& color,
                         bool transparent_corner = false) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  if (transparent_corner) image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  return image;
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

// The bounding rectangle of the pixels of `image` that differ from `color`.
inline QRect BoundsOfPixelsOtherThan(const QImage& image, const QColor& color) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != color) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace tsx::testing
