// The speech object on the real espeak-ng engine, playing into a recording
// output: the order of events, stopping, waiting, speaking into files and
// bad input.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/CodePage.h"
#include "speech/ETextToSpeech.h"
#include "speech/EspeakEngine.h"
#include "tests/speech/SpeechFakes.h"
#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::RecordingAudioOutput;
using testing::RecordingFeedback;

// Every request that names Label() reports to this handle, because the fixture maps label unit 1
// to it in the feedback's live table.
constexpr std::int32_t kHandle = 7;

// Runs the real espeak-ng engine into a RecordingAudioOutput that, by default, plays four times as
// fast as real time, so the tests finish sooner while keeping the order of events.
class SpeechPlayback : public ::testing::Test {
 protected:
  // The engine reaches the output through a lambda that captures this, so output_ must be
  // constructed before speech_ is, and the member order below provides that.
  explicit SpeechPlayback(double speed = 4.0)
      : output_(speed),
        speech_(MakeEspeakEngine([this]() -> AudioOutput& { return output_; }), feedback_) {
    // Unit 1 resolves to kHandle, so codes for Label() land in Codes(); any other unit resolves to
    // 0.
    feedback_.live = {{1, kHandle}};
  }

  std::vector<std::int32_t> Codes() const { return feedback_.CodesSentTo(kHandle); }
  // Runs the posted work until at least n codes have reached kHandle, and is false after
  // LoopUntil's default 20 s limit.
  bool LoopUntilCodes(std::size_t n) {
    return feedback_.LoopUntil([&] { return Codes().size() >= n; });
  }
  static Value Label() { return RecordingFeedback::Label(1); }

  // Members are destroyed in reverse order, so speech_ and its engine go before the feedback and
  // output they use.
  RecordingAudioOutput output_;
  RecordingFeedback feedback_;
  ETextToSpeech speech_;
};

// Playing in real time, for the tests about time.
class RealTimePlayback : public SpeechPlayback {
 protected:
  RealTimePlayback() : SpeechPlayback(1.0) {}
};

TEST_F(SpeechPlayback, TwoRequestsAreSpokenOneAfterTheOther) {
  ASSERT_TRUE(speech_.bound());
  EXPECT_EQ(output_.streams_opened(), 0) << "no sound device is opened before speech";
  EXPECT_TRUE(speech_.Speak(0, "第一句。", std::nullopt, Label()));
  EXPECT_TRUE(speech_.Speak(0, "第二句话。"));
  // Each request yields a start code 1 and then an end code 2. The second Speak names no label but
  // still reports to the first one, so four codes are expected.
  ASSERT_TRUE(LoopUntilCodes(4));
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{1, 2, 1, 2}));
  EXPECT_GT(output_.frames_written(), 0);
  EXPECT_EQ(output_.format(), EspeakOutputFormat());
}

TEST_F(SpeechPlayback, WaitingWithoutLimitReturnsAfterTheEnd) {
  const auto start = steady_clock::now();
  EXPECT_TRUE(speech_.Speak(0, "你好，世界。今天天气很好。", -1, Label()));
  // A wait of -1 blocks until the request ends, so all frames have been written by now.
  const std::int64_t frames = output_.frames_written();
  // About three seconds of speech, played four times as fast.
  EXPECT_GT(frames, EspeakOutputFormat().sample_rate);
  // This is the least time four-times playback can take, with 100 ms of slack. For example, frames
  // worth 3 s give 1000*3/4 - 100 = 650 ms.
  EXPECT_GE(steady_clock::now() - start,
            milliseconds(1000 * frames / EspeakOutputFormat().sample_rate / 4 - 100));
  // The events were not delivered during the wait; the loop delivers them.
  EXPECT_TRUE(Codes().empty());
  ASSERT_TRUE(LoopUntilCodes(2));
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(RealTimePlayback, WaitingWithALimitReturnsWhileSpeechGoesOn) {
  const auto start = steady_clock::now();
  // At real-time pace, this text takes more than 500 ms, so the wait limit ends the call and
  // speech keeps going.
  EXPECT_TRUE(speech_.Speak(0, "这是一段很长的文字，要读很久很久，远远超过半秒钟。", 500, Label()));
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(450));
  EXPECT_LT(waited, milliseconds(3000));
  // Stops the unfinished speech so that it does not run into the fixture's teardown.
  EXPECT_TRUE(speech_.Stop());
}

