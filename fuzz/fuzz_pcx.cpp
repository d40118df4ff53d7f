// PCX files, 8-bit with a palette or 1-bit: our own run-length reader.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  tsx::Bytes bytes(data, data + size);
  // The input's bits-per-pixel byte picks the kind; the version is kept
  // where the kind allows it.
  const bool oneBit = bytes[3] == 1;
  bytes[0] = 0x0A;
  bytes[1] = oneBit ? 3 : bytes[1] % 6;
  bytes[2] = 1;
  bytes[3] = oneBit ? 1 : 8;
  tsx::fuzz::DecodeAndCheck(bytes, oneBit ? tsx::PictureKind::kPcx1 : tsx::PictureKind::kPcx8);
  return 0;
}
