// The progress bar and the track bar on real widgets: clamping and the full
// bar, the slider's position events from keys and dragging (and none from
// the release or the program's own writes), ordered ranges and limits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include "controls/ProcessBar.h"
#include "controls/SliderBar.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000301;
constexpr UnitId kBar = 0x16000002;
constexpr UnitId kSlider = 0x16000003;
constexpr UnitId kVerticalBar = 0x16000004;

namespace bar {
// Property indexes of the progress bar as passed to WriteProperty and ReadInteger.
constexpr int kBorder = 8, kVertical = 9, kSmooth = 10, kMinimum = 11, kMaximum = 12,
              kPosition = 13;
}
namespace slider {
// Property indexes of the slider; they overlap the bar's numbers, so each is only meaningful for
// its own unit type.
constexpr int kTickFrequency = 11, kSelectionEnabled = 12, kSelectionStart = 13,
              kSelectionLength = 14, kPageSize = 15, kLineSize = 16, kMinimum = 17, kMaximum = 18,
              kPosition = 19;
}

// The bar's fill colour; pixels are compared against it exactly.
const QColor kBarGreen(6, 176, 37);

// The position the handler of each position-changed event read.
std::vector<int> positions;

// Bound to the slider's own-first event. It reads the position back through the property interface
// while the event runs, so the recorded list shows whether the new position was stored before the
// event was raised.
HandlerResult RecordPosition(const EventArgs& e) {
  positions.push_back(ToInteger(ReadProperty(kWindow, e.unit, slider::kPosition)));
  return std::nullopt;
}

using testing::TestUnit;

// The smooth bar is 256 pixels wide. The slider runs 1 to 10 from position 5 with RecordPosition
// bound. The vertical bar is 24 x 120 at position 50.
WindowTemplate MakeWindow() {
  std::vector<UnitTemplate> units = {
      TestUnit(kBar, unit_types::kProcessBar, "进度条1", {10, 10, 256, 24},
               {{bar::kBorder, 3}, {bar::kSmooth, true}}, {}, unit_flags::kVisible),
      TestUnit(kSlider, unit_types::kSliderBar, "滑块条1", {10, 50, 200, 30},
               {{slider::kMinimum, 1}, {slider::kMaximum, 10}, {slider::kPosition, 5}},
               {{events::kOwnFirst, &RecordPosition}}),
      TestUnit(kVerticalBar, unit_types::kProcessBar, "进度条2", {300, 10, 24, 120},
               {{bar::kVertical, true}, {bar::kBorder, 1}, {bar::kPosition, 50}}, {},
               unit_flags::kVisible),
  };
  return testing::TestWindow(kWindow, 360, 200, std::move(units));
}

class ProgressSliderTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    // positions is shared by all tests, so it is emptied before each window is loaded.
    positions.clear();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
    window_ = WindowWidgetOf(kWindow);
  }
  static Unit& UnitOf(UnitId id) { return UnitWindowTest::UnitOf(kWindow, id); }
  // The slider unit's widget is a QSlider; the static cast depends on that.
  static QSlider* Slider() { return static_cast<QSlider*>(UnitOf(kSlider).widget()); }
  static int Read(UnitId id, int index) { return ReadInteger(kWindow, id, index); }
  // Where the style puts the thumb of a horizontal slider without a border.
  static QRect HandleRect(QSlider* s) {
    // The option is filled from the slider's current state so that subControlRect returns the
    // rectangle the widget paints the thumb in.
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.tickPosition = s->tickPosition();
    option.tickInterval = s->tickInterval();
    return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
  }
  static double Filled() { return UnitAs<ProcessBar>(kWindow, kBar).FilledFraction(); }
  static void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The event's button is always left; the buttons argument lets a release report none held.
    // sendEvent is synchronous, so any handler has run on return.
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }

  QWidget* window_ = nullptr;
};

