// Icon and cursor files: the directory, bitmap entries with their AND mask,
// and PNG entries.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  tsx::Bytes bytes(data, data + size);
  // The input's type word picks icon or cursor; the image count stays nonzero.
  const bool cursor = bytes[2] == 2 && bytes[3] == 0;
  bytes[0] = bytes[1] = 0;
  bytes[2] = cursor ? 2 : 1;
  bytes[3] = 0;
  if (bytes[4] == 0 && bytes[5] == 0) bytes[4] = 1;
  tsx::fuzz::DecodeAndCheck(bytes, cursor ? tsx::PictureKind::kCursor : tsx::PictureKind::kIcon);
  return 0;
}
