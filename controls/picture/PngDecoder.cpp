// PNG through libpng's simplified reader: 32-bit BGRA, top-down, straight alpha.

#include <png.h>

#include <cstring>

#include "controls/picture/ByteCursor.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

namespace {

// Frees libpng's state on every path; png_image_free is safe to call twice.
struct PngImageGuard {
  png_image image;
  PngImageGuard() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImageGuard() { png_image_free(&image); }
};

}  // namespace

std::optional<Picture> DecodePng(BytesView bytes) {
  if (bytes.size() < 8) return std::nullopt;
  PngImageGuard guard;
  png_image& image = guard.image;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  const std::optional<ImageSize> size = CheckedImageSize(image.width, image.height, 32, 1);
  if (!size) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;
  Picture picture;
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  // Row stride 0: packed rows, top-down; no background: alpha is kept.
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    return std::nullopt;
  }
  picture.kind = PictureKind::kPng;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.bitsPerPixel = 32;
  picture.stride = static_cast<int>(size->stride);
  picture.bottomUp = false;
  return picture;
}

}  // namespace tsx::picture_detail
