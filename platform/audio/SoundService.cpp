/*
 * Sends each sound image to its player by kind. WAV images become WavPlayer objects kept in a list
 * under mutex_, and MIDI images go to the single MidiPlayer. A watcher thread started by the
 * constructor wakes at intervals, stops players that have waited on the output longer than
 * give_up_, and drops the ones that have finished. The free functions use the test service when
 * one is set, and otherwise a service of the run that is made on the first PlaySound.
 */
#include "platform/audio/SoundService.h"

#include <algorithm>

#include "platform/audio/SoundImage.h"

namespace tsx {

SoundService::SoundService(AudioOutput& output, std::string sound_font,
                           std::chrono::milliseconds give_up)
    : output_(output), give_up_(give_up), midi_(output, std::move(sound_font)) {
  watcher_ = std::thread([this] { Watch(); });
}

// Players are stopped and joined first. closing_ is then set under the lock and the watcher is
// woken so that it leaves its loop before it is joined.
SoundService::~SoundService() {
  StopAllSounds();
  WaitForSoundPlayers();
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  watcher_wake_.notify_all();
  watcher_.join();
}

bool SoundService::PlaySound(BytesView image, bool repeat) {
  switch (KindOfSound(image)) {
    case SoundKind::kWav:
      return PlayWav(image, repeat);
    case SoundKind::kMidi:
      // The MIDI header is checked before the player is asked to play.
      return IsPlayableMidi(image) && midi_.Play(image, repeat);
    case SoundKind::kNone:
      break;
  }
  return false;
}

// The stream is opened without holding the lock. Finished players are removed before the new one
// is added, so the list does not fill with ended sounds.
bool SoundService::PlayWav(BytesView image, bool repeat) {
  const std::optional<WavImage> wav = ParseWav(image);
  if (!wav || !IsPlayablePcm(*wav)) return false;
  auto stream = output_.OpenStream(wav->format);
  if (!stream) return false;
  const std::size_t frame = static_cast<std::size_t>(wav->format.BytesPerFrame());
  // A partial trailing frame is dropped: 1001 bytes with 4-byte frames keep 1000.
  const BytesView whole_frames = wav->data.first(wav->data.size() - wav->data.size() % frame);
  auto player = std::make_unique<WavPlayer>(
      std::move(stream), Bytes(whole_frames.begin(), whole_frames.end()), repeat);
  std::lock_guard lock(mutex_);
  ReapLocked();
  wav_players_.push_back(std::move(player));
  return true;
}

void SoundService::StopAllSounds() {
  StopWavSounds();
  StopMidi();
}

void SoundService::StopWavSounds() {
  std::lock_guard lock(mutex_);
  for (auto& player : wav_players_) player->RequestStop();
}

void SoundService::StopMidi() {
  midi_.Stop();
}

// The swap empties the list under the lock, so neither the watcher nor a reap touches these
// players while they are joined.
void SoundService::WaitForSoundPlayers() {
  std::list<std::unique_ptr<WavPlayer>> players;
  {
    std::lock_guard lock(mutex_);
    players.swap(wav_players_);
  }
  // Joined outside the lock: a player that ends does not need it.
  for (auto& player : players) player->Join();
  midi_.Wait();
}

std::size_t SoundService::PlayingWavCount() {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(wav_players_.begin(), wav_players_.end(),
                                                [](const auto& p) { return !p->finished(); }));
}

// Removing an entry destroys its WavPlayer, which stops and joins its thread.
void SoundService::ReapLocked() {
  // A finished player's thread has nothing left to do; joining is immediate.
  wav_players_.remove_if([](const auto& player) { return player->finished(); });
}

void SoundService::Watch() {
  // The check period is an eighth of give_up_, kept between 10 ms and 500 ms. The default of 8888
  // ms gives 1111 ms, which is clamped to 500 ms, and a give_up_ of 40 ms gives 10 ms.
  const auto period = std::clamp<std::chrono::milliseconds>(
      give_up_ / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(500));
  std::unique_lock lock(mutex_);
  while (!closing_) {
    // The wait releases the lock. An early wake only runs one more check.
    watcher_wake_.wait_for(lock, period);
    for (auto& player : wav_players_) {
      if (player->WaitingFor() > give_up_) player->RequestStop();
    }
    ReapLocked();
  }
}

namespace {

// service_mutex guards both pointers below.
std::mutex service_mutex;
SoundService* run_service = nullptr;  // made on first use, never destroyed
SoundService* test_service = nullptr;

SoundService* ExistingService() {
  std::lock_guard lock(service_mutex);
  return test_service != nullptr ? test_service : run_service;
}

SoundService& Service() {
  std::lock_guard lock(service_mutex);
  if (test_service != nullptr) return *test_service;
  // The service is made under the lock, so two first calls cannot both make one.
  if (run_service == nullptr) {
    run_service = new SoundService(DefaultAudioOutput(), FindGeneralMidiSoundFont());
  }
  return *run_service;
}

}  // namespace

bool PlaySound(BytesView image, bool repeat) {
  // Nothing playable never starts the output.
  if (KindOfSound(image) == SoundKind::kNone) return false;
  return Service().PlaySound(image, repeat);
}

void StopAllSounds() {
  if (SoundService* service = ExistingService()) service->StopAllSounds();
}

void StopWavSounds() {
  if (SoundService* service = ExistingService()) service->StopWavSounds();
}

void StopMidi() {
  if (SoundService* service = ExistingService()) service->StopMidi();
}

void WaitForSoundPlayers() {
  if (SoundService* service = ExistingService()) service->WaitForSoundPlayers();
}

void SetSoundServiceForTesting(SoundService* service) {
  std::lock_guard lock(service_mutex);
  test_service = service;
}

}  // namespace tsx
