#pragma once
// Small writers for hand-made picture files, and readers that turn a decoded
// picture back into colours the tests can compare.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "controls/picture/Picture.h"

namespace tsx::test {

struct ByteWriter {
  Bytes bytes;
  ByteWriter& U8(unsigned v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  ByteWriter& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  ByteWriter& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  ByteWriter& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  ByteWriter& Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  ByteWriter& Raw(std::initializer_list<std::uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
};

// Colours as 0xRRGGBB (24-bit pictures) or 0xAARRGGBB (32-bit ones), rows from
// the top, whatever the stored row order.
inline std::vector<std::uint32_t> Colours(const Picture& picture) {
  std::vector<std::uint32_t> colours;
  for (int y = 0; y < picture.height; ++y) {
    const int row = picture.bottomUp ? picture.height - 1 - y : y;
    const std::uint8_t* p = picture.pixels.data() + static_cast<std::size_t>(row) * picture.stride;
    for (int x = 0; x < picture.width; ++x) {
      if (picture.bitsPerPixel == 24) {
        colours.push_back(p[3 * x] | (p[3 * x + 1] << 8) | (p[3 * x + 2] << 16));
      } else {
        colours.push_back(p[4 * x] | (p[4 * x + 1] << 8) | (p[4 * x + 2] << 16) |
                          (std::uint32_t{p[4 * x + 3]} << 24));
      }
    }
  }
  return colours;
}

// The same for one GIF frame (0xAARRGGBB).
inline std::vector<std::uint32_t> Colours(const GifFrame& frame) {
  std::vector<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < frame.bgra.size(); i += 4) {
    const std::uint8_t* p = frame.bgra.data() + i;
    colours.push_back(p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24));
  }
  return colours;
}

// A BMP file: a 40-byte header (or `headerSize` bytes, zero-filled past 40),
// then the masks, the palette (4 bytes an entry) and the pixel rows as given.
inline Bytes MakeBmp(int width, int height, int bitsPerPixel, std::uint32_t compression,
                     const Bytes& palette, const Bytes& pixels,
                     const std::vector<std::uint32_t>& masks = {}) {
  const std::uint32_t offset = 14 + 40 + 4 * masks.size() + palette.size();
  ByteWriter w;
  w.Raw("BM").U32(offset + pixels.size()).U32(0).U32(offset);
  w.U32(40).U32(width).U32(height).U16(1).U16(bitsPerPixel).U32(compression);
  w.U32(pixels.size()).U32(2835).U32(2835).U32(palette.size() / 4).U32(0);
  for (std::uint32_t mask : masks) w.U32(mask);
  w.Raw(palette).Raw(pixels);
  return w.bytes;
}

}  // namespace tsx::test