TEST_F(ProgressSliderTest, ProcessBarClampsItsValuesAndOrdersItsRange) {
  struct Case {
    int minimum, maximum, position;
    int stored_minimum, stored_position;
    double filled;
  };
  // After ordering the ends, the fill is (position − low) / (high − low), kept within 0 to 1. For
  // example, 75 between 100 and 0 gives 0.75, although the minimum is stored as the 100 written.
  const Case cases[] = {
      {0, 100, 25, 0, 25, 0.25},        {0, 100, 150, 0, 150, 1.0},  // above the maximum: full
      {-20, 100, -5, 0, 0, 0.0},                                     // negative values count as 0
      {100, 0, 75, 100, 75, 0.75},       // the smaller end is the low end
      {50, 100, 10, 50, 10, 0.0},        // below the minimum: empty
      {0, 40000, 32767, 0, 32767, 1.0},  // 40000 is stored as 32767
  };
  for (const Case& c : cases) {
    // Each case has a different position, so the trace names the failing row.
    SCOPED_TRACE(c.position);
    WriteProperty(kWindow, kBar, bar::kMinimum, c.minimum);
    WriteProperty(kWindow, kBar, bar::kMaximum, c.maximum);
    WriteProperty(kWindow, kBar, bar::kPosition, c.position);
    EXPECT_EQ(Read(kBar, bar::kMinimum), c.stored_minimum);
    EXPECT_EQ(Read(kBar, bar::kPosition), c.stored_position);
    EXPECT_DOUBLE_EQ(Filled(), c.filled);
  }
}

TEST_F(ProgressSliderTest, ProcessBarAboveTheMaximumShowsFull) {
  // 500 is above the maximum, so the fill must reach the far edge.
  WriteProperty(kWindow, kBar, bar::kPosition, 500);
  QImage image = UnitOf(kBar).widget()->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 12), QColor(160, 160, 160));  // the shallow border
  // The fill starts at x = 1, just inside the border column at x = 0, and reaches x = 254 of the
  // 256-pixel bar.
  EXPECT_EQ(image.pixelColor(1, 12), kBarGreen);
  EXPECT_EQ(image.pixelColor(254, 12), kBarGreen);

  // Blocks leave gaps; the smooth bar does not. Smooth re-creates the unit.
  WriteProperty(kWindow, kBar, bar::kSmooth, false);
  image = UnitOf(kBar).widget()->grab().toImage();
  int gaps = 0;
  // Counts any non-green pixel across the inside; more than 10 is taken as the gaps between
  // blocks.
  for (int x = 1; x < 255; ++x) gaps += image.pixelColor(x, 12) != kBarGreen;
  EXPECT_GT(gaps, 10);

  // A vertical bar fills from the bottom.
  image = UnitOf(kVerticalBar).widget()->grab().toImage();
  // y = 110 lies near the bottom of the 120-pixel bar and y = 10 near its top, so at position 50
  // only the lower one is filled.
  EXPECT_EQ(image.pixelColor(12, 110), kBarGreen);
  EXPECT_NE(image.pixelColor(12, 10), kBarGreen);
  window_->grab().save("/tmp/boxes-progress-slider.png");
}

TEST_F(ProgressSliderTest, SliderKeysRaiseAnEventPerStepWithThePositionStoredFirst) {
  QSlider* s = Slider();
  s->setFocus();
  // Written before the keys so that PageDown moves by 3; the write itself raises no event.
  WriteProperty(kWindow, kSlider, slider::kPageSize, 3);
  // From 5 with a line step of 1: Right and Down each step up (6, 7), Up steps down (6), PageDown
  // adds the page (9), Home goes to the minimum 1 and End to the maximum 10.
  QTest::keyClick(s, Qt::Key_Right);
  QTest::keyClick(s, Qt::Key_Down);
  QTest::keyClick(s, Qt::Key_Up);
  QTest::keyClick(s, Qt::Key_PageDown);
  QTest::keyClick(s, Qt::Key_Home);
  QTest::keyClick(s, Qt::Key_Home);  // already there: no change, no event
  QTest::keyClick(s, Qt::Key_End);
  EXPECT_EQ(positions, (std::vector<int>{6, 7, 6, 9, 1, 10}));
  EXPECT_EQ(Read(kSlider, slider::kPosition), 10);
}

