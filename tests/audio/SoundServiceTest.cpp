#include "platform/audio/SoundService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/audio/FakeOutputs.h"
#include "tests/audio/SoundBuilders.h"

namespace tsx {
namespace {

using namespace std::chrono_literals;
using testing::Midi;
using testing::NoteTrack;
using testing::PcmWav;
using testing::RecordingOutput;
using testing::Samples;

// 44 100 stereo 16-bit frames: 176 400 bytes a second.
constexpr AudioFormat kStereo{.sample_rate = 44100, .channels = 2, .bits_per_sample = 16};
constexpr AudioFormat kMono8{.sample_rate = 8000, .channels = 1, .bits_per_sample = 8};

// Waits for a condition that the players reach by themselves; the limit
// only keeps a broken player from hanging the test.
bool Eventually(const std::function<bool()>& condition) {
  const auto limit = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Whether `written` is `samples` over and over (the last round may be cut).
bool IsRepeated(const Bytes& written, const Bytes& samples) {
  for (std::size_t at = 0; at < written.size(); at += samples.size()) {
    const std::size_t n = std::min(samples.size(), written.size() - at);
    if (!std::equal(samples.begin(), samples.begin() + n, written.begin() + at)) return false;
  }
  return true;
}

class SoundServiceTest : public ::testing::Test {
 protected:
  RecordingOutput output_;
  SoundService service_{output_, FindGeneralMidiSoundFont()};
};

TEST_F(SoundServiceTest, PlaysAPrivateCopyOfTheSamplesOnceInPieces) {
  // Three pieces: two whole ones and a short last one, 175 ms in all.
  const Bytes samples = Samples(kStereo, (2 * WavPlayer::kPieceSize + 100) / 4);
  Bytes image = PcmWav(kStereo, samples);
  ASSERT_TRUE(service_.PlaySound(image, false));
  std::fill(image.begin(), image.end(), 0);  // the caller's block may go at once
  EXPECT_EQ(service_.PlayingWavCount(), 1u);
  ASSERT_TRUE(Eventually([&] { return service_.PlayingWavCount() == 0; }));
  const auto records = output_.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].format, kStereo);
  EXPECT_EQ(records[0].written, samples);
}

TEST_F(SoundServiceTest, ImagesThatCannotBePlayedGiveFalseAndOpenNothing) {
  Bytes cut = PcmWav(kMono8, Samples(kMono8, 100));
  cut.resize(35);
  Bytes bad_midi = Midi(0, 1, 96, {NoteTrack()});
  bad_midi[7] = 7;  // header length
  const struct {
    const char* name;
    Bytes image;
  } cases[] = {
      {"empty", {}},
      {"not a sound", Bytes(100, 'x')},
      {"WAV of 35 bytes", cut},
      {"24-bit WAV",
       PcmWav({.sample_rate = 8000, .channels = 1, .bits_per_sample = 24}, Bytes(300, 1))},
      {"MIDI with a bad header", bad_midi},
      {"MIDI without its track", Midi(0, 1, 96, {})},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(service_.PlaySound(c.image, false)) << c.name;
    EXPECT_FALSE(service_.PlaySound(c.image, true)) << c.name;
  }
  EXPECT_EQ(output_.stream_count(), 0u);

  output_.refuse_all = true;  // a format the output cannot play
  EXPECT_FALSE(service_.PlaySound(PcmWav(kMono8, Samples(kMono8, 100)), false));
  EXPECT_EQ(service_.PlayingWavCount(), 0u);
}

TEST_F(SoundServiceTest, RepeatingSoundsPlayTogetherUntilStopped) {
  // 20 ms each, so that each repeats many times before the test stops it.
  const Bytes first = Samples(kMono8, 160);
  Bytes second = Samples(kMono8, 120);
  std::reverse(second.begin(), second.end());
  ASSERT_TRUE(service_.PlaySound(PcmWav(kMono8, first), true));
  ASSERT_TRUE(service_.PlaySound(PcmWav(kMono8, second), true));
  EXPECT_EQ(service_.PlayingWavCount(), 2u);
  ASSERT_TRUE(Eventually([&] {
    const auto records = output_.records();
    return records[0].written.size() > 3 * first.size() &&
           records[1].written.size() > 3 * second.size();
  }));
  EXPECT_EQ(service_.PlayingWavCount(), 2u);

  service_.StopWavSounds();
  ASSERT_TRUE(Eventually([&] { return service_.PlayingWavCount() == 0; }));
  service_.WaitForSoundPlayers();
  const auto records = output_.records();
  EXPECT_TRUE(IsRepeated(records[0].written, first));
  EXPECT_TRUE(IsRepeated(records[1].written, second));
  EXPECT_GE(records[0].discards, 1);  // what the output held was thrown away
}

TEST_F(SoundServiceTest, StopAllAndWaitEndEveryPlayer) {
  // Five seconds each; the second plays once.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(service_.PlaySound(PcmWav(kMono8, Samples(kMono8, 40000)), i != 1));
  }
  EXPECT_EQ(service_.PlayingWavCount(), 3u);
  service_.StopAllSounds();
  service_.WaitForSoundPlayers();
  EXPECT_EQ(service_.PlayingWavCount(), 0u);
  // The players were stopped, not played to their end (five seconds each):
  // each had handed over no more than its first two pieces.
  for (const auto& record : output_.records()) {
    EXPECT_LE(record.written.size(), 2 * WavPlayer::kPieceSize);
  }
  // The service plays again afterwards.
  EXPECT_TRUE(service_.PlaySound(PcmWav(kMono8, Samples(kMono8, 80)), false));
}

