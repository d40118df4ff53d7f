// Speech events reaching a real label: label references resolve only to
// live labels, the feedback message raises the label's event with the code,
// and the speech object's events arrive through the event loop.

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "controls/SpeechFeedback.h"
#include "runtime/core/WindowOperations.h"
#include "speech/ETextToSpeech.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

using testing::Bind;
using testing::event_journal;
using testing::TestUnit;
using testing::TestWindow;

constexpr WindowId kWindow = 0x52010001;
constexpr UnitId kLabel = 0x16000001;
constexpr UnitId kButton = 0x16000002;
// References to the two units; only the label's may resolve to a handle.
const Value kLabelRef = UnitRef{unit_types::kLabel, kWindow, kLabel};
const Value kButtonRef = UnitRef{unit_types::kButton, kWindow, kButton};

class SpeechFeedbackTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    // Only the label binds kOwnFirst, the event the feedback raises, so the journal records it for
    // the label alone.
    ASSERT_TRUE(LoadTestWindow(
        TestWindow(kWindow, 300, 200,
                   {TestUnit(kLabel, unit_types::kLabel, "标签1", {10, 10, 60, 20}, {},
                             Bind({events::kOwnFirst})),
                    TestUnit(kButton, unit_types::kButton, "按钮1", {10, 40, 60, 24})})));
  }

  // Runs the event loop until the label has seen `n` feedback events.
  bool LoopUntilLabelEvents(std::size_t n) {
    QElapsedTimer timer;
    timer.start();
    // Processes events in slices of up to 50 ms and gives up after 20 seconds; the return value
    // tells whether n events arrived.
    while (event_journal.EventsOf(kLabel).size() < n && timer.elapsed() < 20000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    return event_journal.EventsOf(kLabel).size() >= n;
  }

  // First arguments of the label's kOwnFirst events in journal order, checking that each second
  // argument is 0.
  std::vector<std::int32_t> LabelCodes() const {
    std::vector<std::int32_t> codes;
    for (const EventArgs& e : event_journal.entries())
      if (e.unit == kLabel && e.event == events::kOwnFirst) {
        codes.push_back(e.args[0]);
        EXPECT_EQ(e.args[1], 0);
      }
    return codes;
  }

  RuntimeSpeechFeedback feedback_;
};

TEST_F(SpeechFeedbackTest, OnlyLiveLabelsResolveAndReceiveTheMessage) {
  // Nonzero means the reference named a live label. A button, an integer, an empty value and an
  // unknown unit ID all give 0.
  const std::int32_t handle = feedback_.Resolve(kLabelRef);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(feedback_.Resolve(kButtonRef), 0);
  EXPECT_EQ(feedback_.Resolve(Value(std::int32_t{5})), 0);
  EXPECT_EQ(feedback_.Resolve(Value()), 0);
  EXPECT_EQ(feedback_.Resolve(UnitRef{unit_types::kLabel, kWindow, 0x16000099}), 0);

  feedback_.Send(handle, 2);
  EXPECT_EQ(LabelCodes(), (std::vector<std::int32_t>{2}));

  // Once the label is destroyed, its reference no longer resolves and the old handle delivers
  // nothing.
  DestroyUnit(kLabelRef, true);
  EXPECT_EQ(feedback_.Resolve(kLabelRef), 0);
  feedback_.Send(handle, 1);  // a destroyed label receives nothing
  EXPECT_EQ(LabelCodes(), (std::vector<std::int32_t>{2}));
}

TEST_F(SpeechFeedbackTest, PostedWorkRunsWhenTheLoopRuns) {
  bool ran = false;
  // Post only queues the work; it runs on the next pass of the event loop.
  feedback_.Post([&] { ran = true; });
  EXPECT_FALSE(ran);
  QApplication::processEvents();
  EXPECT_TRUE(ran);
}

TEST_F(SpeechFeedbackTest, SpeechEventsReachTheLabelThroughTheLoop) {
  ::setenv("TSX_AUDIO", "null", 1);
  ETextToSpeech speech(feedback_);
  ASSERT_TRUE(speech.bound());
  // Only the first call names the label, yet four events reach it, two per utterance, with codes
  // 1, 2, 1, 2.
  EXPECT_TRUE(speech.Speak(0, "你好。", std::nullopt, kLabelRef));
  EXPECT_TRUE(speech.Speak(0, "再见。"));
  ASSERT_TRUE(LoopUntilLabelEvents(4));
  EXPECT_EQ(LabelCodes(), (std::vector<std::int32_t>{1, 2, 1, 2}));
}

}  // namespace
}  // namespace tsx
