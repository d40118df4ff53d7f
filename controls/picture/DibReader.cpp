/*
 * Decodes a device-independent bitmap into top-down 32-bit BGRA pixels. ReadHeader turns the core
 * or info header, plus any mask words, into a DibHeader. ValidCombination then rejects depth and
 * compression pairs the reader cannot handle. ReadDib reads the palette, then either expands
 * run-length data through DecodeRle onto a canvas prefilled with palette entry 0, or converts
 * plain rows pixel by pixel. Stored rows are flipped through `target` unless the height is
 * negative. `pixelEnd` tells a caller where the bytes after the rows begin.
 */
#include "controls/picture/DibReader.h"

#include <algorithm>
#include <array>
#include <bit>

#include "controls/picture/ByteCursor.h"

namespace tsx::picture_detail {

namespace {

// Compression codes as stored in the header; any other value fails ValidCombination.
enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// One colour mask of a 16- or 32-bit bitmap, scaled to 8 bits.
class ChannelMask {
 public:
  ChannelMask() = default;
  // The mask is shifted down to its lowest set bit; for example, 0x03E0 gives shift 5 and max
  // 0x1F.
  explicit ChannelMask(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    max_ = mask >> shift_;
  }
  bool empty() const { return mask_ == 0; }
  std::uint8_t Extract(std::uint32_t pixel) const {
    if (mask_ == 0) return 0;
    const std::uint64_t value = (pixel & mask_) >> shift_;
    // Scales the field to 0..255 with rounding: a 5-bit value of 16 gives (4080 + 15) / 31 = 132,
    // and 31 gives 255.
    return static_cast<std::uint8_t>((value * 255 + max_ / 2) / max_);
  }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  // Stays 1 for an empty mask.
  std::uint64_t max_ = 1;
};

struct DibHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows stored top-down
  int bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::size_t paletteEntrySize = 4;
  std::array<ChannelMask, 4> masks;  // red, green, blue, alpha
  std::size_t end = 0;               // just past the header and any separate masks
};

// `start` is the offset of the header-size word. The 12-byte core header has unsigned 16-bit
// sides, no compression and 3-byte palette entries.
std::optional<DibHeader> ReadHeader(BytesView file, std::size_t start) {
  ByteCursor c(file, start);
  const std::uint32_t headerSize = c.U32();
  DibHeader h;
  if (headerSize == 12) {  // the old OS/2 core header
    h.width = c.U16();
    h.height = c.U16();
    c.U16();  // planes
    h.bitsPerPixel = c.U16();
    h.paletteEntrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 1024) {
    h.width = c.I32();
    h.height = c.I32();
    c.U16();  // planes
    h.bitsPerPixel = c.U16();
    h.compression = c.U32();
    c.Skip(12);  // image size, resolution
    h.colorsUsed = c.U32();
    c.Skip(4);  // important colours
    int maskCount = 0;
    // Headers of 52 to 55 bytes hold red, green and blue masks, and 56 bytes or more add alpha. A
    // 40-byte header has masks only after it, and only for the bitfield compressions.
    if (headerSize >= 52)
      maskCount = headerSize >= 56 ? 4 : 3;
    else if (h.compression == kBitFields)
      maskCount = 3;
    else if (h.compression == kAlphaBitFields)
      maskCount = 4;
    if (!c.ok()) return std::nullopt;
    // Masks are read right after the first 40 bytes, whether they lie inside a longer header or
    // follow a 40-byte one.
    for (int i = 0; i < maskCount; ++i) h.masks[i] = ChannelMask(c.U32());
    if (!c.ok()) return std::nullopt;
    // A longer header is skipped to its declared end, so its masks and any later fields are not
    // taken as palette. If that end lies past the file, the new cursor fails and the check below
    // rejects the header.
    if (headerSize > 40) c = ByteCursor(file, start + headerSize);
  } else {
    return std::nullopt;
  }
  if (!c.ok()) return std::nullopt;
  h.end = c.pos();
  if (h.end > file.size()) return std::nullopt;
  return h;
}

bool ValidCombination(const DibHeader& h) {
  switch (h.compression) {
    case kRgb:
      return h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 ||
             h.bitsPerPixel == 16 || h.bitsPerPixel == 24 || h.bitsPerPixel == 32;
    case kRle8:
      return h.bitsPerPixel == 8;
    case kRle4:
      return h.bitsPerPixel == 4;
    case kBitFields:
    case kAlphaBitFields:
      return h.bitsPerPixel == 16 || h.bitsPerPixel == 32;
    default:
      return false;  // embedded JPEG or PNG, or unknown
  }
}

// Expands run-length encoded rows, handing each pixel the data sets to
// put(x, storedRow, index), which refuses an index past the palette. Every
// run must stay inside its row and the image.
template <typename Put>
bool DecodeRle(BytesView data, int width, int height, bool fourBit, Put put) {
  ByteCursor c(data);
  std::int64_t x = 0;
  std::int64_t y = 0;
  const auto next = [&](std::uint8_t index) {
    if (x >= width || y >= height) return false;
    return put(static_cast<int>(x++), static_cast<int>(y), index);
  };
  for (;;) {
    // The data may run out without an end-of-bitmap code; that only counts as success when every
    // row was ended.
    if (c.remaining() < 2) return y >= height;
    const std::uint8_t count = c.U8();
    const std::uint8_t value = c.U8();
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        // In 4-bit runs the two nibbles alternate, high first: count 3 with value 0x12 gives 1, 2,
        // 1.
        const std::uint8_t index = fourBit ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
        if (!next(index)) return false;
      }
      continue;
    }
    switch (value) {
      case 0:  // end of row
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return true;
      case 2: {  // move right and down
        x += c.U8();
        y += c.U8();
        // A move may land exactly on the width or height; any pixel after that is then refused by
        // `next`.
        if (!c.ok() || x > width || y > height) return false;
        break;
      }
      default: {  // `value` indices stored as they are, padded to 2 bytes
        // A 4-bit absolute run of 5 indices takes 3 bytes, padded to 4; an 8-bit run of 3 takes 3,
        // padded to 4.
        const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
        BytesView run = c.Take(bytes + bytes % 2);
        if (!c.ok()) return false;
        for (int i = 0; i < value; ++i) {
          const std::uint8_t index =
              fourBit ? (i % 2 == 0 ? run[i / 2] >> 4 : run[i / 2] & 0x0F) : run[i];
          if (!next(index)) return false;
        }
      }
    }
  }
}

