// The speech object's rules on a fake engine: choosing voices by display
// name, the ranges of rate and volume, the speaking modes, and to which label
// the engine's events go.

#include <gtest/gtest.h>

#include "speech/ETextToSpeech.h"
#include "tests/speech/SpeechFakes.h"

namespace tsx {
namespace {

using testing::RecordingFeedback;

// Records what the speech object asks of it and returns success for every setting, so the tests
// observe only the speech object's own checks.
class FakeEngine final : public SpeechEngine {
 public:
  explicit FakeEngine(std::vector<Text> names) : names(std::move(names)) {}

  std::vector<Text> names;
  std::optional<std::size_t> voice;
  int rate = 0, volume = 100;
  std::vector<SpeechRequest> spoken;
  std::deque<SpeechEvent> events;
  std::function<void()> notify;

  std::vector<Text> VoiceNames() override { return names; }
  bool UseVoice(std::size_t index) override {
    voice = index;
    return true;
  }
  bool SetRate(int r) override {
    rate = r;
    return true;
  }
  bool SetVolume(int v) override {
    volume = v;
    return true;
  }
  // Request ids are 1-based, since each id is the count of requests spoken so far.
  std::optional<std::uint64_t> Speak(SpeechRequest request) override {
    spoken.push_back(std::move(request));
    return spoken.size();
  }
  bool Purge() override { return true; }
  bool WaitUntilIdle(int) override { return true; }
  std::optional<SpeechEvent> NextEvent() override {
    if (events.empty()) return std::nullopt;
    const SpeechEvent e = events.front();
    events.pop_front();
    return e;
  }
  void SetNotify(std::function<void()> n) override { notify = std::move(n); }
  // Writes no file and always reports a complete render, so file tests on this engine check only
  // the speech object's own argument checks.
  FileRender RenderToFile(const SpeechRequest*, const std::string&) override {
    return FileRender::kComplete;
  }

