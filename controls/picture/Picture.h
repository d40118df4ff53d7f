#pragma once
// A decoded picture, as every unit that shows one keeps it, and the decoder
// that turns untrusted bytes into it. No windowing library is involved: the
// drawing code wraps these pixel layouts in its own bitmaps.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/core/Text.h"

namespace tsx {

enum class PictureKind : int {
  kJpeg = 1,
  kBmp = 2,
  kIcon = 3,
  kCursor = 4,
  kGif = 5,
  kPcx8 = 6,  // 8 bits per pixel with a 256-colour palette
  kPcx1 = 7,  // 1 bit per pixel, black and white
  kPng = 8,
};

// One GIF image, already placed inside the logical screen by its position.
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;              // in hundredths of a second, as stored (0 when none)
  int transparentIndex = -1;  // colour index drawn as transparent; -1 none
  int disposal = 0;           // 0 none, 1 keep, 2 restore background, 3 restore previous
  // width x height BGRA pixels, top-down, no row padding; transparent pixels
  // (and pixels the data never reached) have alpha 0, all others 255.
  Bytes bgra;
};

// Pixel layouts by kind:
//   JPEG, BMP: 24-bit BGR rows, bottom-up, rows padded to 4 bytes.
//   PNG, icon, cursor: 32-bit BGRA rows, top-down, straight alpha (icons and
//     cursors hold their first image, its AND mask turned into alpha).
//   PCX: a device-independent bitmap: 8-bit or 1-bit (most significant bit
//     first) rows, bottom-up, padded to 4 bytes, with `palette`.
//   GIF: `frames`; `pixels` stays empty and width and height are the logical screen.
struct Picture {
  PictureKind kind = PictureKind::kBmp;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // of `pixels`: 24, 32, 8 or 1; 0 for GIF
  int stride = 0;        // bytes per row of `pixels`
  bool bottomUp = false;
  Bytes pixels;
  Bytes palette;     // PCX only: 4 bytes per entry, blue, green, red, 0
  int hotspotX = 0;  // cursors only
  int hotspotY = 0;
  std::vector<GifFrame> frames;

  // Bytes of pixel data held.
  std::size_t DataSize() const;
};

// The kind named by the first 8 bytes, or none (also for fewer than 6 bytes).
std::optional<PictureKind> DetectPictureKind(BytesView bytes);

// Detects the kind and decodes. Any bytes that are not a sound picture of the
// detected kind, are truncated or declare sizes beyond the limits below give
// none; nothing is reported.
std::optional<Picture> DecodePicture(BytesView bytes);

// Limits on what a picture may declare, checked before anything is allocated.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;

}  // namespace tsx
