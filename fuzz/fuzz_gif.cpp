// GIF files: our own reader of blocks, colour tables, LZW codes and frames.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  tsx::Bytes bytes(data, data + size);
  // "GIF87a" or "GIF89a": the input's version byte picks one.
  bytes[0] = 'G';
  bytes[1] = 'I';
  bytes[2] = 'F';
  bytes[3] = '8';
  bytes[4] = bytes[4] == '7' ? '7' : '9';
  bytes[5] = 'a';
  tsx::fuzz::DecodeAndCheck(bytes, tsx::PictureKind::kGif);
  return 0;
}