TEST_F(RealTimePlayback, StopEndsTheSpokenRequestAndDropsTheQueuedOnes) {
  speech_.Speak(0, "这一页要读很久很久。这一页要读很久很久。这一页要读很久很久。", std::nullopt,
                Label());
  speech_.Speak(0, "排队的第二页。");
  speech_.Speak(0, "排队的第三页。");
  // Waiting for the first start code makes sure that Stop hits the first request while it is being
  // spoken.
  ASSERT_TRUE(LoopUntilCodes(1));
  EXPECT_TRUE(speech_.Stop());
  ASSERT_TRUE(LoopUntilCodes(2));
  // The request being spoken ends; the queued ones never start.
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{1, 2}));
  // Discard wakes the Write that is sleeping in the recording stream, which is how the stopped
  // speech ends at once.
  EXPECT_GE(output_.discards(), 1);

  // The next request starts at once.
  const auto start = steady_clock::now();
  speech_.Speak(0, "马上开始。");
  ASSERT_TRUE(LoopUntilCodes(3));
  EXPECT_LT(steady_clock::now() - start, milliseconds(2000));
  ASSERT_TRUE(LoopUntilCodes(4));
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{1, 2, 1, 2}));
  EXPECT_TRUE(speech_.Stop()) << "Stop with nothing queued";
}

// Empty, punctuation-only, invalid and malformed texts must each still produce a start and an end
// code, and a huge text must stay stoppable.
TEST_F(SpeechPlayback, BadTextIsSpokenAsFarAsItGoesAndNeverHangs) {
  Text megabyte;
  while (megabyte.size() < (1u << 20)) megabyte += "很长的一本书，";
  const Text cases[] = {
      "",
      "，。！？……",            // only punctuation
      "\xFF\xFE\x81\x30\xA1",  // invalid GBK
  };
  speech_.Speak(0, "开始", std::nullopt, Label());
  for (const Text& text : cases) EXPECT_TRUE(speech_.Speak(0, text));
  // Markup espeak-ng may reject must not hang either.
  EXPECT_TRUE(speech_.Speak(2,
                            "<voice required=\"Gender=Female\"><rate speed=\"-5\">好<silence "
                            "msec=\"100\"/></voice></rate><<<&&& <emph unclosed"));
  EXPECT_TRUE(speech_.Speak(0, megabyte));
  ASSERT_TRUE(LoopUntilCodes(10));
  // Five requests (the opening one, three cases and the markup) give five 1,2 pairs.
  EXPECT_EQ(Codes(), (std::vector<std::int32_t>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
  // The eleventh code is the megabyte's start, so Stop lands during that request and must still
  // produce its end code 2.
  ASSERT_TRUE(LoopUntilCodes(11));  // the megabyte has started
  speech_.Stop();
  ASSERT_TRUE(LoopUntilCodes(12));
  EXPECT_EQ(Codes().back(), 2);
}

// A wave file's header fields and its samples.
struct Wave {
  std::string riff, wave, fmt, data;
  int format = 0, channels = 0, sample_rate = 0, bits = 0;
  std::uint32_t riff_size = 0, data_size = 0;
  std::vector<std::int16_t> samples;
};

// Builds a little-endian unsigned value from n bytes, taking the highest byte first. For example,
// bytes 0x10 0x00 give 0x0010 = 16.
std::uint32_t Le(const std::string& bytes, std::size_t at, int n) {
  std::uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Reads a fixed 44-byte header, with fmt at 12 and the data chunk header at 36. A file shorter
// than 44 bytes gives an empty Wave, so the callers' checks fail instead of reading past the end.
Wave ReadWave(const std::filesystem::path& path) {
  const std::string bytes = testing::ReadNativeFile(path);
  Wave w;
  if (bytes.size() < 44) return w;
  w.riff = bytes.substr(0, 4);
  w.riff_size = Le(bytes, 4, 4);
  w.wave = bytes.substr(8, 4);
  w.fmt = bytes.substr(12, 4);
  w.format = static_cast<int>(Le(bytes, 20, 2));
  w.channels = static_cast<int>(Le(bytes, 22, 2));
  w.sample_rate = static_cast<int>(Le(bytes, 24, 4));
  w.bits = static_cast<int>(Le(bytes, 34, 2));
  w.data = bytes.substr(36, 4);
  w.data_size = Le(bytes, 40, 4);
  // Samples are read in pairs of bytes from 44 onward, and an odd trailing byte is ignored. The
  // cast to int16 turns 0xFFFF into -1.
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
    w.samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)));
  // Both size fields must agree with the actual file length, which holds even when the data chunk
  // is empty.
  EXPECT_EQ(w.riff_size, bytes.size() - 8);
  EXPECT_EQ(w.data_size, bytes.size() - 44);
  return w;
}

