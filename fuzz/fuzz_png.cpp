// PNG files through libpng's simplified reader and our size limits.
//
// libpng refuses a chunk whose checksum does not match, and it is not built
// with coverage, so the fuzzer could not learn its way past the checksums:
// they are recomputed here, and the mutations reach the chunks' content.

#include <zlib.h>

#include <algorithm>

#include "fuzz/FuzzPicture.h"

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Each whole chunk (length, type, data, checksum) gets its right checksum.
void FixChunkChecksums(tsx::Bytes& png) {
  std::size_t pos = 8;
  while (png.size() - pos >= 12) {
    const std::uint32_t length = BigEndian32(&png[pos]);
    if (length > png.size() - pos - 12) return;
    const std::uint8_t* typeAndData = &png[pos + 4];
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
    std::uint8_t* stored = &png[pos + 8 + length];
    for (int i = 0; i < 4; ++i) stored[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    pos += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size < sizeof kSignature) return 0;
  tsx::Bytes bytes(data, data + size);
  std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin());
  FixChunkChecksums(bytes);
  tsx::fuzz::DecodeAndCheck(bytes, tsx::PictureKind::kPng);
  return 0;
}
