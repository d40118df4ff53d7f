/*
 * Plays standard MIDI images through FluidSynth. A synthesizer with the sound font loaded is built
 * on first use and kept. Each Play starts a thread that renders stereo 16-bit blocks into an audio
 * stream until the song ends. The thread then lets the notes ring out, drains the stream and
 * resets the synthesizer. Play, Stop and Wait all take mutex_, and Stop discards the stream before
 * joining the thread.
 */
#include "platform/audio/MidiPlayer.h"

#include <fluidsynth.h>

#include <filesystem>
#include <vector>

namespace tsx {
namespace {

// The synthesizer and the stream both run at this rate; one block of 1024 frames is about 23 ms.
constexpr int kSampleRate = 44100;
constexpr int kBlockFrames = 1024;
// After the last event, notes still sounding may ring for up to this many
// blocks (about two seconds).
constexpr int kTailBlocks = 2 * kSampleRate / kBlockFrames;

void SilenceLibraryMessages() {
  // Failures reach the caller as results; the library prints nothing.
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
  });
}

}  // namespace

// Returns the first of a fixed list of usual sound font places that is a regular file; when none
// is, the result is empty and EnsureSynth then fails.
std::string FindGeneralMidiSoundFont() {
  static const char* const kPlaces[] = {
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/soundfonts/default.sf2",
  };
  for (const char* place : kPlaces) {
    std::error_code error;
    if (std::filesystem::is_regular_file(place, error)) return place;
  }
  return {};
}

// Owns the settings and the synthesizer; the synthesizer is deleted before the settings it was
// created from.
struct MidiPlayer::Synth {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = nullptr;

  ~Synth() {
    if (synth != nullptr) delete_fluid_synth(synth);
    if (settings != nullptr) delete_fluid_settings(settings);
  }
};

MidiPlayer::MidiPlayer(AudioOutput& output, std::string sound_font)
    : output_(output), sound_font_(std::move(sound_font)) {}

MidiPlayer::~MidiPlayer() {
  Stop();
}

bool MidiPlayer::EnsureSynth() {
  if (synth_) return true;
  // A failed build is remembered, so every later Play returns false at once instead of reloading
  // the sound font.
  if (synth_failed_ || sound_font_.empty()) return false;
  SilenceLibraryMessages();
  auto synth = std::make_unique<Synth>();
  if (synth->settings != nullptr) {
    fluid_settings_setnum(synth->settings, "synth.sample-rate", kSampleRate);
    // The song advances with the sound rendered, not with the wall clock.
    fluid_settings_setstr(synth->settings, "player.timing-source", "sample");
    // The player's own reset would cut the last notes short; the thread
    // resets the synthesizer itself once they have rung out.
    fluid_settings_setint(synth->settings, "player.reset-synth", 0);
    synth->synth = new_fluid_synth(synth->settings);
  }
  if (synth->synth == nullptr ||
      fluid_synth_sfload(synth->synth, sound_font_.c_str(), 1) == FLUID_FAILED) {
    synth_failed_ = true;
    return false;
  }
  synth_ = std::move(synth);
  return true;
}

bool MidiPlayer::Play(BytesView image, bool repeat) {
  std::lock_guard lock(mutex_);
  StopLocked();
  if (!EnsureSynth()) return false;
  // Two channels at kSampleRate match the interleaved stereo blocks the thread renders.
  auto stream = output_.OpenStream({.sample_rate = kSampleRate, .channels = 2});
  if (!stream) return false;
  fluid_synth_t* synth = synth_->synth;
  fluid_player_t* player = new_fluid_player(synth);
  if (player == nullptr) return false;
  // A loop count of -1 repeats the song without end; 1 plays it once.
  if (fluid_player_add_mem(player, image.data(), image.size()) != FLUID_OK ||
      fluid_player_set_loop(player, repeat ? -1 : 1) != FLUID_OK ||
      fluid_player_play(player) != FLUID_OK) {
    delete_fluid_player(player);
    return false;
  }
  stream_ = std::move(stream);
  stop_ = false;
  playing_ = true;
  // The thread uses raw synth and player pointers; synth_ stays alive because the destructor's
  // Stop joins the thread before members are destroyed.
  thread_ = std::thread([this, synth, player] {
    std::vector<std::int16_t> block(2 * kBlockFrames);
    const BytesView bytes(reinterpret_cast<const std::uint8_t*>(block.data()),
                          block.size() * sizeof(block[0]));
    auto render = [&] {
      // Left samples go to even elements and right samples to odd ones of the same block (offsets
      // 0 and 1, stride 2), giving interleaved frames.
      fluid_synth_write_s16(synth, kBlockFrames, block.data(), 0, 2, block.data(), 1, 2);
      // A failed stream ends rendering just as Stop would.
      if (!stream_->Write(bytes)) stop_ = true;
    };
    while (!stop_ && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) render();
    // Once the song is over, rendering continues only while voices are still active, for at most
    // kTailBlocks (86) blocks.
    for (int i = 0; i < kTailBlocks && !stop_ && fluid_synth_get_active_voice_count(synth) > 0;
         ++i) {
      render();
    }
    // A stopped thread does not drain, because Discard has already dropped the queued sound.
    if (!stop_) stream_->Drain();
    delete_fluid_player(player);
    // Resets the synthesizer for the next Play, because the player's own reset is turned off.
    fluid_synth_system_reset(synth);
    playing_ = false;
  });
  return true;
}

void MidiPlayer::Stop() {
  std::lock_guard lock(mutex_);
  StopLocked();
}

void MidiPlayer::StopLocked() {
  stop_ = true;
  // Discard comes first, so a thread blocked in Write or Drain returns and the join does not wait
  // for playback.
  if (stream_) stream_->Discard();
  if (thread_.joinable()) thread_.join();
  stream_.reset();
}

// Blocks until the playing thread ends on its own; holding the mutex keeps Play and Stop out
// meanwhile.
void MidiPlayer::Wait() {
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tsx
