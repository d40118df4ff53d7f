#pragma once
// Fakes around the speech object: an audio output that records what is
// played and plays it at a chosen pace, and a feedback that resolves labels
// from a table, records the messages sent and runs posted work when the test
// turns its "message loop".

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "speech/SpeechFeedback.h"

namespace tsx::testing {

class RecordingAudioOutput final : public AudioOutput {
 public:
  // `speed` 1 plays in real time, 4 four times as fast.
  explicit RecordingAudioOutput(double speed = 1.0) : speed_(speed) {}

  std::unique_ptr<AudioStream> OpenStream(const AudioFormat& format) override {
    std::lock_guard lock(mutex_);
    ++streams_opened_;
    format_ = format;
    return std::make_unique<Stream>(*this, format);
  }
  std::string_view name() const override { return "recording"; }

  std::int64_t frames_written() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  int discards() const {
    std::lock_guard lock(mutex_);
    return discards_;
  }
  int streams_opened() const {
    std::lock_guard lock(mutex_);
    return streams_opened_;
  }
  AudioFormat format() const {
    std::lock_guard lock(mutex_);
    return format_;
  }
  // When the first bytes arrived since the last call to ResetClock.
  std::optional<std::chrono::steady_clock::time_point> first_write() const {
    std::lock_guard lock(mutex_);
    return first_write_;
  }
  void ResetClock() {
    std::lock_guard lock(mutex_);
    first_write_.reset();
  }

 private:
  class Stream final : public AudioStream {
   public:
    Stream(RecordingAudioOutput& owner, AudioFormat format) : owner_(owner), format_(format) {}
    bool Write(BytesView pcm) override {
      const auto frames = static_cast<std::int64_t>(pcm.size()) / format_.BytesPerFrame();
      std::unique_lock lock(owner_.mutex_);
      if (!owner_.first_write_) owner_.first_write_ = std::chrono::steady_clock::now();
      owner_.frames_ += frames;
      const int discards = owner_.discards_;
      const auto duration = std::chrono::duration<double>(static_cast<double>(frames) /
                                                          format_.sample_rate / owner_.speed_);
      // Playing takes its time; a discard ends it at once.
      owner_.discarded_.wait_for(lock, duration, [&] { return owner_.discards_ != discards; });
      return true;
    }
    void Drain() override {}
    void Discard() override {
      std::lock_guard lock(owner_.mutex_);
      ++owner_.discards_;
      owner_.discarded_.notify_all();
    }

   private:
    RecordingAudioOutput& owner_;
    AudioFormat format_;
  };

  double speed_;
  mutable std::mutex mutex_;
  std::condition_variable discarded_;
  std::int64_t frames_ = 0;
  int discards_ = 0;
  int streams_opened_ = 0;
  AudioFormat format_;
  std::optional<std::chrono::steady_clock::time_point> first_write_;
};

// Labels are UnitRefs of type label; `live` lists those that exist, by unit
// identifier, with their handles.
class RecordingFeedback final : public SpeechFeedback {
 public:
  static constexpr std::uint32_t kLabelType = 0x0001000A;
  static Value Label(std::uint32_t unit) { return Value(UnitRef{kLabelType, 1, unit}); }

  std::map<std::uint32_t, std::int32_t> live;  // unit -> handle

  std::int32_t Resolve(const Value& label) override {
    const UnitRef* ref = label.As<UnitRef>();
    if (ref == nullptr || ref->type != kLabelType) return 0;
    const auto it = live.find(ref->unit);
    return it == live.end() ? 0 : it->second;
  }
  void Send(std::int32_t handle, std::int32_t code) override { sent.emplace_back(handle, code); }
  void Post(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
    wake_.notify_all();
  }

  // Runs posted work, as the message loop would, until `done` holds or the
  // time is up; false on timeout.
  bool LoopUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait_until(lock, deadline, [&] { return !posted_.empty(); })) return done();
        work = std::move(posted_.front());
        posted_.pop_front();
      }
      work();
    }
    return true;
  }

  // The codes sent so far to `handle`.
  std::vector<std::int32_t> CodesSentTo(std::int32_t handle) const {
    std::vector<std::int32_t> codes;
    for (const auto& [h, code] : sent)
      if (h == handle) codes.push_back(code);
    return codes;
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> sent;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace tsx::testing
