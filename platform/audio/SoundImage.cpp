/*
 * Recognises WAV and standard MIDI images and reads their headers with little- and big-endian byte
 * readers. KindOfSound looks only at the leading tags. ParseWav walks the RIFF chunks to find the
 * format chunk and the sample data, which it returns as a view into the image. IsPlayablePcm and
 * IsPlayableMidi then decide whether a recognised image can be played.
 */
#include "platform/audio/SoundImage.h"

#include <algorithm>
#include <cstring>

namespace tsx {
namespace {

// Tag 1 is plain PCM and 0xFFFE is the extensible wave format. The minimum of 36 bytes is the
// 12-byte RIFF header plus an 8-byte chunk header plus a 16-byte PCM format body.
constexpr int kPcm = 1, kExtensible = 0xFFFE;
constexpr std::size_t kMinWavSize = 36;
constexpr std::size_t kPcmFormatSize = 16, kExtensibleFormatSize = 40;

// The size test comes before memcmp, so an image too short for the tag is simply no match. The
// array has 5 chars only for the literal's terminating zero, and 4 bytes are compared.
bool HasTag(BytesView bytes, std::size_t at, const char (&tag)[5]) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

std::uint32_t Le16(BytesView b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t Le32(BytesView b, std::size_t at) {
  return Le16(b, at) | (Le16(b, at + 2) << 16);
}
std::uint32_t Be16(BytesView b, std::size_t at) {
  return (b[at] << 8) | b[at + 1];
}
std::uint32_t Be32(BytesView b, std::size_t at) {
  return (Be16(b, at) << 16) | Be16(b, at + 2);
}

// Reads the channels at offset 2, the rate at 4 and the bits per sample at 14. A rate above
// INT_MAX, such as 0xFFFFFFFF, is capped to 2147483647 instead of turning negative.
std::optional<WavImage> ReadFormat(BytesView chunk) {
  if (chunk.size() < kPcmFormatSize) return std::nullopt;
  WavImage wav;
  wav.format_tag = static_cast<int>(Le16(chunk, 0));
  if (wav.format_tag == kExtensible && chunk.size() >= kExtensibleFormatSize) {
    wav.format_tag = static_cast<int>(Le16(chunk, 24));  // the sub-format GUID starts with it
  }
  wav.format.channels = static_cast<int>(Le16(chunk, 2));
  wav.format.sample_rate = static_cast<int>(std::min<std::uint32_t>(Le32(chunk, 4), 0x7FFFFFFF));
  wav.format.bits_per_sample = static_cast<int>(Le16(chunk, 14));
  return wav;
}

}  // namespace

SoundKind KindOfSound(BytesView image) {
  if (image.size() > 11 && HasTag(image, 0, "RIFF") && HasTag(image, 8, "WAVE")) {
    return SoundKind::kWav;
  }
  if (image.size() > 4 && HasTag(image, 0, "MThd")) return SoundKind::kMidi;
  return SoundKind::kNone;
}

std::optional<WavImage> ParseWav(BytesView image) {
  if (KindOfSound(image) != SoundKind::kWav || image.size() < kMinWavSize) return std::nullopt;
  // The RIFF length counts from offset 8; the walk never leaves the image.
  const std::size_t end = std::min<std::uint64_t>(8ull + Le32(image, 4), image.size());
  std::optional<WavImage> format;
  std::optional<BytesView> data;
  std::size_t at = 12;
  // A chunk header needs 8 bytes. The walk stops as soon as both chunks are found, so later chunks
  // are never read.
  while (at + 8 <= end && !(format && data)) {
    const std::uint64_t length = Le32(image, at + 4);
    const std::size_t body = at + 8;
    // body is never past the image size here, so the subtraction cannot wrap. A data chunk that
    // claims 1000 bytes with 600 left keeps those 600.
    const std::size_t available = std::min<std::uint64_t>(length, image.size() - body);
    if (HasTag(image, at, "fmt ")) {
      if (available < length) return std::nullopt;  // a format chunk cut short
      format = ReadFormat(image.subspan(body, available));
      if (!format) return std::nullopt;
    } else if (HasTag(image, at, "data")) {
      data = image.subspan(body, available);
    }
    // Chunks are padded to an even length.
    const std::uint64_t next = body + length + (length & 1);
    if (next > end) break;
    at = static_cast<std::size_t>(next);
  }
  if (!format || !data) return std::nullopt;
  format->data = *data;
  return format;
}

bool IsPlayablePcm(const WavImage& wav) {
  const AudioFormat& f = wav.format;
  return wav.format_tag == kPcm && (f.bits_per_sample == 8 || f.bits_per_sample == 16) &&
         (f.channels == 1 || f.channels == 2) && f.sample_rate > 0 &&
         wav.data.size() >= static_cast<std::size_t>(f.BytesPerFrame());
}

// The header length must be exactly 6. Each track chunk is checked for its tag and for a length
// that fits in what is left of the image. The length test is written as a subtraction, so it
// cannot overflow. Bytes after the last track are allowed.
bool IsPlayableMidi(BytesView image) {
  constexpr std::size_t kHeaderSize = 14;
  if (KindOfSound(image) != SoundKind::kMidi || image.size() < kHeaderSize) return false;
  if (Be32(image, 4) != 6) return false;
  const std::uint32_t format = Be16(image, 8), tracks = Be16(image, 10), division = Be16(image, 12);
  if (format > 1 || tracks == 0 || (format == 0 && tracks != 1)) return false;
  if (division == 0 || (division & 0x8000) != 0) return false;  // SMPTE time is not played
  std::size_t at = kHeaderSize;
  for (std::uint32_t track = 0; track < tracks; ++track) {
    // HasTag has already made sure that at + 4 fits in the image, so the subtraction that follows
    // cannot wrap.
    if (!HasTag(image, at, "MTrk") || image.size() - at < 8) return false;
    const std::uint64_t length = Be32(image, at + 4);
    if (length > image.size() - at - 8) return false;
    at += 8 + static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace tsx
