// A window's background music: started when the window is created and when
// `BackMusic` or `MusicPlayMode` is written, after the window's old music has
// been stopped.

#include <chrono>
#include <thread>

#include "platform/audio/MidiPlayer.h"
#include "platform/audio/SoundService.h"
#include "runtime/core/WindowProperties.h"
#include "tests/audio/FakeOutputs.h"
#include "tests/audio/SoundBuilders.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

using namespace std::chrono_literals;
namespace wp = window_properties;
using testing::kTestWindowRecord;

constexpr WindowId kWindow = 0x52010031;
constexpr AudioFormat kMono8{.sample_rate = 8000, .channels = 1, .bits_per_sample = 8};

// Long enough to be still playing when the test looks.
Bytes LongWav(std::uint8_t first_byte) {
  Bytes samples = testing::Samples(kMono8, 40000);
  samples[0] = first_byte;
  return testing::PcmWav(kMono8, samples);
}

Bytes Song() {
  return testing::Midi(0, 1, 96, {testing::NoteTrack(0x7F)});
}

class WindowMusicTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    SetSoundServiceForTesting(&service_);
  }
  void TearDown() override {
    UnitWindowTest::TearDown();
    SetSoundServiceForTesting(nullptr);
  }

  [[nodiscard]] bool LoadWindowWithMusic(Bytes music, int mode) {
    return LoadTestWindow(testing::TestWindow(
        kWindow, 200, 100, {}, {{wp::kBackMusic, std::move(music)}, {wp::kMusicPlayMode, mode}}));
  }
  static void Write(int index, const Value& value) {
    WriteProperty(kWindow, kTestWindowRecord, index, value);
  }

  // The WAV players still running, once the count has come to `expected`
  // (stopped players end on their own threads) or a generous time has passed.
  std::size_t SettledWavCount(std::size_t expected) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (service_.PlayingWavCount() != expected && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(5ms);
    }
    return service_.PlayingWavCount();
  }
  // The first sample byte a stream was given, once it has been given one.
  int FirstByteOfStream(std::size_t stream) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < limit) {
      const auto records = output_.records();
      if (!records.at(stream).written.empty()) return records[stream].written[0];
      std::this_thread::sleep_for(5ms);
    }
    return -1;
  }

  testing::RecordingOutput output_;
  SoundService service_{output_, FindGeneralMidiSoundFont()};
};

TEST_F(WindowMusicTest, PlayModeDecidesWhetherAndHowOftenTheMusicPlays) {
  ASSERT_TRUE(LoadWindowWithMusic(LongWav(1), 0));
  EXPECT_EQ(SettledWavCount(1), 1u);

  // Mode 2 stops the music and does not start it again.
  Write(wp::kMusicPlayMode, 2);
  EXPECT_EQ(SettledWavCount(0), 0u);
  EXPECT_EQ(output_.stream_count(), 1u);

  // Mode 1 starts it again, once; mode 0 restarts it, repeating.
  Write(wp::kMusicPlayMode, 1);
  EXPECT_EQ(SettledWavCount(1), 1u);
  Write(wp::kMusicPlayMode, 0);
  EXPECT_EQ(SettledWavCount(1), 1u);
  EXPECT_EQ(output_.stream_count(), 3u);

  // No music: nothing plays.
  Write(wp::kBackMusic, Bytes{});
  EXPECT_EQ(SettledWavCount(0), 0u);
  EXPECT_EQ(output_.stream_count(), 3u);
}

TEST_F(WindowMusicTest, AWindowCreatedWithModeTwoOrWithoutMusicPlaysNothing) {
  ASSERT_TRUE(LoadWindowWithMusic(LongWav(1), 2));
  Write(wp::kCaption, Text("标题"));
  EXPECT_EQ(output_.stream_count(), 0u);
}

TEST_F(WindowMusicTest, NewWavMusicStopsEveryWavSoundAndStartsItself) {
  ASSERT_TRUE(LoadWindowWithMusic(LongWav(1), 0));
  ASSERT_TRUE(PlaySound(LongWav(2), true));  // another WAV sound, not the window's
  EXPECT_EQ(SettledWavCount(2), 2u);
  Write(wp::kBackMusic, LongWav(3));
  EXPECT_EQ(SettledWavCount(1), 1u);
  // The one still playing is the new music.
  ASSERT_EQ(output_.stream_count(), 3u);
  EXPECT_EQ(FirstByteOfStream(2), 3);
}

TEST_F(WindowMusicTest, MidiMusicStopsOnlyTheMidiPlayer) {
  if (FindGeneralMidiSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font here";
  ASSERT_TRUE(LoadWindowWithMusic(Song(), 0));
  EXPECT_TRUE(service_.MidiPlaying());
  ASSERT_TRUE(PlaySound(LongWav(2), true));

  // The old music was MIDI: the WAV sound plays on.
  Write(wp::kMusicPlayMode, 2);
  EXPECT_FALSE(service_.MidiPlaying());
  EXPECT_EQ(SettledWavCount(1), 1u);

  // From MIDI to WAV: the MIDI player stops, the WAV music starts beside the
  // other WAV sound.
  Write(wp::kMusicPlayMode, 0);
  EXPECT_TRUE(service_.MidiPlaying());
  Write(wp::kBackMusic, LongWav(3));
  EXPECT_FALSE(service_.MidiPlaying());
  EXPECT_EQ(SettledWavCount(2), 2u);
}

}  // namespace
}  // namespace tsx
