#pragma once
// Little-endian reading of untrusted bytes. A read past the end yields zeros
// and makes the cursor fail for good, so a parser reads a whole header and
// checks ok() once.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "controls/picture/Picture.h"

namespace tsx::picture_detail {

class ByteCursor {
 public:
  explicit ByteCursor(BytesView bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {
    if (pos > bytes.size()) failed_ = true;
  }

  bool ok() const { return !failed_; }
  std::size_t pos() const { return pos_; }
  std::size_t remaining() const { return failed_ ? 0 : bytes_.size() - pos_; }
  bool AtEnd() const { return remaining() == 0; }

  std::uint8_t U8() {
    if (!Has(1)) return 0;
    return bytes_[pos_++];
  }
  std::uint16_t U16() {
    if (!Has(2)) return 0;
    std::uint16_t v = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    if (!Has(4)) return 0;
    std::uint32_t v = bytes_[pos_] | (bytes_[pos_ + 1] << 8) | (bytes_[pos_ + 2] << 16) |
                      (std::uint32_t{bytes_[pos_ + 3]} << 24);
    pos_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next n bytes; empty (and failed) when fewer remain.
  BytesView Take(std::size_t n) {
    if (!Has(n)) return {};
    BytesView part = bytes_.subspan(pos_, n);
    pos_ += n;
    return part;
  }
  void Skip(std::size_t n) { Take(n); }

 private:
  bool Has(std::size_t n) {
    if (failed_ || bytes_.size() - pos_ < n) {
      failed_ = true;
      return false;
    }
    return true;
  }

  BytesView bytes_;
  std::size_t pos_;
  bool failed_ = false;
};

// Row size and total size of a width x height image, rows of width x
// bitsPerPixel bits padded to `rowAlign` bytes; none when a side is outside
// 1..kMaxPictureSide or the total passes kMaxPictureBytes.
struct ImageSize {
  std::size_t stride;
  std::size_t total;
};
inline std::optional<ImageSize> CheckedImageSize(std::int64_t width, std::int64_t height,
                                                 int bitsPerPixel, int rowAlign) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return std::nullopt;
  }
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
  const std::uint64_t stride = (rowBytes + rowAlign - 1) / rowAlign * rowAlign;
  const std::uint64_t total = stride * static_cast<std::uint64_t>(height);
  if (total > kMaxPictureBytes) return std::nullopt;
  return ImageSize{static_cast<std::size_t>(stride), static_cast<std::size_t>(total)};
}

}  // namespace tsx::picture_detail
