#pragma once
// Writes 16-bit PCM into a RIFF WAVE file. The header is written first with
// placeholder sizes and completed on Close, so a file cut short still has a
// valid header. A file stops growing below its byte limit (2 GiB by default,
// what 32-bit readers of the format accept) at a whole frame.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace tsx {

class WavWriter {
 public:
  static constexpr std::uint64_t kDefaultByteLimit = 0x7FFFFFFFu;
  static constexpr std::size_t kHeaderBytes = 44;

  explicit WavWriter(std::uint64_t byte_limit = kDefaultByteLimit) : byte_limit_(byte_limit) {}
  ~WavWriter() { Close(); }
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates (replaces) the file and writes its header; false when it cannot
  // be created. Only 16-bit formats are written.
  bool Open(const std::string& native_path, const AudioFormat& format);
  // Appends samples; false once the limit was reached or writing failed
  // (what did not fit is dropped).
  bool Write(std::span<const std::int16_t> samples);
  // Completes the header and closes the file; false when that failed.
  bool Close();

  bool cut() const { return cut_; }
  bool failed() const { return failed_; }
  std::uint64_t data_bytes() const { return data_bytes_; }

 private:
  std::uint64_t byte_limit_;
  std::FILE* file_ = nullptr;
  AudioFormat format_;
  std::uint64_t data_bytes_ = 0;
  bool cut_ = false;
  bool failed_ = false;
};

}  // namespace tsx