  // Queues events and notifies, as the engine's thread would.
  void Emit(std::initializer_list<std::int32_t> codes) {
    // Each event is tagged with the latest request's id.
    for (std::int32_t code : codes) events.push_back({spoken.size(), code});
    // Calls the callback that the speech object installed with SetNotify, so Emit must only run
    // after that.
    notify();
  }
};

// The raw engine pointer stays valid while speech owns the engine. Because of the declaration
// order, feedback is constructed before speech, which is given a reference to it.
struct Bound {
  explicit Bound(std::vector<Text> names)
      : engine(new FakeEngine(std::move(names))),
        speech(std::unique_ptr<SpeechEngine>(engine), feedback) {}
  RecordingFeedback feedback;
  FakeEngine* engine;
  ETextToSpeech speech;
};

TEST(VoiceSelection, CreationPicksTheFirstVoiceNamingChineseInAnyCaseOrZhongwen) {
  const struct {
    std::vector<Text> names;
    std::optional<std::size_t> chosen;
  } cases[] = {
      {{"English (America)", "Chinese (Mandarin)", "中文（粤语）"}, 1},
      {{"English", "ChInEsE test", "CHINESE"}, 1},
      {{"English", "中文（普通话）", "Chinese"}, 1},  // either keyword, first in order
      {{"", "English", "粤语"}, std::nullopt},        // neither: the engine's default stays
      // A trail byte that reads as an ASCII letter is no keyword's start.
      {{"\x81"
        "chinese"},
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Creation itself picks the voice, so engine->voice shows the choice; nullopt means UseVoice
    // was never called.
    Bound bound(c.names);
    EXPECT_EQ(bound.engine->voice, c.chosen) << ::testing::PrintToString(c.names);
  }
}

TEST(VoiceSelection, NamesMatchByteForByteAndAFailureKeepsTheVoice) {
  Bound bound({"English (America)", "", "Chinese (Mandarin)", "中文（粤语）"});
  // The names are passed through unchanged, including an empty one.
  EXPECT_EQ(bound.speech.GetVoices(), bound.engine->names);
  EXPECT_TRUE(bound.speech.SelectVoice("中文（粤语）"));
  EXPECT_EQ(bound.engine->voice, 3u);
  // Case, a prefix, a partial name and a trailing space each fail, and the engine keeps voice 3.
  for (TextView wrong : {"english (america)", "English", "中文", "Chinese (Mandarin) "}) {
    EXPECT_FALSE(bound.speech.SelectVoice(wrong)) << wrong;
    EXPECT_EQ(bound.engine->voice, 3u);
  }
  EXPECT_TRUE(bound.speech.SelectVoice("English (America)"));
  EXPECT_EQ(bound.engine->voice, 0u);
}

TEST(VoiceSelection, RateAndVolumeRanges) {
  Bound bound({"Chinese"});
  for (int rate : {-10, 0, 10}) EXPECT_TRUE(bound.speech.SetRate(rate)) << rate;
  // INT32_MIN must be rejected without overflowing any range check.
  for (int rate : {-11, 11, INT32_MIN}) EXPECT_FALSE(bound.speech.SetRate(rate)) << rate;
  // Rejected values never reach the engine, so it holds the last accepted rate, 10.
  EXPECT_EQ(bound.engine->rate, 10);
  for (int volume : {0, 55, 100}) EXPECT_TRUE(bound.speech.SetVolume(volume)) << volume;
  for (int volume : {-1, 101}) EXPECT_FALSE(bound.speech.SetVolume(volume)) << volume;
  // Likewise, the volume stays at the last accepted value, 100.
  EXPECT_EQ(bound.engine->volume, 100);
}

TEST(VoiceSelection, AnUnboundObjectDoesNothing) {
  RecordingFeedback feedback;
  // With no engine, every call reports failure, and DeliverEvents must simply return.
  ETextToSpeech speech(nullptr, feedback);
  EXPECT_FALSE(speech.bound());
  EXPECT_TRUE(speech.GetVoices().empty());
  EXPECT_FALSE(speech.SelectVoice(""));
  EXPECT_FALSE(speech.SelectVoice("Chinese"));
  EXPECT_FALSE(speech.SetRate(0));
  EXPECT_FALSE(speech.SetVolume(50));
  EXPECT_FALSE(speech.Speak(0, "你好"));
  EXPECT_FALSE(speech.Stop());
  EXPECT_FALSE(speech.SpeakToFile(0, "你好", "/tmp/never.wav"));
  speech.DeliverEvents();
}

TEST(SpeakingModes, ModesOutOfRangeAreRejectedAndLeaveTheTarget) {
  Bound bound({"Chinese"});
  bound.feedback.live = {{1, 11}, {2, 22}};
  EXPECT_TRUE(bound.speech.Speak(0, "一", std::nullopt, RecordingFeedback::Label(1)));
  // Valid modes are 0 to 3, and a rejected call must not switch the target to label 2.
  for (int mode : {-1, 4}) {
    EXPECT_FALSE(bound.speech.Speak(mode, "二", std::nullopt, RecordingFeedback::Label(2)));
    EXPECT_FALSE(bound.speech.SpeakToFile(mode, "二", "/tmp/never.wav"));
  }
  EXPECT_EQ(bound.engine->spoken.size(), 1u);
  bound.engine->Emit({1, 2});
  // Pumps the posted delivery until both events have been sent.
  bound.feedback.LoopUntil([&] { return bound.feedback.sent.size() == 2; });
  EXPECT_EQ(bound.feedback.CodesSentTo(11), (std::vector<std::int32_t>{1, 2}));
}

TEST(SpeakingModes, EachModeReachesTheEngineAsTextOrMarkup) {
  Bound bound({"Chinese"});
  EXPECT_TRUE(bound.speech.Speak(0, "你好"));
  EXPECT_TRUE(bound.speech.Speak(2, "<emph>好</emph>"));
  // Mode 3 succeeds without sending anything to the engine. Mode 1 reads a file, so a missing one
  // fails, which leaves two requests.
  EXPECT_TRUE(bound.speech.Speak(3, "什么也不说"));
  EXPECT_FALSE(bound.speech.Speak(1, "/no/such/book.txt"));
  ASSERT_EQ(bound.engine->spoken.size(), 2u);
  EXPECT_EQ(bound.engine->spoken[0].kind, SpeechRequest::Kind::kText);
  EXPECT_EQ(bound.engine->spoken[0].utf8, "\xE4\xBD\xA0\xE5\xA5\xBD");
  EXPECT_EQ(bound.engine->spoken[1].kind, SpeechRequest::Kind::kMarkup);
  // Mode 2 reaches the engine as markup already wrapped in SSML.
  EXPECT_EQ(bound.engine->spoken[1].utf8, "<speak><emphasis>\xE5\xA5\xBD</emphasis></speak>");
}

TEST(FeedbackTarget, EventsWaitForAFirstLabelAndStayWithIt) {
  Bound bound({"Chinese"});
  bound.feedback.live = {{1, 11}, {2, 22}};
  // No label yet: the events stay in the engine.
  bound.speech.Speak(0, "一");
  bound.engine->Emit({1, 2});
  // A predicate that never holds just runs posted work for 50 ms.
  bound.feedback.LoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(bound.feedback.sent.empty());
  // The undelivered events stay queued in the engine until a target exists.
  EXPECT_EQ(bound.engine->events.size(), 2u);

  // A reference that is no live label does not become the target.
  bound.speech.Speak(0, "二", std::nullopt, RecordingFeedback::Label(9));
  // Label(9) is not live, and an int32 is not a UnitRef, so both resolve to 0.
  bound.speech.Speak(0, "二", std::nullopt, Value(std::int32_t{5}));
  // Queues nothing but notifies, so that a delivery attempt runs.
  bound.engine->Emit({});
  bound.feedback.LoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_TRUE(bound.feedback.sent.empty());

  // The first label gets the waiting events, oldest first, then the new ones.
  bound.speech.Speak(0, "三", std::nullopt, RecordingFeedback::Label(1));
  bound.engine->Emit({1});
  bound.feedback.LoopUntil([&] { return bound.feedback.sent.size() == 3; });
  // Two waiting events plus one new event give three codes for handle 11.
  EXPECT_EQ(bound.feedback.CodesSentTo(11), (std::vector<std::int32_t>{1, 2, 1}));

  // Speak without a label keeps reporting to it; another label takes over.
  bound.speech.Speak(0, "四");
  bound.engine->Emit({2});
  bound.feedback.LoopUntil([&] { return bound.feedback.sent.size() == 4; });
  bound.speech.Speak(0, "五", std::nullopt, RecordingFeedback::Label(2));
  bound.engine->Emit({1, 2});
  bound.feedback.LoopUntil([&] { return bound.feedback.sent.size() == 6; });
  EXPECT_EQ(bound.feedback.CodesSentTo(11), (std::vector<std::int32_t>{1, 2, 1, 2}));
  EXPECT_EQ(bound.feedback.CodesSentTo(22), (std::vector<std::int32_t>{1, 2}));

  // A destroyed label gets nothing; its events wait for the next label.
  bound.feedback.live.erase(2);
  bound.engine->Emit({1});
  bound.feedback.LoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(bound.feedback.sent.size(), 6u);
  // The event that could not be delivered stays in the engine.
  EXPECT_EQ(bound.engine->events.size(), 1u);
}

TEST(SpeakToFileNames, EmptyAndOverlongNamesAreRefused) {
  Bound bound({"Chinese"});
  EXPECT_FALSE(bound.speech.SpeakToFile(0, "你好", ""));
  // The limit is counted in characters, and 5 + 255 = 260 is one over the longest accepted length.
  EXPECT_FALSE(bound.speech.SpeakToFile(0, "你好", "/tmp/" + Text(255, 'a')));  // 260 units
  EXPECT_TRUE(bound.speech.SpeakToFile(0, "你好", "/tmp/" + Text(254, 'a')));   // 259 units
  // Chinese characters count one unit each, not two bytes.
  EXPECT_TRUE(bound.speech.SpeakToFile(
      0, "你好", "/tmp/" + [] {
        Text name;
        // 254 characters plus 5 give 259 units, although in GBK they take 513 bytes.
        for (int i = 0; i < 254; ++i) name += "字";
        return name;
      }()));
}

}  // namespace
}  // namespace tsx
