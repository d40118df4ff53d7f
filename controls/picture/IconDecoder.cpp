// Icons and cursors: the first image of the directory, as 32-bit BGRA rows,
// top-down, straight alpha. An entry is either a bitmap followed by its AND
// mask (a set bit is a transparent pixel) or a whole PNG file.

#include <algorithm>

#include "controls/picture/ByteCursor.h"
#include "controls/picture/DibReader.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

namespace {

bool IsPng(BytesView image) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return image.size() >= 8 && std::equal(image.begin(), image.begin() + 8, kSignature);
}

std::optional<Picture> DecodeBitmapEntry(BytesView image) {
  std::optional<DibImage> dib = ReadDib(image, 0, std::nullopt, true);
  if (!dib) return std::nullopt;
  const std::size_t maskStride = CheckedImageSize(dib->width, dib->height, 1, 4)->stride;
  const bool hasMask = (image.size() - dib->pixelEnd) / maskStride >= std::size_t(dib->height);
  // Images with alpha of their own may leave the mask out; the others need it.
  if (!dib->alphaStored && !hasMask) return std::nullopt;
  if (!dib->alphaStored) {
    for (int row = 0; row < dib->height; ++row) {
      const std::uint8_t* mask = image.data() + dib->pixelEnd + row * maskStride;
      std::uint8_t* out =
          dib->bgra.data() + static_cast<std::size_t>(dib->height - 1 - row) * dib->width * 4;
      for (int x = 0; x < dib->width; ++x) {
        out[4 * x + 3] = (mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
      }
    }
  }
  Picture picture;
  picture.width = dib->width;
  picture.height = dib->height;
  picture.pixels = std::move(dib->bgra);
  return picture;
}

}  // namespace

std::optional<Picture> DecodeIconOrCursor(BytesView bytes, PictureKind kind) {
  ByteCursor c(bytes, 6);  // after reserved, type and count
  c.Skip(4);               // width, height, colour count, reserved
  const std::uint16_t hotspotX = c.U16();
  const std::uint16_t hotspotY = c.U16();
  const std::uint32_t size = c.U32();
  const std::uint32_t offset = c.U32();
  if (!c.ok() || size == 0 || offset > bytes.size() || bytes.size() - offset < size) {
    return std::nullopt;
  }
  BytesView image = bytes.subspan(offset, size);
  std::optional<Picture> picture = IsPng(image) ? DecodePng(image) : DecodeBitmapEntry(image);
  if (!picture) return std::nullopt;
  picture->kind = kind;
  picture->bitsPerPixel = 32;
  picture->stride = picture->width * 4;
  picture->bottomUp = false;
  if (kind == PictureKind::kCursor) {
    picture->hotspotX = hotspotX;
    picture->hotspotY = hotspotY;
  }
  return picture;
}

}  // namespace tsx::picture_detail
