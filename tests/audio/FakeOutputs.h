/*
 * Test outputs for the sound code. RecordingOutput wraps streams of the null output, so playback
 * keeps real time, and logs each stream's format, its first bytes and its discard count under one
 * mutex. StuckOutput's streams block in Write and Drain until another thread calls Discard, which
 * stands in for a device that stopped.
 */
#pragma once
// Outputs for the sound tests: one that records what every stream was given
// while keeping real time, and one whose streams never take anything.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace tsx::testing {

class RecordingOutput final : public AudioOutput {
 public:
  struct Record {
    AudioFormat format;
    Bytes written;
    int discards = 0;
  };

  std::unique_ptr<AudioStream> OpenStream(const AudioFormat& format) override {
    // While refuse_all is set, no stream opens, as when there is no device.
    if (refuse_all) return nullptr;
    auto inner = null_->OpenStream(format);
    if (!inner) return nullptr;
    std::lock_guard lock(mutex_);
    records_.push_back({format, {}, 0});
    // A record's index stays valid because records are never removed.
    return std::make_unique<Stream>(*this, records_.size() - 1, std::move(inner));
  }
  std::string_view name() const override { return "recording"; }

  // Returns a copy taken under the lock, so callers can read it while streams are still writing.
  std::vector<Record> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  std::size_t stream_count() const { return records().size(); }

  bool refuse_all = false;

 private:
  // Keeps the first bytes of a stream; a repeating sound would grow without end.
  static constexpr std::size_t kKept = 1 << 20;

  class Stream final : public AudioStream {
   public:
    Stream(RecordingOutput& owner, std::size_t index, std::unique_ptr<AudioStream> inner)
        : owner_(owner), index_(index), inner_(std::move(inner)) {}
    bool Write(BytesView pcm) override {
      {
        std::lock_guard lock(owner_.mutex_);
        Bytes& kept = owner_.records_[index_].written;
        // Keeps at most kKept bytes; the inner min keeps the subtraction from going below zero.
        // The inner stream still gets every byte.
        kept.insert(kept.end(), pcm.begin(),
                    pcm.begin() + std::min(pcm.size(), kKept - std::min(kKept, kept.size())));
      }
      return inner_->Write(pcm);
    }
    void Drain() override { inner_->Drain(); }
    void Discard() override {
      {
        std::lock_guard lock(owner_.mutex_);
        ++owner_.records_[index_].discards;
      }
      inner_->Discard();
    }

   private:
    RecordingOutput& owner_;
    std::size_t index_;
    std::unique_ptr<AudioStream> inner_;
  };

  std::unique_ptr<AudioOutput> null_ = MakeNullAudioOutput();
  mutable std::mutex mutex_;
  std::vector<Record> records_;
};

// An output whose device has stopped: Write and Drain block until Discard.
class StuckOutput final : public AudioOutput {
 public:
  std::unique_ptr<AudioStream> OpenStream(const AudioFormat&) override {
    return std::make_unique<Stream>();
  }
  std::string_view name() const override { return "stuck"; }

 private:
  class Stream final : public AudioStream {
   public:
    bool Write(BytesView) override {
      Block();
      return true;
    }
    void Drain() override { Block(); }
    void Discard() override {
      std::lock_guard lock(mutex_);
      ++discards_;
      woken_.notify_all();
    }

   private:
    // Waits for a Discard after entry: one that came earlier does not release it.
    void Block() {
      std::unique_lock lock(mutex_);
      const int seen = discards_;
      woken_.wait(lock, [&] { return discards_ != seen; });
    }
    std::mutex mutex_;
    std::condition_variable woken_;
    int discards_ = 0;
  };
};

}  // namespace tsx::testing
