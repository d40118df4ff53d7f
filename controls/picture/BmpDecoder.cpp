// BMP files, by our own reader: 24-bit BGR rows, bottom-up, padded to 4 bytes.

#include "controls/picture/ByteCursor.h"
#include "controls/picture/DibReader.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

std::optional<Picture> DecodeBmp(BytesView bytes) {
  ByteCursor c(bytes, 10);  // after the signature, the file size and the reserved words
  const std::uint32_t pixelOffset = c.U32();
  if (!c.ok()) return std::nullopt;
  std::optional<DibImage> dib = ReadDib(bytes, 14, pixelOffset, false);
  if (!dib) return std::nullopt;
  const std::optional<ImageSize> size = CheckedImageSize(dib->width, dib->height, 24, 4);
  if (!size) return std::nullopt;

  Picture picture;
  picture.kind = PictureKind::kBmp;
  picture.width = dib->width;
  picture.height = dib->height;
  picture.bitsPerPixel = 24;
  picture.stride = static_cast<int>(size->stride);
  picture.bottomUp = true;
  picture.pixels.assign(size->total, 0);
  for (int y = 0; y < dib->height; ++y) {
    const std::uint8_t* in = dib->bgra.data() + static_cast<std::size_t>(y) * dib->width * 4;
    std::uint8_t* out = picture.pixels.data() + (dib->height - 1 - y) * size->stride;
    for (int x = 0; x < dib->width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  return picture;
}

}  // namespace tsx::picture_detail
