#pragma once
// The runtime's sound service: plays WAV and MIDI file images for the
// windows' background music and the sounds of animated objects. Any number
// of WAV sounds play at once, each on a thread of its own; there is one MIDI
// player, and a new MIDI sound replaces the one that plays.

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiPlayer.h"
#include "platform/audio/WavPlayer.h"

namespace tsx {

class SoundService {
 public:
  // A WAV player whose output takes nothing for this long gives up.
  static constexpr std::chrono::milliseconds kGiveUp{8888};

  // `sound_font` is the General MIDI sound font for MIDI sounds; empty means
  // MIDI sounds are not played.
  SoundService(AudioOutput& output, std::string sound_font,
               std::chrono::milliseconds give_up = kGiveUp);
  // Stops every sound and waits for the players.
  ~SoundService();
  SoundService(const SoundService&) = delete;
  SoundService& operator=(const SoundService&) = delete;

  bool PlaySound(BytesView image, bool repeat);
  void StopAllSounds();
  void StopWavSounds();
  void StopMidi();
  // Waits until every player thread has ended.
  void WaitForSoundPlayers();

  // WAV players whose thread is still running.
  std::size_t PlayingWavCount();
  bool MidiPlaying() const { return midi_.playing(); }

 private:
  bool PlayWav(BytesView image, bool repeat);
  // Ends players that wait for the output too long and joins those that ended.
  void Watch();
  void ReapLocked();

  AudioOutput& output_;
  const std::chrono::milliseconds give_up_;
  MidiPlayer midi_;
  std::mutex mutex_;  // guards the WAV players and the watcher's state
  std::list<std::unique_ptr<WavPlayer>> wav_players_;
  std::condition_variable watcher_wake_;
  bool closing_ = false;
  std::thread watcher_;
};

// The service of this run, made on first use with DefaultAudioOutput() and
// the sound font found on this machine. Stopping and waiting never make it.
bool PlaySound(BytesView image, bool repeat);
void StopAllSounds();
void StopWavSounds();
void StopMidi();
void WaitForSoundPlayers();

// Puts `service` in place of the service of this run (nullptr: back to it).
void SetSoundServiceForTesting(SoundService* service);

}  // namespace tsx