TEST_F(ProgressSliderTest, SliderDraggingRaisesEventsButTheReleaseDoesNot) {
  QSlider* s = Slider();
  // Pressing the thumb's centre grabs it instead of paging along the track.
  const QRect handle = HandleRect(s);
  QPoint at = handle.center();
  SendMouse(s, QEvent::MouseButtonPress, at, Qt::LeftButton);
  EXPECT_TRUE(s->isSliderDown());
  // Five moves of 20 pixels to the right drag the thumb past its start at 5.
  for (int i = 0; i < 5; ++i) {
    at += QPoint(20, 0);
    SendMouse(s, QEvent::MouseMove, at, Qt::LeftButton);
  }
  ASSERT_FALSE(positions.empty());
  // The handler saw the position already stored, so the last recorded value equals the stored one.
  EXPECT_EQ(positions.back(), Read(kSlider, slider::kPosition));
  EXPECT_GT(positions.back(), 5);
  // Event count at the end of the drag; the release must not add one.
  const std::size_t during_drag = positions.size();
  SendMouse(s, QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_FALSE(s->isSliderDown());
  EXPECT_EQ(positions.size(), during_drag);
}

TEST_F(ProgressSliderTest, SliderWritesClampOrderAndLimitWithoutEvents) {
  QSlider* s = Slider();
  // 40 is above the maximum 10, so it is stored and shown as 10.
  WriteProperty(kWindow, kSlider, slider::kPosition, 40);
  EXPECT_EQ(Read(kSlider, slider::kPosition), 10);
  EXPECT_EQ(s->value(), 10);
  // Minimum 30 above maximum 10 is ordered into the range 10 to 30 on the widget.
  WriteProperty(kWindow, kSlider, slider::kMinimum, 30);  // now 10 to 30, ordered
  EXPECT_EQ(s->minimum(), 10);
  EXPECT_EQ(s->maximum(), 30);
  WriteProperty(kWindow, kSlider, slider::kPosition, -4);
  EXPECT_EQ(Read(kSlider, slider::kPosition), 10);

  // Steps and the tick frequency are limited to the range's width, at least 1.
  WriteProperty(kWindow, kSlider, slider::kPageSize, 1000);
  WriteProperty(kWindow, kSlider, slider::kLineSize, 0);
  WriteProperty(kWindow, kSlider, slider::kTickFrequency, 500);
  EXPECT_EQ(s->pageStep(), 20);
  EXPECT_EQ(Read(kSlider, slider::kLineSize), 1);
  EXPECT_EQ(s->singleStep(), 1);
  EXPECT_EQ(s->tickInterval(), 20);
  // With the minimum still 30, this gives 10 to 10, width 0, so tick frequency 0 falls to the
  // floor of 1.
  WriteProperty(kWindow, kSlider, slider::kMaximum, 10);  // an empty range
  WriteProperty(kWindow, kSlider, slider::kTickFrequency, 0);
  EXPECT_EQ(s->tickInterval(), 1);
  // None of these writes raised an event, including those that changed the position by clamping.
  EXPECT_TRUE(positions.empty());
}

TEST_F(ProgressSliderTest, SliderShowsItsSelectionClampedIntoTheRange) {
  // Written while the selection is disabled; the unit reports none until it is enabled.
  WriteProperty(kWindow, kSlider, slider::kSelectionStart, 3);
  WriteProperty(kWindow, kSlider, slider::kSelectionLength, 40);
  auto& unit = UnitAs<SliderBar>(kWindow, kSlider);
  EXPECT_FALSE(unit.Selection().has_value());
  WriteProperty(kWindow, kSlider, slider::kSelectionEnabled, true);  // re-creates the unit
  // Enabling re-creates the unit, so it is looked up again; the earlier reference belongs to the
  // replaced unit.
  auto& rebuilt = UnitAs<SliderBar>(kWindow, kSlider);
  // Start 3 with length 40 runs past the maximum, so the shown selection ends at 10.
  EXPECT_EQ(rebuilt.Selection(), std::make_pair(3, 10));
  EXPECT_EQ(Read(kSlider, slider::kPosition), 5);        // carried into the new unit
  WriteProperty(kWindow, kSlider, slider::kMinimum, 4);  // range writes re-apply it
  // The new minimum 4 pulls the start up from 3.
  EXPECT_EQ(rebuilt.Selection(), std::make_pair(4, 10));

  const QImage image = rebuilt.widget()->grab().toImage();
  int selection_pixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // An exact-colour count; more than 100 such pixels shows the selection band is drawn.
      selection_pixels += image.pixelColor(x, y) == QColor(0, 120, 215);
    }
  }
  EXPECT_GT(selection_pixels, 100);
  window_->grab().save("/tmp/boxes-slider-selection.png");
}

}  // namespace
}  // namespace tsx
