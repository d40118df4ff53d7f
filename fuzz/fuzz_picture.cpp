// Raw bytes: format detection on the first bytes, then whichever decoder it picks.

#include "fuzz/FuzzPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tsx::fuzz::DecodeAndCheck(tsx::BytesView(data, size), std::nullopt);
  return 0;
}
