// The picture box on real widgets: picture placement in its three modes,
// frame and background, background painting for others, and GIF playing on
// its own thread.

#include "controls/PicBox.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "controls/FramePainter.h"
#include "runtime/core/WindowOperations.h"
#include "tests/support/GifWriter.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000601;
constexpr UnitId kBox = 0x16000002;
constexpr int kBorder = 8, kBackColor = 9, kPicture = 10, kPicDrawMode = 11, kPlayAnimation = 12;

const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kGreen(0, 255, 0);

using testing::BoundsOf;
using testing::SolidPng;
using testing::TestUnit;

class PicBoxTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(testing::TestWindow(
        kWindow, 200, 120,
        {TestUnit(kBox, unit_types::kPicBox, "图片框1", {10, 10, 100, 50}, {{9, 0xFFFFFF}})})));
  }
  static PicBox& Box() { return UnitAs<PicBox>(kWindow, kBox); }
  static QImage Shown() { return Grab(WidgetOf(kWindow, kBox)); }
  static void Write(int index, const Value& value) { WriteProperty(kWindow, kBox, index, value); }
};

TEST_F(PicBoxTest, PictureIsPlacedAsTheDrawModeSays) {
  struct Case {
    int mode;
    QSize picture;
    QRect expected;
  };
  const Case cases[] = {
      {0, {40, 20}, {0, 0, 40, 20}},     // top-left at natural size
      {1, {40, 20}, {0, 0, 100, 50}},    // stretched over the box
      {1, {300, 90}, {0, 0, 100, 50}},   // also when larger
      {2, {40, 20}, {30, 15, 40, 20}},   // smaller: centred at natural size
      {2, {200, 50}, {0, 12, 100, 25}},  // too wide: shrunk by the width ratio
      {2, {50, 200}, {44, 0, 12, 50}},   // too high: shrunk by the height ratio
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Write(kPicDrawMode, c.mode);
    Write(kPicture, SolidPng(c.picture.width(), c.picture.height(), kRed));
    const QImage shown = Shown();
    EXPECT_EQ(BoundsOf(shown, kRed), c.expected);
    EXPECT_EQ(BoundsOf(shown, kWhite) | c.expected, shown.rect());  // the rest is background
  }
  SaveScreenshot(kWindow, "/tmp/panel-picbox.png");
}

TEST_F(PicBoxTest, FrameTakesItsWidthAndTransparencyShowsTheBackColor) {
  QImage half(20, 10, QImage::Format_ARGB32);
  half.fill(Qt::transparent);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) half.setPixelColor(x, y, kRed);
  }
  Write(kPicture, testing::PngBytes(half));
  Write(kBorder, 1);  // sunken: two pixels
  Write(kBackColor, static_cast<std::int32_t>(kSystemOrNoColor));
  const QImage shown = Shown();
  EXPECT_EQ(BoundsOf(shown, kRed), QRect(2, 2, 10, 10));
  EXPECT_EQ(shown.pixelColor(15, 5), ButtonFaceColor());  // the PNG's transparent half
  EXPECT_EQ(shown.pixelColor(60, 30), ButtonFaceColor());
  EXPECT_NE(shown.pixelColor(0, 0), ButtonFaceColor());  // the frame
  EXPECT_EQ(ClientWidth(Value(UnitRef{unit_types::kPicBox, kWindow, kBox})), 96);
}

TEST_F(PicBoxTest, BytesThatAreNoPictureLeaveTheBackgroundOnly) {
  Write(kPicture, SolidPng(40, 20, kRed));
  Write(kPicture, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(BoundsOf(Shown(), kWhite), QRect(0, 0, 100, 50));
  EXPECT_EQ(ReadProperty(kWindow, kBox, kPicture), Value(Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PicBoxTest, PaintsItsBackgroundIntoAPainterItIsGiven) {
  Write(kPicture, SolidPng(40, 20, kRed));
  QImage target(100, 50, QImage::Format_RGB32);
  target.fill(Qt::black);
  QPainter painter(&target);
  const QRect area(20, 0, 80, 50);
  Application& app = Application::Instance();
  const WindowHandle handle = Box().handle();
  EXPECT_EQ(app.SendWindowMessage(handle, messages::kPaintBackground,
                                  reinterpret_cast<MessageParam>(&painter),
                                  reinterpret_cast<MessageParam>(&area)),
            messages::kPaintBackgroundAnswer);
  painter.end();
  EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::black));  // outside the rectangle
  EXPECT_EQ(BoundsOf(target, kRed), QRect(20, 0, 20, 20));
  EXPECT_EQ(target.pixelColor(60, 30), kWhite);
  // Without a painter the message is still understood, and paints nothing.
  EXPECT_EQ(app.SendWindowMessage(handle, messages::kPaintBackground, 0, 0),
            messages::kPaintBackgroundAnswer);
}

// Red for 10 ms, then green for a minute: once two frames have been shown
// the box shows green until something stops it.
Bytes RedThenGreenGif() {
  return testing::WriteGif(2, 2, {0xFF0000, 0x00FF00},
                           {{0, 0, 2, 2, {0, 0, 0, 0}, 1, 1}, {0, 0, 2, 2, {1, 1, 1, 1}, 6000, 1}});
}

TEST_F(PicBoxTest, GifPlaysWhilePlayAnimationIsTrueAndStopsWhenThePictureChanges) {
  Write(kPicDrawMode, 1);
  Write(kPicture, RedThenGreenGif());
  ASSERT_TRUE(Box().playing());
  QTRY_VERIFY_WITH_TIMEOUT(Box().frames_shown() >= 2, 10000);
  QTRY_COMPARE_WITH_TIMEOUT(Shown().pixelColor(50, 25), kGreen, 10000);

  // Stopping interrupts the minute-long delay of the second frame.
  Write(kPlayAnimation, false);
  EXPECT_FALSE(Box().playing());
  EXPECT_EQ(Shown().pixelColor(50, 25), kRed);  // still: the first frame

  Write(kPlayAnimation, true);
  ASSERT_TRUE(Box().playing());
  QTRY_VERIFY_WITH_TIMEOUT(Box().frames_shown() >= 2, 10000);
  Write(kPicture, SolidPng(100, 50, kWhite));
  EXPECT_FALSE(Box().playing());
  EXPECT_EQ(BoundsOf(Shown(), kWhite), QRect(0, 0, 100, 50));

  // A box destroyed while it plays stops its thread first.
  Write(kPicture, RedThenGreenGif());
  ASSERT_TRUE(Box().playing());
}

TEST_F(PicBoxTest, PlayingGifShowsTransparentPixelsOverTheFramesBefore) {
  // Green everywhere, then a frame that leaves its left column transparent.
  Write(kPicture,
        testing::WriteGif(2, 1, {0xFF0000, 0x00FF00, 0xFFFFFF},
                          {{0, 0, 2, 1, {1, 1}, 1, 1}, {0, 0, 2, 1, {3, 0}, 6000, 1, 3}}));
  QTRY_VERIFY_WITH_TIMEOUT(Box().frames_shown() >= 2, 10000);
  QTRY_COMPARE_WITH_TIMEOUT(Shown().pixelColor(1, 0), kRed, 10000);
  EXPECT_EQ(Shown().pixelColor(0, 0), kGreen);
  EXPECT_EQ(Shown().pixelColor(2, 0), kWhite);  // the background beside the canvas
}

}  // namespace
}  // namespace tsx
