#pragma once
// Where sound goes: a PulseAudio server when one answers (PipeWire serves the
// same protocol), otherwise a null output that consumes sound at the pace it
// would be heard, so that everything timed by playback (speech events, the
// end of a sound) behaves the same with or without a sound card.

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/core/Text.h"

namespace tsx {

// Interleaved little-endian PCM: 8-bit unsigned or 16-bit signed samples.
struct AudioFormat {
  int sample_rate = 22050;
  int channels = 1;
  int bits_per_sample = 16;

  int BytesPerFrame() const { return channels * (bits_per_sample / 8); }
  bool operator==(const AudioFormat&) const = default;
};

// One stream of sound being played. Write and Drain are called from one
// thread (a player's or the speech thread); Discard may be called from any
// thread at any time, also while that thread is blocked in Write or Drain.
class AudioStream {
 public:
  virtual ~AudioStream() = default;

  // Queues whole frames for playing, blocking while the output's buffer is
  // full (so a writer runs at the pace of playback, a little ahead of it).
  // False when the stream has failed; the bytes are then lost.
  virtual bool Write(BytesView pcm) = 0;

  // Blocks until everything written has been played, or Discard was called.
  virtual void Drain() = 0;

  // Throws away everything written and not yet heard, at once; a blocked
  // Write or Drain returns promptly. The stream stays usable.
  virtual void Discard() = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // A new stream in `format`; null when the output cannot play it.
  virtual std::unique_ptr<AudioStream> OpenStream(const AudioFormat& format) = 0;

  // "pulseaudio" or "null", for messages and tests.
  virtual std::string_view name() const = 0;
};

// The output that consumes sound in real time and plays nothing.
std::unique_ptr<AudioOutput> MakeNullAudioOutput();

// The output of this run, chosen on first use and kept: PulseAudio when a
// server answers within a short time, else the null output. The environment
// variable TSX_AUDIO set to "null" forces the null output (the tests set it).
// Choosing never happens at program start, so start-up never waits for it.
AudioOutput& DefaultAudioOutput();

}  // namespace tsx
