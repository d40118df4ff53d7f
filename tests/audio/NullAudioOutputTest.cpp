/*
 * Checks the output named "null". Its streams take written bytes only as fast as they would play,
 * and Discard from another thread wakes a blocked Write or Drain and empties the queue. Only
 * playable formats open, and the run's default output is chosen once and then kept. The upper time
 * bounds are seconds wide so that a slow machine passes, and the lower bounds carry the checks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "tests/support/EnvironmentGuard.h"

namespace tsx {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// 8000 frames of 2 bytes a second: 16 bytes a millisecond.
constexpr AudioFormat kFormat{.sample_rate = 8000, .channels = 1, .bits_per_sample = 16};
// Kept in step with kFormat by hand: changing the rate or sample size there without changing this
// makes every Silence length wrong.
constexpr std::size_t kBytesPerMs = 16;

Bytes Silence(std::chrono::milliseconds length) {
  return Bytes(length.count() * kBytesPerMs, 0);
}

TEST(NullAudioOutputTest, TakesSoundAtThePaceOfPlaying) {
  auto output = MakeNullAudioOutput();
  EXPECT_EQ(output->name(), "null");
  auto stream = output->OpenStream(kFormat);
  ASSERT_TRUE(stream);
  const Bytes piece = Silence(30ms);
  const auto start = SteadyClock::now();
  // Ten pieces of 30 ms (480 bytes each) make 300 ms of sound, 4800 bytes in all.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(stream->Write(piece));
  const auto written = SteadyClock::now() - start;
  stream->Drain();
  const auto drained = SteadyClock::now() - start;
  // The writer stays no more than a short lead ahead of the play head...
  EXPECT_GE(written, 150ms);
  // ...and the 300 ms have been "heard" when Drain returns.
  EXPECT_GE(drained, 250ms);
  EXPECT_LT(drained, 3s);
}

TEST(NullAudioOutputTest, DiscardWakesABlockedWriteOrDrainAtOnce) {
  auto stream = MakeNullAudioOutput()->OpenStream(kFormat);
  ASSERT_TRUE(stream);
  const Bytes ten_seconds = Silence(10s);
  for (const bool drain : {false, true}) {
    SCOPED_TRACE(drain ? "drain" : "write");
    // This also holds on the second round, because the first round's Discard emptied the queue.
    ASSERT_TRUE(stream->Write(ten_seconds));  // nothing queued yet: returns at once
    std::promise<void> entered;
    auto blocked = std::async(std::launch::async, [&] {
      // Signalled before the call that blocks, so the promise only proves the thread started; the
      // sleep below is what gives it time to reach Write or Drain.
      entered.set_value();
      if (drain) {
        stream->Drain();
      } else {
        // Blocks behind the ten seconds already queued; after Discard the write still reports
        // success.
        EXPECT_TRUE(stream->Write(ten_seconds));
      }
    });
    entered.get_future().wait();
    std::this_thread::sleep_for(50ms);
    stream->Discard();
    // Five seconds is half of what is queued, so readiness shows that Discard woke the call rather
    // than the sound playing out.
    ASSERT_EQ(blocked.wait_for(5s), std::future_status::ready);
  }
  // The stream stays usable, and the discarded sound is gone from it.
  const auto start = SteadyClock::now();
  EXPECT_TRUE(stream->Write(Silence(60ms)));
  stream->Drain();
  // If any of the discarded ten seconds were still queued, Drain would take seconds and fail the
  // upper bound.
  EXPECT_GE(SteadyClock::now() - start, 40ms);
  EXPECT_LT(SteadyClock::now() - start, 3s);
}

TEST(NullAudioOutputTest, OpensOnlyFormatsItCouldPlay) {
  auto output = MakeNullAudioOutput();
  const struct {
    AudioFormat format;
    bool opens;
  } cases[] = {
      {{.sample_rate = 44100, .channels = 2, .bits_per_sample = 16}, true},
      {{.sample_rate = 11025, .channels = 1, .bits_per_sample = 8}, true},
      {{.sample_rate = 44100, .channels = 2, .bits_per_sample = 24}, false},
      {{.sample_rate = 44100, .channels = 0, .bits_per_sample = 16}, false},
      {{.sample_rate = 0, .channels = 1, .bits_per_sample = 16}, false},
      {{.sample_rate = -8000, .channels = 1, .bits_per_sample = 16}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(output->OpenStream(c.format) != nullptr, c.opens)
        << c.format.sample_rate << " Hz, " << c.format.channels << " channels, "
        << c.format.bits_per_sample << " bits";
  }
}

TEST(NullAudioOutputTest, TsxAudioNullChoosesItForTheRun) {
  testing::EnvironmentGuard env;
  env.Set("TSX_AUDIO", "null");
  EXPECT_EQ(DefaultAudioOutput().name(), "null");
  env.Set("TSX_AUDIO", std::nullopt);
  EXPECT_EQ(DefaultAudioOutput().name(), "null");  // chosen once, kept
}

}  // namespace
}  // namespace tsx
