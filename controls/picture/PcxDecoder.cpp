// PCX files, 8-bit with the 256-colour palette at the end or 1-bit, as a
// device-independent bitmap: rows bottom-up, padded to 4 bytes, with a palette.

#include <algorithm>

#include "controls/picture/ByteCursor.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 1 + 256 * 3;  // marker 0x0C, then red, green, blue

// Expands the run-length encoded scan lines; none when the data runs out.
std::optional<Bytes> ExpandRuns(BytesView data, std::size_t total) {
  Bytes out;
  out.reserve(total);
  ByteCursor c(data);
  while (out.size() < total) {
    const std::uint8_t byte = c.U8();
    if (!c.ok()) return std::nullopt;
    if ((byte & 0xC0) != 0xC0) {
      out.push_back(byte);
      continue;
    }
    const std::uint8_t value = c.U8();
    if (!c.ok()) return std::nullopt;
    out.insert(out.end(), std::min<std::size_t>(byte & 0x3F, total - out.size()), value);
  }
  return out;
}

}  // namespace

std::optional<Picture> DecodePcx(BytesView bytes, PictureKind kind) {
  if (bytes.size() <= kHeaderSize) return std::nullopt;
  const int bitsPerPixel = kind == PictureKind::kPcx8 ? 8 : 1;
  ByteCursor c(bytes, 4);
  const int xMin = c.U16();
  const int yMin = c.U16();
  const int xMax = c.U16();
  const int yMax = c.U16();
  c = ByteCursor(bytes, 65);
  const int planes = c.U8();
  const std::size_t bytesPerLine = c.U16();
  if (!c.ok() || planes != 1) return std::nullopt;
  const int width = xMax - xMin + 1;
  const int height = yMax - yMin + 1;
  const std::optional<ImageSize> size = CheckedImageSize(width, height, bitsPerPixel, 4);
  if (!size) return std::nullopt;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
  if (bytesPerLine < rowBytes || bytesPerLine > size->stride + 4) return std::nullopt;

  Picture picture;
  picture.kind = kind;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = bitsPerPixel;
  picture.stride = static_cast<int>(size->stride);
  picture.bottomUp = true;
  BytesView data = bytes.subspan(kHeaderSize);
  if (bitsPerPixel == 8) {
    if (data.size() < kPaletteSize || data[data.size() - kPaletteSize] != 0x0C) {
      return std::nullopt;
    }
    BytesView rgb = data.last(kPaletteSize - 1);
    data = data.first(data.size() - kPaletteSize);
    picture.palette.reserve(256 * 4);
    for (std::size_t i = 0; i < 256; ++i) {
      picture.palette.insert(picture.palette.end(),
                             {rgb[3 * i + 2], rgb[3 * i + 1], rgb[3 * i], 0});
    }
  } else {
    picture.palette = {0, 0, 0, 0, 255, 255, 255, 0};
  }

  // A run of two bytes gives at most 63: data that cannot fill the image is
  // refused before anything is allocated.
  const std::size_t total = bytesPerLine * height;
  if (total / 63 > data.size()) return std::nullopt;
  const std::optional<Bytes> lines = ExpandRuns(data, total);
  if (!lines) return std::nullopt;
  picture.pixels.assign(size->total, 0);
  // Bits past the width in a 1-bit row's last byte are cleared.
  const std::uint8_t lastByteMask = bitsPerPixel == 1 && width % 8 != 0
                                        ? static_cast<std::uint8_t>(0xFF << (8 - width % 8))
                                        : 0xFF;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = lines->data() + y * bytesPerLine;
    std::uint8_t* out = picture.pixels.data() + (height - 1 - y) * size->stride;
    std::copy_n(in, rowBytes, out);
    out[rowBytes - 1] &= lastByteMask;
  }
  return picture;
}

}  // namespace tsx::picture_detail