TEST(SoundServiceGiveUpTest, APlayerWhoseOutputTakesNothingGivesUp) {
  testing::StuckOutput output;
  SoundService service(output, "", 100ms);
  ASSERT_TRUE(service.PlaySound(PcmWav(kMono8, Samples(kMono8, 800)), true));
  EXPECT_EQ(service.PlayingWavCount(), 1u);
  EXPECT_TRUE(Eventually([&] { return service.PlayingWavCount() == 0; }));
}

TEST(SoundServiceMidiTest, WithoutASoundFontMidiIsNotPlayed) {
  RecordingOutput output;
  SoundService service(output, "");
  EXPECT_FALSE(service.PlaySound(Midi(0, 1, 96, {NoteTrack()}), false));
  EXPECT_FALSE(service.MidiPlaying());
  SoundService missing_font(output, "/nonexistent/none.sf2");
  EXPECT_FALSE(missing_font.PlaySound(Midi(0, 1, 96, {NoteTrack()}), true));
  EXPECT_EQ(output.stream_count(), 0u);
}

TEST_F(SoundServiceTest, OneMidiPlayerRendersTheSongAndIsReplacedByTheNext) {
  if (FindGeneralMidiSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font here";
  const Bytes song = Midi(1, 2, 96, {NoteTrack(), NoteTrack(0x30)});
  ASSERT_TRUE(service_.PlaySound(song, true));
  EXPECT_TRUE(service_.MidiPlaying());
  auto heard = [&](std::size_t stream) {
    const auto records = output_.records();
    if (records.size() <= stream) return false;
    return std::any_of(records[stream].written.begin(), records[stream].written.end(),
                       [](std::uint8_t b) { return b != 0; });
  };
  ASSERT_TRUE(Eventually([&] { return heard(0); }));
  EXPECT_EQ(output_.records()[0].format, kStereo);

  // A second song replaces the first at once.
  ASSERT_TRUE(service_.PlaySound(song, false));
  EXPECT_GE(output_.records()[0].discards, 1);
  ASSERT_TRUE(Eventually([&] { return heard(1); }));
  // Played once, it ends by itself (half a second and the last note's release).
  EXPECT_TRUE(Eventually([&] { return !service_.MidiPlaying(); }));

  ASSERT_TRUE(service_.PlaySound(song, true));
  service_.StopMidi();
  EXPECT_FALSE(service_.MidiPlaying());
  // A WAV stop leaves the MIDI player alone, and the other way round.
  ASSERT_TRUE(service_.PlaySound(song, true));
  ASSERT_TRUE(service_.PlaySound(PcmWav(kMono8, Samples(kMono8, 80)), true));
  service_.StopWavSounds();
  EXPECT_TRUE(Eventually([&] { return service_.PlayingWavCount() == 0; }));
  EXPECT_TRUE(service_.MidiPlaying());
  ASSERT_TRUE(service_.PlaySound(PcmWav(kMono8, Samples(kMono8, 80)), true));
  service_.StopMidi();
  EXPECT_FALSE(service_.MidiPlaying());
  EXPECT_EQ(service_.PlayingWavCount(), 1u);
}

TEST(SoundServiceRunTest, TheRunsServiceCanBeReplacedAndIsNeverMadeToStop) {
  // Stopping and waiting before anything played neither make the service
  // nor choose an output.
  StopAllSounds();
  WaitForSoundPlayers();
  EXPECT_FALSE(PlaySound(AsBytes("not a sound"), true));

  RecordingOutput output;
  SoundService service(output, "");
  SetSoundServiceForTesting(&service);
  EXPECT_TRUE(PlaySound(PcmWav(kMono8, Samples(kMono8, 8000)), true));
  EXPECT_EQ(service.PlayingWavCount(), 1u);
  StopAllSounds();
  WaitForSoundPlayers();
  EXPECT_EQ(service.PlayingWavCount(), 0u);
  SetSoundServiceForTesting(nullptr);
}

}  // namespace
}  // namespace tsx