TEST_F(SpeechPlayback, SpeakToFileReplacesTheFileAndLaterSpeechIsHeard) {
  testing::TempFolder folder;
  const auto path = folder.path() / std::filesystem::path(u8"朗读.wav");
  // Filling the file with 100000 bytes first shows that SpeakToFile replaces the old content
  // rather than writing over part of it.
  testing::WriteNativeFile(path, std::string(100000, 'x'));
  // The speech API takes GBK text, so the UTF-8 path is converted before it is passed.
  const Text name = Utf8ToGbk(path.string());

  EXPECT_TRUE(speech_.SpeakToFile(0, "你好，欢迎使用小说阅读器", name));
  EXPECT_FALSE(speech_.last_file_was_cut());
  const Wave wave = ReadWave(path);
  EXPECT_EQ(wave.riff, "RIFF");
  EXPECT_EQ(wave.wave, "WAVE");
  EXPECT_EQ(wave.fmt, "fmt ");
  EXPECT_EQ(wave.data, "data");
  EXPECT_EQ(wave.format, 1);
  EXPECT_EQ(wave.channels, 1);
  EXPECT_EQ(wave.bits, 16);
  EXPECT_EQ(wave.sample_rate, EspeakOutputFormat().sample_rate);
  // More than 1.5 s of samples is expected from this sentence.
  EXPECT_GT(wave.samples.size(), static_cast<std::size_t>(wave.sample_rate) * 3 / 2);
  int peak = 0;
  for (std::int16_t s : wave.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 1000) << "not silence";
  EXPECT_EQ(output_.frames_written(), 0) << "nothing of the file reached the loudspeaker";

  // Volume scales the samples.
  speech_.SetVolume(50);
  EXPECT_TRUE(speech_.SpeakToFile(0, "你好，欢迎使用小说阅读器", name));
  int half_peak = 0;
  for (std::int16_t s : ReadWave(path).samples)
    half_peak = std::max(half_peak, std::abs(static_cast<int>(s)));
  // espeak-ng varies a little between runs, so the halving is checked loosely.
  EXPECT_NEAR(half_peak, peak / 2, peak / 50);

  // Speaking to the loudspeaker after file output must still work.
  EXPECT_TRUE(speech_.Speak(0, "喇叭", -1, Label()));
  EXPECT_GT(output_.frames_written(), 0);

  // Mode 3 and a missing text file give a file without speech.
  for (const auto& [mode, text] : {std::pair{3, Text("什么")}, {1, Text("/no/such/book.txt")}}) {
    // Both calls succeed and leave a valid header with no samples.
    EXPECT_TRUE(speech_.SpeakToFile(mode, text, name));
    EXPECT_TRUE(ReadWave(path).samples.empty());
  }
}

TEST_F(SpeechPlayback, SpeakToFileRefusesFoldersItCannotWriteAndKeepsTheSpeaker) {
  testing::TempFolder folder;
  const auto locked = folder.path() / "locked";
  // Mode 0500 leaves the folder readable but not writable.
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0500);
  // Root passes the write check despite the mode, so the locked-folder case only runs when the
  // rights are enforced.
  const bool root_ignores_rights = ::access(locked.c_str(), W_OK) == 0;
  EXPECT_FALSE(
      speech_.SpeakToFile(0, "你好", Utf8ToGbk((folder.path() / "missing/a.wav").string())));
  if (!root_ignores_rights) {
    EXPECT_FALSE(speech_.SpeakToFile(0, "你好", Utf8ToGbk((locked / "a.wav").string())));
  }
  // A folder's own path is no writable file name.
  EXPECT_FALSE(speech_.SpeakToFile(0, "你好", Utf8ToGbk(folder.path().string())));
  // After each refusal, the loudspeaker path must still play.
  EXPECT_TRUE(speech_.Speak(0, "还在", -1));
  EXPECT_GT(output_.frames_written(), 0);
}

TEST_F(RealTimePlayback, SpeakToFileDuringSpeechKeepsTheTwoApart) {
  testing::TempFolder folder;
  const auto path = folder.path() / "a.wav";
  speech_.Speak(0, "先在喇叭里读这一句。然后再读这一句。", std::nullopt, Label());
  // Waiting for the start code puts the SpeakToFile call in the middle of loudspeaker speech.
  ASSERT_TRUE(LoopUntilCodes(1));
  const std::int64_t before = output_.frames_written();
  EXPECT_TRUE(speech_.SpeakToFile(0, "写进文件", Utf8ToGbk(path.string())));
  const Wave wave = ReadWave(path);
  EXPECT_GT(wave.samples.size(), 0u);
  // The file holds only its own text: about a second, not the page.
  EXPECT_LT(wave.samples.size(), static_cast<std::size_t>(wave.sample_rate) * 3);
  // The interrupted page must still reach its end code after the file is written.
  ASSERT_TRUE(LoopUntilCodes(2));
  EXPECT_GT(output_.frames_written(), before) << "the loudspeaker went on afterwards";
}

}  // namespace
}  // namespace tsx
