#pragma once
// A tiny GIF writer for tests: a four-colour global table and frames of
// colour indexes with their delay, disposal and transparent index.

#include <cstdint>
#include <vector>

#include "runtime/core/Text.h"

namespace tsx::testing {

struct GifFrameSpec {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> indexes;  // width x height, rows from the top
  int delay = 0;                      // hundredths of a second
  int disposal = 0;
  int transparent = -1;
};

// `colours` are 0xRRGGBB, at most four.
inline Bytes WriteGif(int width, int height, const std::vector<std::uint32_t>& colours,
                      const std::vector<GifFrameSpec>& frames) {
  Bytes out;
  const auto u8 = [&](unsigned v) { out.push_back(static_cast<std::uint8_t>(v)); };
  const auto u16 = [&](unsigned v) {
    u8(v & 0xFF);
    u8(v >> 8);
  };
  for (char c : std::string_view("GIF89a")) u8(c);
  u16(width);
  u16(height);
  u8(0x81);  // a global table of four colours
  u8(0);
  u8(0);
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    u8(c >> 16);
    u8(c >> 8);
    u8(c);
  }
  for (const GifFrameSpec& f : frames) {
    u8(0x21);
    u8(0xF9);
    u8(4);
    u8((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
    u16(f.delay);
    u8(f.transparent >= 0 ? f.transparent : 0);
    u8(0);
    u8(0x2C);
    u16(f.left);
    u16(f.top);
    u16(f.width);
    u16(f.height);
    u8(0);
    // LZW with a clear code before every pair of indexes keeps every code at
    // three bits.
    constexpr int kMinimumCodeSize = 2, kClear = 4, kEnd = 5;
    Bytes data;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto code = [&](int value) {
      buffer |= static_cast<std::uint32_t>(value) << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(buffer & 0xFF);
        buffer >>= 8;
        bits -= 8;
      }
    };
    for (std::size_t i = 0; i < f.indexes.size(); ++i) {
      if (i % 2 == 0) code(kClear);
      code(f.indexes[i]);
    }
    code(kEnd);
    if (bits > 0) data.push_back(buffer & 0xFF);
    u8(kMinimumCodeSize);
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      u8(n);
      out.insert(out.end(), data.begin() + at, data.begin() + at + n);
    }
    u8(0);
  }
  u8(0x3B);
  return out;
}

}  // namespace tsx::testing
