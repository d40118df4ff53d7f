// Speech: how long a 2000-character page waits for its first sound, and how
// many seconds of audio espeak-ng makes per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/CodePage.h"
#include "speech/ETextToSpeech.h"
#include "speech/EspeakEngine.h"
#include "speech/EspeakThread.h"

namespace tsx {
namespace {

// A page of a novel, 2000 characters in GBK.
Text Page() {
  // 28 two-byte characters, so 56 bytes. Seventy-two copies make 4,032 bytes, and cutting to 4,000
  // falls on an even byte, leaving 2,000 whole characters.
  const Text sentence = "第二天早上，太阳从东方升起，村子里的人们开始了新的一天。";
  Text page;
  while (page.size() < 4000) page += sentence;
  return page.substr(0, 4000);
}

// Takes sound at once and tells when the first bytes came.
class SignallingOutput final : public AudioOutput {
 public:
  // The format is ignored. Every stream reports back to this output, however many are opened.
  std::unique_ptr<AudioStream> OpenStream(const AudioFormat&) override {
    return std::make_unique<Stream>(*this);
  }
  std::string_view name() const override { return "signalling"; }

  // Called before each page so that WaitForSound waits for this page's first write, not an earlier
  // one.
  void Reset() {
    std::lock_guard lock(mutex_);
    written_ = false;
  }
  std::chrono::steady_clock::time_point WaitForSound() {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and also a write that arrived before the wait began.
    arrived_.wait(lock, [&] { return written_; });
    return when_;
  }

 private:
  class Stream final : public AudioStream {
   public:
    explicit Stream(SignallingOutput& owner) : owner_(owner) {}
    // Only the first write after Reset records a time. Every write is accepted and returns true,
    // so the producer never stalls on this output.
    bool Write(BytesView) override {
      std::lock_guard lock(owner_.mutex_);
      if (!owner_.written_) {
        owner_.written_ = true;
        owner_.when_ = std::chrono::steady_clock::now();
        owner_.arrived_.notify_all();
      }
      return true;
    }
    void Drain() override {}
    void Discard() override {}

   private:
    SignallingOutput& owner_;
  };

  std::mutex mutex_;
  std::condition_variable arrived_;
  bool written_ = false;
  std::chrono::steady_clock::time_point when_;
};

class NoFeedback final : public SpeechFeedback {
 public:
  // Resolves everything to 0 and drops every message, and Post discards its function without
  // running it.
  std::int32_t Resolve(const Value&) override { return 0; }
  void Send(std::int32_t, std::int32_t) override {}
  void Post(std::function<void()>) override {}
};

void BM_PageToFirstSound(benchmark::State& state) {
  SignallingOutput output;
  NoFeedback feedback;
  // The engine reaches the output through this getter. `output` and `feedback` are declared before
  // `speech`, so they outlive it.
  ETextToSpeech speech(MakeEspeakEngine([&]() -> AudioOutput& { return output; }), feedback);
  const Text page = Page();
  for (auto _ : state) {
    output.Reset();
    const auto start = std::chrono::steady_clock::now();
    speech.Speak(0, page);
    const auto first = output.WaitForSound();
    // With manual time, an iteration counts only the span from Speak to the first sound. Stopping
    // and waiting for the page to end are left out.
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
    speech.Stop();
    speech.Speak(3, "", -1);  // wait until the stopped page has ended
  }
}
BENCHMARK(BM_PageToFirstSound)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SynthesisSpeed(benchmark::State& state) {
  EspeakThread& espeak = EspeakThread::Instance();
  // The page is converted to UTF-8 once, outside the loop.
  const std::string page = GbkToUtf8(Page());
  std::int64_t samples = 0;
  for (auto _ : state) {
    // The callback adds up the samples and returns true so that synthesis goes on to the end of
    // the page.
    espeak.Synthesize({"sit/cmn-Latn-pinyin", 0}, page, false,
                      [&](std::span<const std::int16_t> s) {
                        samples += static_cast<std::int64_t>(s.size());
                        return true;
                      });
  }
  // kIsRate divides the total audio seconds by the elapsed time. For example, 60 seconds of audio
  // made in 6 seconds reports 10.
  state.counters["audio_seconds_per_second"] = benchmark::Counter(
      static_cast<double>(samples) / espeak.sample_rate(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesisSpeed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace tsx
