#pragma once
// What every picture fuzz target does with one input: force the bytes to the
// kind under test (so that mutations spend themselves on the decoder, not on
// the signature), decode them through DecodePicture, and check that whatever
// came out is consistent. A broken promise aborts, which libFuzzer reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "controls/picture/Picture.h"

namespace tsx::fuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// A decoded picture keeps the promises of Picture.h.
inline void CheckPicture(const Picture& picture, PictureKind kind) {
  Require(picture.kind == kind);
  Require(picture.width >= 1 && picture.width <= kMaxPictureSide);
  Require(picture.height >= 1 && picture.height <= kMaxPictureSide);
  Require(picture.DataSize() <= kMaxPictureBytes);
  if (kind == PictureKind::kGif) {
    Require(picture.pixels.empty() && !picture.frames.empty());
    for (const GifFrame& frame : picture.frames) {
      Require(frame.width >= 1 && frame.height >= 1);
      Require(frame.left + frame.width <= picture.width);
      Require(frame.top + frame.height <= picture.height);
      Require(frame.bgra.size() == std::size_t(frame.width) * frame.height * 4);
    }
    return;
  }
  const std::size_t rowBytes = (std::size_t(picture.width) * picture.bitsPerPixel + 7) / 8;
  Require(std::size_t(picture.stride) >= rowBytes);
  Require(picture.pixels.size() == std::size_t(picture.stride) * picture.height);
  const bool pcx = kind == PictureKind::kPcx8 || kind == PictureKind::kPcx1;
  Require(picture.palette.size() == (pcx ? (kind == PictureKind::kPcx8 ? 1024u : 8u) : 0u));
}

// Decodes `bytes` (already forced to a kind, or raw when `expected` is none)
// and checks the detection and the result.
inline void DecodeAndCheck(BytesView bytes, std::optional<PictureKind> expected) {
  const std::optional<PictureKind> kind = DetectPictureKind(bytes);
  if (expected) Require(kind == expected);
  const std::optional<Picture> picture = DecodePicture(bytes);
  if (!kind) {
    Require(!picture);
    return;
  }
  if (picture) CheckPicture(*picture, *kind);
}

}  // namespace tsx::fuzz