// Fills `pixels` (4 bytes each) with one colour, doubling the copied part.
void FillPixels(Bytes& pixels, const std::array<std::uint8_t, 4>& colour) {
  // For 12 pixels (48 bytes), the copies fill bytes 4..8, 8..16, 16..32, then 32..48.
  if (pixels.empty()) return;
  std::copy(colour.begin(), colour.end(), pixels.begin());
  for (std::size_t done = 4; done < pixels.size(); done *= 2) {
    std::copy_n(pixels.begin(), std::min(done, pixels.size() - done), pixels.begin() + done);
  }
}

}  // namespace

std::optional<DibImage> ReadDib(BytesView file, std::size_t headerStart,
                                std::optional<std::size_t> pixelStart, bool halfHeight) {
  std::optional<DibHeader> header = ReadHeader(file, headerStart);
  if (!header || !ValidCombination(*header)) return std::nullopt;
  DibHeader& h = *header;
  if (halfHeight) {
    // An icon's height counts its AND mask, so 64 stored rows become 32 image rows; top-down
    // heights are refused here.
    if (h.height < 0) return std::nullopt;
    h.height /= 2;
  }
  const bool topDown = h.height < 0;
  const std::int64_t height = topDown ? -h.height : h.height;
  // Checks the BGRA output size, which also keeps both sides within int range for the casts below.
  if (!CheckedImageSize(h.width, height, 32, 1)) return std::nullopt;
  const int width = static_cast<int>(h.width);
  const int rows = static_cast<int>(height);

  // Palette, as blue, green, red, alpha.
  std::vector<std::array<std::uint8_t, 4>> palette;
  if (h.bitsPerPixel <= 8) {
    // A colorsUsed of 0, or more than the depth allows, means the full palette: 16 entries at 4
    // bits.
    const std::uint32_t full = 1u << h.bitsPerPixel;
    const std::uint32_t count = h.colorsUsed == 0 || h.colorsUsed > full ? full : h.colorsUsed;
    ByteCursor c(file, h.end);
    for (std::uint32_t i = 0; i < count; ++i) {
      BytesView entry = c.Take(h.paletteEntrySize);
      if (!c.ok()) return std::nullopt;
      // Core entries are 3 bytes and info entries 4; the fourth byte is ignored and each colour is
      // opaque.
      palette.push_back({entry[0], entry[1], entry[2], 255});
    }
    // Moves past the palette so the default pixel start follows it.
    h.end = c.pos();
  }
  const std::size_t start = pixelStart.value_or(h.end);
  if (start > file.size()) return std::nullopt;
  BytesView data = file.subspan(start);

  DibImage image;
  image.width = width;
  image.height = rows;
  image.bitsPerPixel = h.bitsPerPixel;
  const auto target = [&](int storedRow) {
    // Bottom-up data puts stored row 0 in the last output row.
    const int row = topDown ? storedRow : rows - 1 - storedRow;
    return image.bgra.data() + static_cast<std::size_t>(row) * width * 4;
  };
  const auto putIndex = [&](std::uint8_t* out, unsigned index) {
    // One index past the palette fails the whole decode.
    if (index >= palette.size()) return false;
    std::copy(palette[index].begin(), palette[index].end(), out);
    return true;
  };

  if (h.compression == kRle8 || h.compression == kRle4) {
    // Pixels the data skips (moves, rows or a bitmap ended early) keep colour 0.
    // Colours go straight into place: a short file may declare a large image.
    image.bgra.resize(static_cast<std::size_t>(width) * rows * 4);
    // RLE implies 4 or 8 bits, and the palette then holds at least one entry, so front() exists.
    FillPixels(image.bgra, palette.front());
    const auto put = [&](int x, int storedRow, std::uint8_t index) {
      return putIndex(target(storedRow) + 4 * x, index);
    };
    if (!DecodeRle(data, width, rows, h.compression == kRle4, put)) return std::nullopt;
    // The encoded length is not tracked, so the rows are taken to run to the end of the file.
    image.pixelEnd = file.size();
    return image;
  }

  // This cannot fail: with at most 32 bits per pixel and 4-byte rows, the total never exceeds the
  // 32-bit, unpadded size checked above. A width of 10 at 24 bits gives 30 bytes, so a stride of
  // 32.
  const std::size_t stride = CheckedImageSize(width, rows, h.bitsPerPixel, 4)->stride;
  // Dividing avoids overflow in stride * rows; the stride is at least 4.
  if (data.size() / stride < static_cast<std::size_t>(rows)) return std::nullopt;
  image.bgra.resize(static_cast<std::size_t>(width) * rows * 4);
  std::array<ChannelMask, 4> masks = h.masks;
  // Masks in a newer header mean nothing unless the compression names them.
  const bool masked = h.compression == kBitFields || h.compression == kAlphaBitFields;
  if (h.bitsPerPixel == 16 && !masked) {
    // Plain 16-bit pixels are 5-5-5.
    masks = {ChannelMask(0x7C00), ChannelMask(0x03E0), ChannelMask(0x001F), ChannelMask()};
  }
  // Plain 32-bit pixels are copied as they are, already in BGRA order.
  const bool useMasks = h.bitsPerPixel == 16 || (h.bitsPerPixel == 32 && masked);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* in = data.data() + static_cast<std::size_t>(y) * stride;
    std::uint8_t* out = target(y);
    for (int x = 0; x < width; ++x, out += 4) {
      switch (h.bitsPerPixel) {
        case 1:
          // The leftmost pixel is the most significant bit.
          if (!putIndex(out, (in[x / 8] >> (7 - x % 8)) & 1)) return std::nullopt;
          break;
        case 4:
          if (!putIndex(out, (in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F)) return std::nullopt;
          break;
        case 8:
          if (!putIndex(out, in[x])) return std::nullopt;
          break;
        case 24:
          out[0] = in[3 * x];
          out[1] = in[3 * x + 1];
          out[2] = in[3 * x + 2];
          out[3] = 255;
          break;
        default: {  // 16 or 32 bits
          if (!useMasks) {
            std::copy_n(in + 4 * x, 4, out);
            // One nonzero alpha byte marks the image as carrying its own alpha.
            if (out[3] != 0) image.alphaStored = true;
            break;
          }
          const std::uint32_t pixel =
              h.bitsPerPixel == 16
                  ? std::uint32_t(in[2 * x] | (in[2 * x + 1] << 8))
                  : std::uint32_t(in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16) |
                                  (std::uint32_t{in[4 * x + 3]} << 24));
          out[0] = masks[2].Extract(pixel);
          out[1] = masks[1].Extract(pixel);
          out[2] = masks[0].Extract(pixel);
          // Without an alpha mask every pixel is opaque.
          out[3] = masks[3].empty() ? 255 : masks[3].Extract(pixel);
          if (!masks[3].empty() && out[3] != 0) image.alphaStored = true;
        }
      }
    }
  }
  // The offset just past the rows, where an icon's AND mask begins.
  image.pixelEnd = start + stride * rows;
  return image;
}

}  // namespace tsx::picture_detail
