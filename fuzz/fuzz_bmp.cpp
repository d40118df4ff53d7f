// BMP files: our own reader of bitmap headers, masks, palettes and RLE rows.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;  // nothing shorter is a picture
  tsx::Bytes bytes(data, data + size);
  bytes[0] = 'B';
  bytes[1] = 'M';
  tsx::fuzz::DecodeAndCheck(bytes, tsx::PictureKind::kBmp);
  return 0;
}
