/*
 * Converts the raw pixels of a decoded Picture into a QImage, choosing a converter by kind, and
 * caches the result in UnitPicture. The converters differ in row order, byte order and alpha
 * handling: bottom-up BGR, top-down BGRA that keeps its alpha, PNG flattened onto a background,
 * paletted PCX, and a GIF's first frame drawn on a filled canvas. UnitPicture::Set decodes the
 * bytes and drops the cached image. Image rebuilds it only when it is missing or a different
 * background is requested, so callers passing the same colour reuse one image.
 */
#include "controls/PictureImage.h"

#include <cstdint>
#include <cstring>

namespace tsx {
namespace {

// 24-bit BGR rows, bottom-up and padded: JPEG and BMP.
QImage FromBottomUpBgr(const Picture& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y) {
    // Output row y reads source row height-1-y, and stride skips the row padding; for example,
    // with height 4, y=0 reads source row 3.
    const std::uint8_t* row = p.pixels.data() + std::size_t(p.height - 1 - y) * p.stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Each pixel is three bytes with blue first, so row[2] is red.
    for (int x = 0; x < p.width; ++x, row += 3) out[x] = qRgb(row[2], row[1], row[0]);
  }
  return image;
}

// 32-bit BGRA rows, top-down, straight alpha: on a little-endian machine the
// bytes are exactly QImage's ARGB32 words.
QImage FromBgra(const Bytes& pixels, int width, int height, int stride) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    // Only width*4 bytes are copied per row, which leaves out the stride padding.
    std::memcpy(image.scanLine(y), pixels.data() + std::size_t(y) * stride, std::size_t(width) * 4);
  }
  return image;
}

QImage FlattenPng(const Picture& p, const QColor& background) {
  const int br = background.red(), bg = background.green(), bb = background.blue();
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y) {
    const std::uint8_t* row = p.pixels.data() + std::size_t(y) * p.stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < p.width; ++x, row += 4) {
      // Fully opaque pixels are copied as they are; every other pixel goes through FlattenChannel
      // with the matching background channel.
      const int a = row[3];
      out[x] = a == 255 ? qRgb(row[2], row[1], row[0])
                        : qRgb(FlattenChannel(row[2], a, br), FlattenChannel(row[1], a, bg),
                               FlattenChannel(row[0], a, bb));
    }
  }
  return image;
}

// PCX: an 8-bit or 1-bit bottom-up bitmap with a BGR0 palette.
QImage FromPalettedBitmap(const Picture& p) {
  const bool mono = p.bitsPerPixel == 1;
  QImage image(p.width, p.height, mono ? QImage::Format_Mono : QImage::Format_Indexed8);
  QList<QRgb> colours;
  // Each palette entry is four bytes: blue, green, red, unused. A trailing partial entry is
  // ignored.
  for (std::size_t i = 0; i + 3 < p.palette.size(); i += 4) {
    colours.push_back(qRgb(p.palette[i + 2], p.palette[i + 1], p.palette[i]));
  }
  // A mono image with fewer than two palette colours gets black and white.
  if (mono && colours.size() < 2) colours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  image.setColorTable(colours);
  // Mono rows pack eight pixels per byte, rounded up; a width of 10 gives 2 bytes.
  const std::size_t row_bytes = mono ? (std::size_t(p.width) + 7) / 8 : std::size_t(p.width);
  for (int y = 0; y < p.height; ++y) {
    std::memcpy(image.scanLine(y), p.pixels.data() + std::size_t(p.height - 1 - y) * p.stride,
                row_bytes);
  }
  return image;
}

QImage FirstGifFrame(const Picture& p, const QColor& background) {
  QImage canvas(p.width, p.height, QImage::Format_RGB32);
  // The canvas starts as the background colour, so a GIF with no frames shows only that colour.
  canvas.fill(background);
  if (p.frames.empty()) return canvas;
  const GifFrame& f = p.frames.front();
  for (int y = 0; y < f.height; ++y) {
    const int cy = f.top + y;
    // Frame pixels that fall outside the canvas are skipped, and pixels with zero alpha leave the
    // background showing.
    if (cy < 0 || cy >= p.height) continue;
    const std::uint8_t* row = f.bgra.data() + std::size_t(y) * f.width * 4;
    auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(cy));
    for (int x = 0; x < f.width; ++x, row += 4) {
      const int cx = f.left + x;
      if (cx >= 0 && cx < p.width && row[3] != 0) out[cx] = qRgb(row[2], row[1], row[0]);
    }
  }
  return canvas;
}

}  // namespace

QImage PictureToImage(const Picture& picture, const QColor& background) {
  // A zero or negative size gives a null image for every kind.
  if (picture.width <= 0 || picture.height <= 0) return {};
  switch (picture.kind) {
    case PictureKind::kJpeg:
    case PictureKind::kBmp:
      return FromBottomUpBgr(picture);
    case PictureKind::kPng:
      return FlattenPng(picture, background);
    case PictureKind::kIcon:
    case PictureKind::kCursor:
      return FromBgra(picture.pixels, picture.width, picture.height, picture.stride);
    case PictureKind::kPcx8:
    case PictureKind::kPcx1:
      return FromPalettedBitmap(picture);
    case PictureKind::kGif:
      return FirstGifFrame(picture, background);
  }
  return {};
}

void UnitPicture::Set(BytesView bytes) {
  picture_ = DecodePicture(bytes);
  // Clearing the image and its colour makes the next Image call rebuild; bytes that fail to decode
  // leave no picture.
  image_ = QImage();
  prepared_for_ = QColor();
}

void UnitPicture::Clear() {
  Set({});
}

QSize UnitPicture::size() const {
  return picture_ ? QSize(picture_->width, picture_->height) : QSize();
}

const QImage& UnitPicture::Image(const QColor& background) const {
  // With no picture, the cleared null image is returned unchanged.
  if (picture_ && (image_.isNull() || prepared_for_ != background)) {
    image_ = PictureToImage(*picture_, background);
    prepared_for_ = background;
  }
  return image_;
}

}  // namespace tsx
