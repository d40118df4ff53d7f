/*
 * Writes 16-bit PCM into a RIFF WAVE file. MakeHeader builds the 44-byte header. Open writes that
 * header with a data size of 0, Write appends whole frames until the byte limit, and Close seeks
 * back and rewrites the header with the final data size.
 */
#include "speech/WavWriter.h"

#include <algorithm>
#include <array>
#include <bit>

namespace tsx {
namespace {

void PutLe(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The RIFF size is 36 + data. The byte rate is sample_rate * block_align, so 22050 Hz mono 16-bit
// gives a block of 2 and 44100 bytes a second.
std::array<std::uint8_t, WavWriter::kHeaderBytes> MakeHeader(const AudioFormat& format,
                                                             std::uint32_t data_bytes) {
  std::array<std::uint8_t, WavWriter::kHeaderBytes> h{};
  const std::uint32_t block_align = static_cast<std::uint32_t>(format.BytesPerFrame());
  std::copy_n("RIFF", 4, h.begin());
  PutLe(&h[4], 36 + data_bytes, 4);
  std::copy_n("WAVEfmt ", 8, h.begin() + 8);
  PutLe(&h[16], 16, 4);  // size of the PCM format block
  PutLe(&h[20], 1, 2);   // PCM
  PutLe(&h[22], static_cast<std::uint32_t>(format.channels), 2);
  PutLe(&h[24], static_cast<std::uint32_t>(format.sample_rate), 4);
  PutLe(&h[28], static_cast<std::uint32_t>(format.sample_rate) * block_align, 4);
  PutLe(&h[32], block_align, 2);
  PutLe(&h[34], static_cast<std::uint32_t>(format.bits_per_sample), 2);
  std::copy_n("data", 4, h.begin() + 36);
  PutLe(&h[40], data_bytes, 4);
  return h;
}

}  // namespace

bool WavWriter::Open(const std::string& native_path, const AudioFormat& format) {
  // Finishes any file still open before starting a new one.
  Close();
  if (format.bits_per_sample != 16 || format.channels < 1 || format.sample_rate < 1) return false;
  file_ = std::fopen(native_path.c_str(), "wb");
  if (file_ == nullptr) return false;
  format_ = format;
  data_bytes_ = 0;
  cut_ = failed_ = false;
  const auto header = MakeHeader(format_, 0);
  // A failed header write only sets failed_: Open still returns true, and every later Write
  // returns false.
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
  return true;
}

bool WavWriter::Write(std::span<const std::int16_t> samples) {
  if (file_ == nullptr || failed_ || cut_) return false;
  const std::uint64_t frame = static_cast<std::uint64_t>(format_.BytesPerFrame());
  // The room is rounded down to whole frames. With a limit of 100, 50 data bytes and 4-byte
  // frames, 6 bytes are left and 4 are used.
  const std::uint64_t room = byte_limit_ > kHeaderBytes + data_bytes_
                                 ? (byte_limit_ - kHeaderBytes - data_bytes_) / frame * frame
                                 : 0;
  // A trailing partial frame in `samples` is dropped.
  std::uint64_t bytes = samples.size() * sizeof(std::int16_t) / frame * frame;
  if (bytes > room) {
    bytes = room;
    cut_ = true;
  }
  // Samples are written little-endian, as the format requires.
  static_assert(std::endian::native == std::endian::little);
  if (bytes > 0 && std::fwrite(samples.data(), 1, bytes, file_) != bytes) {
    failed_ = true;
    return false;
  }
  data_bytes_ += bytes;
  return !cut_;
}

bool WavWriter::Close() {
  // Calling Close on a closed writer reports how the last file went.
  if (file_ == nullptr) return !failed_;
  // The cast to 32 bits holds while the byte limit stays within the default.
  const auto header = MakeHeader(format_, static_cast<std::uint32_t>(data_bytes_));
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace tsx
