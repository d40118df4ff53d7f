// JPEG files through libjpeg and our error, truncation and scan-count guards.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  tsx::Bytes bytes(data, data + size);
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  tsx::fuzz::DecodeAndCheck(bytes, tsx::PictureKind::kJpeg);
  return 0;
}
