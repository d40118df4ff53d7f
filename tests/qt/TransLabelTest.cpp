// The transparent label over a window skin: only its text is drawn, the skin
// shows around and between the letters, and after a change of caption,
// colour or place nothing of the old text stays on the screen.

#include "controls/TransLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cstdlib>

#include "runtime/core/WindowProperties.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

namespace wp = window_properties;
using testing::PngBytes;
using testing::TestUnit;

constexpr WindowId kWindow = 0x52000303;
constexpr UnitId kPageLine = 0x16000001;
constexpr int kCaption = 8, kTextColor = 11;
const QRect kLabelPlace(16, 48, 120, 20);

// A 64 x 64 skin of light stripes, so that any pixel left behind by old text
// differs from what the skin puts there.
QImage Skin() {
  QImage skin(64, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      skin.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(250, 240, 200) : qRgb(200, 230, 250));
    }
  }
  return skin;
}

class TransLabelTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(testing::TestWindow(
        kWindow, 300, 120,
        {TestUnit(kPageLine, unit_types::kTransLabel, "页码1",
                  {kLabelPlace.x(), kLabelPlace.y(), kLabelPlace.width(), kLabelPlace.height()},
                  {{kCaption, Text("第一百二十三页，共四百五十六页")}, {kTextColor, 0x000080}})},
        {{wp::kBorder, 0}, {wp::kPicture, PngBytes(Skin())}, {wp::kPicDrawMode, 1}})));
    QWidget* window = WindowWidgetOf(kWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }

  // What the window shows on the screen: the pixels kept from earlier
  // paints included.
  static QImage OnScreen() {
    QWidget* window = WindowWidgetOf(kWindow);
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // Repaints are delivered on the window's next frame: true once the
  // screen shows what a paint from nothing gives, false if it never does.
  [[nodiscard]] static bool ScreenSettles() {
    return QTest::qWaitFor([] { return OnScreen() == PaintedAfresh(); }, 2000);
  }
  // The window painted afresh from nothing.
  static QImage PaintedAfresh() {
    return Grab(WindowWidgetOf(kWindow)).convertToFormat(QImage::Format_RGB32);
  }
  static QRgb SkinAt(int x, int y) { return Skin().pixel(x % 64, y % 64); }
  static int PixelsOfColour(const QImage& image, const QRect& area, QRgb colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) count += image.pixel(x, y) == colour;
    }
    return count;
  }
};

TEST_F(TransLabelTest, DrawsOnlyItsTextOverTheSkin) {
  ASSERT_TRUE(ScreenSettles());
  const QImage screen = OnScreen();
  if (const char* folder = std::getenv("TSX_SCREENSHOT_DIR")) {
    screen.save(QString::fromUtf8(folder) + QStringLiteral("/translabel-over-skin.png"));
  }
  EXPECT_GT(PixelsOfColour(screen, kLabelPlace, qRgb(0x80, 0, 0)), 20);
  // Right of the text and between the lines of the letters, the skin shows.
  for (const QPoint at : {QPoint(kLabelPlace.right(), kLabelPlace.top()),
                          QPoint(kLabelPlace.right() - 2, kLabelPlace.bottom()),
                          QPoint(kLabelPlace.left(), kLabelPlace.top())}) {
    EXPECT_EQ(screen.pixel(at), SkinAt(at.x(), at.y())) << at.x() << "," << at.y();
  }
}

TEST_F(TransLabelTest, ChangingTheCaptionLeavesNoRemainsOfTheOldText) {
  ASSERT_TRUE(ScreenSettles());
  WriteProperty(kWindow, kPageLine, kCaption, Text("页1"));
  ASSERT_TRUE(ScreenSettles());
  const QImage screen = OnScreen();
  // Where the long caption was and the short one is not, only the skin.
  const int x = kLabelPlace.right() - 10;
  for (int y = kLabelPlace.top(); y <= kLabelPlace.bottom(); ++y) {
    EXPECT_EQ(screen.pixel(x, y), SkinAt(x, y)) << "row " << y;
  }
}

TEST_F(TransLabelTest, ColourChangeAndMoveRepaintTheSkinUnderTheOldText) {
  ASSERT_TRUE(ScreenSettles());
  WriteProperty(kWindow, kPageLine, kTextColor, 0x008000);
  ASSERT_TRUE(ScreenSettles());
  EXPECT_EQ(PixelsOfColour(OnScreen(), kLabelPlace, qRgb(0x80, 0, 0)), 0);
  WriteProperty(kWindow, kPageLine, common_properties::kTop, 80);
  ASSERT_TRUE(ScreenSettles());
  const QImage screen = OnScreen();
  EXPECT_EQ(PixelsOfColour(screen, kLabelPlace, qRgb(0, 0x80, 0)), 0);
  EXPECT_GT(PixelsOfColour(screen, kLabelPlace.translated(0, 32), qRgb(0, 0x80, 0)), 20);
}

}  // namespace
}  // namespace tsx
