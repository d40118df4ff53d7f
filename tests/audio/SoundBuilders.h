#pragma once
// Builds WAV and MIDI file images for the sound tests, including broken ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace tsx::testing {

inline void PutLe(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutBe(Bytes& out, std::uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutTag(Bytes& out, const std::string& tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

struct Chunk {
  Chunk(std::string id, Bytes body, std::optional<std::uint32_t> declared_length = std::nullopt)
      : id(std::move(id)), body(std::move(body)), declared_length(declared_length) {}
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> declared_length;  // a lie about the body's length
};

// "RIFF" length "WAVE" and the chunks, each padded to an even length.
inline Bytes Riff(const std::vector<Chunk>& chunks,
                  std::optional<std::uint32_t> riff_length = std::nullopt) {
  Bytes out;
  PutTag(out, "RIFF");
  PutLe(out, 0, 4);
  PutTag(out, "WAVE");
  for (const Chunk& chunk : chunks) {
    PutTag(out, chunk.id);
    PutLe(out, chunk.declared_length.value_or(static_cast<std::uint32_t>(chunk.body.size())), 4);
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() % 2 == 1) out.push_back(0);
  }
  const std::uint32_t length = riff_length.value_or(static_cast<std::uint32_t>(out.size() - 8));
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
  return out;
}

inline Bytes FormatBody(int tag, int channels, int rate, int bits) {
  Bytes out;
  PutLe(out, tag, 2);
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * bits / 8, 4);
  PutLe(out, channels * bits / 8, 2);
  PutLe(out, bits, 2);
  return out;
}

// `frames` frames counting up from 1 (so that every byte tells where it was).
inline Bytes Samples(const AudioFormat& format, std::size_t frames) {
  Bytes out(frames * format.BytesPerFrame());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(1 + i % 251);
  return out;
}

inline Bytes PcmWav(const AudioFormat& format, const Bytes& samples) {
  return Riff({{"fmt ", FormatBody(1, format.channels, format.sample_rate, format.bits_per_sample)},
               {"data", samples}});
}

// A MIDI header with the given fields, followed by the track chunks.
inline Bytes Midi(std::uint32_t format, std::uint32_t tracks, std::uint32_t division,
                  const std::vector<Chunk>& chunks, std::uint32_t header_length = 6) {
  Bytes out;
  PutTag(out, "MThd");
  PutBe(out, header_length, 4);
  PutBe(out, format, 2);
  PutBe(out, tracks, 2);
  PutBe(out, division, 2);
  for (const Chunk& chunk : chunks) {
    PutTag(out, chunk.id);
    PutBe(out, chunk.declared_length.value_or(static_cast<std::uint32_t>(chunk.body.size())), 4);
    out.insert(out.end(), chunk.body.begin(), chunk.body.end());
  }
  return out;
}

// One note of middle C for `ticks`, then the end of the track.
inline Chunk NoteTrack(std::uint8_t ticks = 0x60) {
  return {"MTrk",
          {0x00, 0xC0, 0x00,         // piano
           0x00, 0x90, 0x3C, 0x64,   // note on
           ticks, 0x80, 0x3C, 0x40,  // note off
           0x00, 0xFF, 0x2F, 0x00}};
}

}  // namespace tsx::testing
