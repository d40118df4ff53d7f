// PNG files through libpng's simplified reader and our size limits.

#include <algorithm>

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < sizeof kSignature) return 0;
  tsx::Bytes bytes(data, data + size);
  std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin());
  tsx::fuzz::DecodeAndCheck(bytes, tsx::PictureKind::kPng);
  return 0;
}
