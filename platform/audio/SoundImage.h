#pragma once
// Recognising the sound images the runtime plays: a WAV file image ("RIFF"
// ... "WAVE") or a standard MIDI file image ("MThd"), and checking that each
// is whole enough to play. Nothing here reads beyond the image.

#include <optional>

#include "platform/audio/AudioOutput.h"
#include "runtime/core/Text.h"

namespace tsx {

enum class SoundKind { kNone, kWav, kMidi };

// What the first bytes say: a WAV image is longer than 11 bytes with "RIFF"
// and "WAVE" at offset 8; a MIDI image is longer than 4 bytes and starts
// with "MThd".
SoundKind KindOfSound(BytesView image);

// The wave format and the samples of a WAV image.
struct WavImage {
  int format_tag = 0;  // 1 PCM; an extensible format gives its sub-format's tag
  AudioFormat format;
  BytesView data;  // inside the image
};

// Walks the chunks from offset 12 until both "fmt " and "data" have been
// seen or the RIFF length is used up. Nullopt when the image is 35 bytes or
// shorter, or either chunk is missing or its format chunk is cut short. A
// data chunk that claims more bytes than the image holds keeps the bytes
// that are there.
std::optional<WavImage> ParseWav(BytesView image);

// True for a PCM wave of 8 or 16 bits per sample and 1 or 2 channels with at
// least one whole frame of data.
bool IsPlayablePcm(const WavImage& wav);

// The MIDI header ("MThd", length 6, format, track count, division, all
// big-endian) followed by one whole "MTrk" chunk per track. Only what the
// synthesizer plays passes: format 0 (one track) or 1, and a division in
// ticks per quarter note.
bool IsPlayableMidi(BytesView image);

}  // namespace tsx
