// The null output: plays nothing, but takes sound at the pace it would be
// heard. Each stream keeps the moment its queued sound would finish playing;
// a writer may run at most a short lead ahead of the play head.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/audio/AudioOutput.h"

namespace tsx {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How far ahead of the play head a writer may queue before Write blocks.
constexpr auto kLead = std::chrono::milliseconds(100);

bool Playable(const AudioFormat& format) {
  return format.sample_rate >= 1 && format.sample_rate <= 384000 && format.channels >= 1 &&
         format.channels <= 8 && (format.bits_per_sample == 8 || format.bits_per_sample == 16);
}

class NullAudioStream final : public AudioStream {
 public:
  explicit NullAudioStream(const AudioFormat& format)
      : bytes_per_second_(static_cast<double>(format.sample_rate) * format.BytesPerFrame()) {}

  bool Write(BytesView pcm) override {
    std::unique_lock lock(mutex_);
    const auto generation = generation_;
    // Waits until the queue is short enough, or the queue is thrown away
    // (then these bytes are thrown away with it).
    woken_.wait_until(lock, play_end_ - kLead, [&] {
      return generation_ != generation || SteadyClock::now() >= play_end_ - kLead;
    });
    if (generation_ != generation) return true;
    const auto now = SteadyClock::now();
    if (play_end_ < now) play_end_ = now;  // the play head ran dry meanwhile
    play_end_ += std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(static_cast<double>(pcm.size()) / bytes_per_second_));
    return true;
  }

  void Drain() override {
    std::unique_lock lock(mutex_);
    const auto generation = generation_;
    woken_.wait_until(lock, play_end_,
                      [&] { return generation_ != generation || SteadyClock::now() >= play_end_; });
  }

  void Discard() override {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
      play_end_ = SteadyClock::now();
    }
    woken_.notify_all();
  }

 private:
  const double bytes_per_second_;
  std::mutex mutex_;
  std::condition_variable woken_;
  SteadyClock::time_point play_end_ = SteadyClock::now();
  unsigned generation_ = 0;  // counts discards, so that a waiter sees one
};

class NullAudioOutput final : public AudioOutput {
 public:
  std::unique_ptr<AudioStream> OpenStream(const AudioFormat& format) override {
    if (!Playable(format)) return nullptr;
    return std::make_unique<NullAudioStream>(format);
  }
  std::string_view name() const override { return "null"; }
};

}  // namespace

std::unique_ptr<AudioOutput> MakeNullAudioOutput() {
  return std::make_unique<NullAudioOutput>();
}

}  // namespace tsx
