/*
 * Names a picture's format from its leading bytes and sends the whole buffer to that format's
 * decoder. DetectPictureKind tests the signatures in a fixed order and returns the first that
 * matches. DecodePicture calls it first, so bytes it cannot name reach no decoder.
 */
#include "controls/picture/Picture.h"

#include "controls/picture/PictureDecoders.h"

namespace tsx {

std::size_t Picture::DataSize() const {
  std::size_t size = pixels.size();
  // A GIF keeps its pixels in frames and leaves pixels empty, so both are summed; the palette is
  // not counted.
  for (const GifFrame& frame : frames) size += frame.bgra.size();
  return size;
}

std::optional<PictureKind> DetectPictureKind(BytesView bytes) {
  if (bytes.size() < 6) return std::nullopt;
  const auto at = [&](std::size_t i) { return bytes[i]; };
  // Little-endian 16-bit word; the widest read is u16(4), bytes 4 and 5, which is why six bytes
  // are enough.
  const auto u16 = [&](std::size_t i) { return at(i) | (at(i + 1) << 8); };
  if (at(0) == 'B' && at(1) == 'M') return PictureKind::kBmp;
  if (at(0) == 0xFF && at(1) == 0xD8) return PictureKind::kJpeg;
  if (at(0) == 0x89 && at(1) == 'P' && at(2) == 'N' && at(3) == 'G') return PictureKind::kPng;
  if (u16(0) == 0 && u16(2) == 1 && u16(4) != 0) return PictureKind::kIcon;
  if (u16(0) == 0 && u16(2) == 2 && u16(4) != 0) return PictureKind::kCursor;
  const TextView signature = AsText(bytes.first(6));
  if (signature == "GIF87a" || signature == "GIF89a") return PictureKind::kGif;
  // 8-bit PCX accepts any version up to 5 but 1-bit only version 3; byte 3, the bits per pixel,
  // keeps the two tests apart.
  if (at(0) == 0x0A && at(1) <= 5 && at(2) == 1 && at(3) == 8) return PictureKind::kPcx8;
  if (at(0) == 0x0A && at(1) == 3 && at(2) == 1 && at(3) == 1) return PictureKind::kPcx1;
  return std::nullopt;
}

std::optional<Picture> DecodePicture(BytesView bytes) {
  using namespace picture_detail;
  const std::optional<PictureKind> kind = DetectPictureKind(bytes);
  if (!kind) return std::nullopt;
  switch (*kind) {
    case PictureKind::kJpeg:
      return DecodeJpeg(bytes);
    case PictureKind::kBmp:
      return DecodeBmp(bytes);
    case PictureKind::kIcon:
    case PictureKind::kCursor:
      return DecodeIconOrCursor(bytes, *kind);
    case PictureKind::kGif:
      return DecodeGif(bytes);
    case PictureKind::kPcx8:
    case PictureKind::kPcx1:
      return DecodePcx(bytes, *kind);
    case PictureKind::kPng:
      return DecodePng(bytes);
  }
  return std::nullopt;
}

}  // namespace tsx
