// The window's background: its colour, its picture in the four display modes,
// and the background-paint message that units without a background of their
// own use to have it painted under them.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controls/Colors.h"
#include "controls/WindowUnit.h"
#include "runtime/core/WindowProperties.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

namespace wp = window_properties;
using testing::PngBytes;
using testing::SolidImage;

constexpr WindowId kWindow = 0x52000301;
constexpr int kClientWidth = 200, kClientHeight = 150;
const QColor kWhite(255, 255, 255);

class WindowBackgroundTest : public testing::UnitWindowTest {
 protected:
  // A window without a frame, so that its client area is the size given.
  [[nodiscard]] bool LoadWindow(std::vector<PropertySetting> properties) {
    properties.push_back({wp::kBorder, 0});
    return LoadTestWindow(
        testing::TestWindow(kWindow, kClientWidth, kClientHeight, {}, std::move(properties)));
  }
  static WindowWidget* Window() { return static_cast<WindowWidget*>(WindowWidgetOf(kWindow)); }
  static QImage Client() { return Grab(Window()->client()); }
  static void Write(int index, const Value& value) {
    WriteProperty(kWindow, testing::kTestWindowRecord, index, value);
  }
};

// A picture with a red top-left pixel on green, so that each copy of it shows.
QImage MarkedImage(int width, int height) {
  QImage image = SolidImage(width, height, QColor(0, 160, 0));
  image.setPixel(0, 0, qRgb(255, 0, 0));
  return image;
}

TEST_F(WindowBackgroundTest, TiledPictureRepeatsAcrossAndDown) {
  // Tiling is the display mode a new window starts with.
  ASSERT_TRUE(
      LoadWindow({{wp::kBackColor, 0xFFFFFF}, {wp::kPicture, PngBytes(MarkedImage(30, 20))}}));
  ASSERT_EQ(Window()->client()->size(), QSize(kClientWidth, kClientHeight));
  const QImage client = Client();
  for (const QPoint at : {QPoint(0, 0), QPoint(30, 0), QPoint(0, 20), QPoint(180, 140)}) {
    EXPECT_EQ(client.pixel(at), qRgb(255, 0, 0)) << at.x() << "," << at.y();
  }
  // The last, partial column and row are picture too, not background.
  EXPECT_EQ(client.pixel(199, 149), qRgb(0, 160, 0));
  EXPECT_EQ(client.pixel(31, 21), qRgb(0, 160, 0));
}

TEST_F(WindowBackgroundTest, EachDisplayModePlacesThePictureAndFillsTheRestWithTheColour) {
  struct Case {
    int mode;
    QSize picture;
    QRect covered;
  } const cases[] = {
      {0, {50, 40}, {0, 0, 50, 40}},      // top-left at natural size
      {0, {300, 40}, {0, 0, 200, 40}},    // cut at the client's edge
      {2, {50, 40}, {75, 55, 50, 40}},    // smaller: centred at natural size
      {2, {400, 100}, {0, 50, 200, 50}},  // wider: shrunk by the width ratio, centred
      {2, {100, 300}, {75, 0, 50, 150}},  // taller: shrunk by the height ratio
      {3, {10, 10}, {0, 0, 200, 150}},    // stretched over the whole client area
  };
  ASSERT_TRUE(LoadWindow({{wp::kBackColor, 0xFFFFFF}}));
  for (const Case& c : cases) {
    Write(wp::kPicDrawMode, c.mode);
    Write(wp::kPicture, PngBytes(SolidImage(c.picture.width(), c.picture.height(), Qt::blue)));
    const QImage client = Client();
    EXPECT_EQ(testing::BoundsOfPixelsOtherThan(client, kWhite), c.covered)
        << "mode " << c.mode << ", picture " << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(client.pixelColor(c.covered.center()), QColor(Qt::blue)) << "mode " << c.mode;
  }
}

TEST_F(WindowBackgroundTest, PngTransparencyShowsTheResolvedBackgroundColour) {
  // A default background is the button face; the picture's clear pixel shows it.
  ASSERT_TRUE(LoadWindow(
      {{wp::kPicDrawMode, 0}, {wp::kPicture, PngBytes(SolidImage(8, 8, Qt::red, true))}}));
  EXPECT_EQ(Client().pixelColor(0, 0), ButtonFaceColor());
  EXPECT_EQ(Client().pixelColor(1, 1), QColor(Qt::red));
  Write(wp::kBackColor, 0x00FF00);  // green
  EXPECT_EQ(Client().pixelColor(0, 0), QColor(0, 255, 0));
  EXPECT_EQ(Client().pixelColor(100, 100), QColor(0, 255, 0));
}

TEST_F(WindowBackgroundTest, BytesThatAreNoPictureLeaveTheColourAlone) {
  ASSERT_TRUE(LoadWindow(
      {{wp::kBackColor, 0xFFFFFF}, {wp::kPicture, PngBytes(SolidImage(8, 8, Qt::red))}}));
  Write(wp::kPicture, Bytes{'B', 'M', 0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_TRUE(testing::BoundsOfPixelsOtherThan(Client(), kWhite).isEmpty());
  EXPECT_EQ(ReadProperty(kWindow, testing::kTestWindowRecord, wp::kPicture).As<Bytes>()->size(),
            10u);
  Write(wp::kPicture, PngBytes(SolidImage(8, 8, Qt::red)));
  Write(wp::kPicture, Bytes{});  // an empty value removes the picture
  EXPECT_TRUE(testing::BoundsOfPixelsOtherThan(Client(), kWhite).isEmpty());
}

TEST_F(WindowBackgroundTest, BackgroundPaintMessagePaintsOnlyTheRectangleAndAnswersItsMarker) {
  ASSERT_TRUE(
      LoadWindow({{wp::kBackColor, 0xFFFFFF}, {wp::kPicture, PngBytes(MarkedImage(30, 20))}}));
  Unit& window = UnitOf(kWindow, testing::kTestWindowRecord);
  QImage canvas(kClientWidth, kClientHeight, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  const QRect area(25, 15, 40, 30);
  EXPECT_EQ(
      window.HandleMessage(messages::kPaintBackground, reinterpret_cast<MessageParam>(&painter),
                           reinterpret_cast<MessageParam>(&area)),
      messages::kPaintBackgroundAnswer);
  painter.end();
  EXPECT_EQ(testing::BoundsOfPixelsOtherThan(canvas, Qt::black), area);
  EXPECT_EQ(canvas.pixel(30, 20), qRgb(255, 0, 0));  // the tile at (30, 20) starts here
  EXPECT_EQ(canvas.pixel(29, 19), qRgb(0, 160, 0));
  // Without a painter or a rectangle the message is not one it answers.
  EXPECT_EQ(window.HandleMessage(messages::kPaintBackground, 0, 0), 0);
}

}  // namespace
}  // namespace tsx
