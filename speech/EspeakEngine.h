#pragma once
// The speech engine on espeak-ng. Requests are spoken one after the other by
// a player thread of the engine: each piece of a request is synthesised on
// the espeak-ng thread, then written to an audio stream opened lazily on the
// player thread. Start (1) is reported when a request's first samples go to
// the stream, end (2) when its last sample has been played or when it was
// purged while being spoken; requests purged before they began report
// nothing.

#include <functional>
#include <memory>

#include "platform/audio/AudioOutput.h"
#include "speech/SpeechEngine.h"

namespace tsx {

// Where the engine's sound goes; asked on the player thread when the first
// sound is due, never at construction.
using AudioOutputSource = std::function<AudioOutput&()>;

// Null when espeak-ng cannot be initialised or offers no voice. The first
// offered voice (the Mandarin one) is in use at first, rate 0, volume 100.
std::unique_ptr<SpeechEngine> MakeEspeakEngine(AudioOutputSource output);
// The same with DefaultAudioOutput().
std::unique_ptr<SpeechEngine> MakeEspeakEngine();

// The format espeak-ng produces (16-bit mono at the voices' sample rate).
AudioFormat EspeakOutputFormat();

}  // namespace tsx
