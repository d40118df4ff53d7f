#pragma once
// The device-independent bitmap inside BMP files and icon and cursor entries:
// its header, optional colour masks and palette, and its pixel rows, plain or
// run-length encoded.

#include <cstddef>
#include <optional>

#include "controls/picture/Picture.h"

namespace tsx::picture_detail {

struct DibImage {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  Bytes bgra;                // top-down, 4 bytes per pixel, no row padding
  bool alphaStored = false;  // the pixels carry alpha of their own (some nonzero)
  std::size_t pixelEnd = 0;  // offset in `file` just past the pixel rows
};

// Reads the bitmap whose header starts at `headerStart` in `file`. Pixel rows
// start at `pixelStart` when given (a BMP file header says where), otherwise
// right after the palette. An icon's bitmap header counts its AND mask in the
// height, which `halfHeight` takes back out.
std::optional<DibImage> ReadDib(BytesView file, std::size_t headerStart,
                                std::optional<std::size_t> pixelStart, bool halfHeight);

}  // namespace tsx::picture_detail
