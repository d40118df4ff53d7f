#pragma once
// The program's one MIDI player: a General MIDI sound font rendered by
// FluidSynth into an audio stream on a thread of its own. Starting a song
// replaces the one that plays.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/AudioOutput.h"

namespace tsx {

// The first General MIDI sound font found in the usual places; empty when
// there is none.
std::string FindGeneralMidiSoundFont();

class MidiPlayer {
 public:
  // `sound_font` is a file path; empty means there is none, and nothing plays.
  MidiPlayer(AudioOutput& output, std::string sound_font);
  ~MidiPlayer();
  MidiPlayer(const MidiPlayer&) = delete;
  MidiPlayer& operator=(const MidiPlayer&) = delete;

  // Plays a MIDI image that IsPlayableMidi accepted. False when there is no
  // sound font, it cannot be loaded, or the output cannot take the sound.
  bool Play(BytesView image, bool repeat);
  // Stops the song that plays, at once.
  void Stop();
  // Waits until the song has ended (at once after Stop).
  void Wait();
  bool playing() const { return playing_; }

 private:
  struct Synth;
  bool EnsureSynth();
  void StopLocked();

  AudioOutput& output_;
  const std::string sound_font_;
  std::mutex mutex_;  // one Play or Stop at a time
  std::unique_ptr<Synth> synth_;
  bool synth_failed_ = false;
  std::unique_ptr<AudioStream> stream_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> playing_{false};
  std::thread thread_;
};

}  // namespace tsx
