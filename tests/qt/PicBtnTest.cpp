// The picture button acted on as a user would: hover, press, release inside
// and outside, toggling, disabling, the images it chooses and flattens, and
// the outline its transparent colour cuts.

// The mouse goes through the window system, which sends enter and leave
// events as the pointer crosses from one widget to another.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/PicBtn.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <cstdlib>

#include "controls/Colors.h"
#include "runtime/core/WindowProperties.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

using testing::Bind;
using testing::event_journal;
using testing::PngBytes;
using testing::SolidImage;
using testing::TestUnit;

constexpr WindowId kWindow = 0x52000302;
constexpr UnitId kFirst = 0x16000001, kSecond = 0x16000002, kToggle = 0x16000003,
                 kDisabled = 0x16000004;
constexpr int kCheckMode = 8, kChecked = 9, kPicNormal = 10, kPicHot = 11, kPicPressed = 12,
              kPicDisabled = 13, kTransparentColor = 14;

// Each state has its own colour; the images are 20 x 20 on 26 x 26 buttons
// and their top-left pixel is clear.
const QColor kNormalRed(220, 0, 0), kHotGreen(0, 200, 0), kPressedBlue(0, 0, 210),
    kDisabledGrey(128, 128, 128), kWhite(255, 255, 255), kBlack(0, 0, 0);

std::vector<PropertySetting> StateImages() {
  return {{kPicNormal, PngBytes(SolidImage(20, 20, kNormalRed, true))},
          {kPicHot, PngBytes(SolidImage(20, 20, kHotGreen, true))},
          {kPicPressed, PngBytes(SolidImage(20, 20, kPressedBlue, true))}};
}

WindowTemplate MakeWindow(std::uint32_t back_color) {
  std::vector<PropertySetting> toggle = StateImages();
  toggle.push_back({kCheckMode, 1});
  return testing::TestWindow(
      kWindow, 200, 100,
      {TestUnit(kFirst, unit_types::kPicBtn, "图形按钮1", {10, 10, 26, 26}, StateImages(),
                Bind({events::kOwnFirst})),
       TestUnit(kSecond, unit_types::kPicBtn, "图形按钮2", {40, 10, 26, 26}, StateImages(),
                Bind({events::kOwnFirst})),
       TestUnit(kToggle, unit_types::kPicBtn, "图形按钮3", {70, 10, 26, 26}, toggle,
                Bind({events::kOwnFirst})),
       TestUnit(kDisabled, unit_types::kPicBtn, "图形按钮4", {100, 10, 26, 26}, StateImages(),
                Bind({events::kOwnFirst}), testing::kVisibleTabStop | unit_flags::kDisabled)},
      {{window_properties::kBorder, 0},
       {window_properties::kBackColor, static_cast<std::int32_t>(back_color)}});
}

class PicBtnTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(MakeWindow(0xFFFFFF)));
  }
  static QWidget* View(UnitId id) { return WidgetOf(kWindow, id); }
  // The colour the button shows inside its image.
  static QColor Shown(UnitId id) { return Grab(View(id)).pixelColor(10, 10); }
  static int Clicks(UnitId id) { return event_journal.Count(id, events::kOwnFirst); }
  static void Write(UnitId id, int index, const Value& value) {
    WriteProperty(kWindow, id, index, value);
  }

  // The mouse as the user moves it, in the coordinates of button `id`.
  static void MoveTo(UnitId id, QPoint at = {10, 10}) { QTest::mouseMove(View(id), at); }
  static void Press(UnitId id, QPoint at = {10, 10}) {
    QTest::mousePress(View(id), Qt::LeftButton, {}, at);
  }
  static void Release(UnitId id, QPoint at = {10, 10}) {
    QTest::mouseRelease(View(id), Qt::LeftButton, {}, at);
  }
};

TEST_F(PicBtnTest, PaintsItsImageAtTheTopLeftOnBlackFlattenedOnTheWindowColour) {
  const QImage image = Grab(View(kFirst));
  ASSERT_EQ(image.size(), QSize(26, 26));
  EXPECT_EQ(image.pixelColor(0, 0), kWhite);  // the clear pixel shows the window's white
  EXPECT_EQ(image.pixelColor(19, 19), kNormalRed);
  EXPECT_EQ(image.pixelColor(20, 5), kBlack);  // beside and under the image
  EXPECT_EQ(image.pixelColor(5, 25), kBlack);
}

TEST_F(PicBtnTest, ClickRaisesOneEventAndReturnsToNormal) {
  MoveTo(kFirst);
  EXPECT_EQ(Shown(kFirst), kHotGreen);
  Press(kFirst);
  EXPECT_EQ(Shown(kFirst), kPressedBlue);
  EXPECT_EQ(Clicks(kFirst), 0);
  Release(kFirst);
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  EXPECT_EQ(Clicks(kFirst), 1);
}

TEST_F(PicBtnTest, PressedAndReleasedOutsideReturnsToNormalWithoutAnEvent) {
  Press(kFirst);
  // Dragged off, the button lets go of its pressed look; dragged back, it
  // takes it again.
  QTest::mouseMove(View(kFirst), QPoint(60, 60));
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  QTest::mouseMove(View(kFirst), QPoint(12, 12));
  EXPECT_EQ(Shown(kFirst), kPressedBlue);
  Release(kFirst, QPoint(60, 60));
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  EXPECT_EQ(Clicks(kFirst), 0);
  EXPECT_EQ(static_cast<PicBtn&>(UnitOf(kWindow, kFirst)).state(), PicBtn::kNormal);
}

TEST_F(PicBtnTest, MovingFromOneButtonToTheNextMovesTheHoverImage) {
  MoveTo(kFirst);
  EXPECT_EQ(Shown(kFirst), kHotGreen);
  MoveTo(kSecond);
  EXPECT_EQ(Shown(kSecond), kHotGreen);
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  QTest::mouseMove(WindowWidgetOf(kWindow), QPoint(190, 90));
  EXPECT_EQ(Shown(kSecond), kNormalRed);
}

TEST_F(PicBtnTest, ToggleButtonFlipsCheckedOnEachClickAndShowsNoHover) {
  MoveTo(kToggle);
  EXPECT_EQ(Shown(kToggle), kNormalRed);
  Press(kToggle);
  EXPECT_EQ(Shown(kToggle), kNormalRed);  // the press itself changes nothing
  Release(kToggle);
  EXPECT_EQ(Shown(kToggle), kPressedBlue);
  EXPECT_EQ(ReadInteger(kWindow, kToggle, kChecked), 1);
  EXPECT_EQ(Clicks(kToggle), 1);
  MoveTo(kToggle, {11, 11});
  EXPECT_EQ(Shown(kToggle), kPressedBlue);
  QTest::mouseClick(View(kToggle), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Shown(kToggle), kNormalRed);
  EXPECT_EQ(ReadInteger(kWindow, kToggle, kChecked), 0);
  EXPECT_EQ(Clicks(kToggle), 2);
  // Released away from it, a toggle button keeps its state.
  Press(kToggle);
  Release(kToggle, QPoint(60, 60));
  EXPECT_EQ(ReadInteger(kWindow, kToggle, kChecked), 0);
  EXPECT_EQ(Clicks(kToggle), 2);
}

TEST_F(PicBtnTest, CheckedAndCheckModeWritesShowAtOnce) {
  Write(kToggle, kChecked, true);
  EXPECT_EQ(Shown(kToggle), kPressedBlue);
  Write(kToggle, kCheckMode, 0);  // a push button at rest, whatever Checked says
  EXPECT_EQ(Shown(kToggle), kNormalRed);
  Write(kToggle, kCheckMode, 1);
  EXPECT_EQ(Shown(kToggle), kPressedBlue);
  Write(kFirst, kChecked, true);  // a push button ignores Checked
  EXPECT_EQ(Shown(kFirst), kNormalRed);
}

TEST_F(PicBtnTest, DisabledButtonShowsItsDisabledImageOrElseTheNormalOne) {
  EXPECT_EQ(Shown(kDisabled), kNormalRed);
  Write(kDisabled, kPicDisabled, PngBytes(SolidImage(20, 20, kDisabledGrey)));
  EXPECT_EQ(Shown(kDisabled), kDisabledGrey);
  QTest::mouseClick(View(kDisabled), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Clicks(kDisabled), 0);

  Write(kDisabled, common_properties::kDisable, false);
  EXPECT_EQ(Shown(kDisabled), kNormalRed);
  // Disabled while held down, it comes back at rest when enabled again.
  Press(kDisabled);
  Write(kDisabled, common_properties::kDisable, true);
  Write(kDisabled, common_properties::kDisable, false);
  EXPECT_EQ(Shown(kDisabled), kNormalRed);
}

TEST_F(PicBtnTest, MissingStateImagesFallBackToTheNormalOne) {
  Write(kFirst, kPicHot, Bytes{});
  Write(kFirst, kPicPressed, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6});  // no picture
  MoveTo(kFirst);
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  Press(kFirst);
  EXPECT_EQ(Shown(kFirst), kNormalRed);
  Release(kFirst);
  EXPECT_EQ(Clicks(kFirst), 1);
  // A new normal image shows at once.
  Write(kFirst, kPicNormal, PngBytes(SolidImage(20, 20, kDisabledGrey)));
  EXPECT_EQ(Shown(kFirst), kDisabledGrey);
}

// Regions built from different rectangles compare unequal even when they
// cover the same pixels.
::testing::AssertionResult CoversExactly(const QRegion& actual, const QRegion& expected) {
  if ((actual ^ expected).isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "bounds " << actual.boundingRect().x() << "," << actual.boundingRect().y() << " "
         << actual.boundingRect().width() << "x" << actual.boundingRect().height();
}

TEST_F(PicBtnTest, TransparentColourCutsTheOutlineToTheShownImage) {
  // Normal: left half red, right half white; pressed: all blue.
  QImage halves = SolidImage(20, 20, kNormalRed);
  for (int y = 0; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) halves.setPixelColor(x, y, kWhite);
  }
  Write(kFirst, kPicNormal, PngBytes(halves));
  EXPECT_TRUE(View(kFirst)->mask().isEmpty());
  Write(kFirst, kTransparentColor, 0xFFFFFF);
  EXPECT_TRUE(CoversExactly(View(kFirst)->mask(), QRegion(0, 0, 10, 20)));
  Press(kFirst, {5, 5});
  // The pressed image's clear corner shows the window's white.
  EXPECT_TRUE(CoversExactly(View(kFirst)->mask(), QRegion(1, 0, 19, 1) + QRegion(0, 1, 20, 19)));
  Release(kFirst, {5, 5});
  EXPECT_TRUE(CoversExactly(View(kFirst)->mask(), QRegion(0, 0, 10, 20)));
  EXPECT_EQ(Clicks(kFirst), 1);
  Write(kFirst, kTransparentColor, static_cast<std::int32_t>(kSystemOrNoColor));
  EXPECT_TRUE(View(kFirst)->mask().isEmpty());
}

// A round 26 x 26 image with soft edges, as the main window's buttons have:
// a play symbol, shifted by `offset` in the pressed look.
QImage RoundButtonImage(const QColor& disc, int offset) {
  QImage image(26, 26, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(disc);
  painter.drawEllipse(QRectF(1, 1, 24, 24));
  painter.setBrush(Qt::white);
  painter.drawPolygon(
      QPolygonF({QPointF(10 + offset, 7 + offset), QPointF(19 + offset, 13 + offset),
                 QPointF(10 + offset, 19 + offset)}));
  return image;
}

TEST_F(PicBtnTest, SoftEdgedImagesBlendIntoTheWindowInEveryState) {
  Write(kFirst, kPicNormal, PngBytes(RoundButtonImage(QColor(150, 150, 150), 0)));
  Write(kFirst, kPicHot, PngBytes(RoundButtonImage(QColor(60, 140, 220), 0)));
  Write(kFirst, kPicPressed, PngBytes(RoundButtonImage(QColor(30, 90, 170), 1)));
  QImage states[3];
  states[0] = Grab(View(kFirst));
  MoveTo(kFirst, {13, 13});
  states[1] = Grab(View(kFirst));
  Press(kFirst, {13, 13});
  states[2] = Grab(View(kFirst));
  Release(kFirst, {13, 13});
  for (const QImage& state : states) {
    EXPECT_EQ(state.pixelColor(0, 0), kWhite);  // outside the disc: the window's white
    EXPECT_EQ(state.pixelColor(25, 25), kWhite);
  }
  EXPECT_EQ(states[0].pixelColor(4, 13), QColor(150, 150, 150));
  EXPECT_EQ(states[1].pixelColor(4, 13), QColor(60, 140, 220));
  EXPECT_EQ(states[2].pixelColor(4, 13), QColor(30, 90, 170));
  if (const char* folder = std::getenv("TSX_SCREENSHOT_DIR")) {
    // The three states side by side, four times their size.
    QImage strip(3 * 26 * 4 + 2 * 8, 26 * 4, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < 3; ++i) {
      painter.drawImage(QRect(i * (26 * 4 + 8), 0, 26 * 4, 26 * 4), states[i]);
    }
    painter.end();
    strip.save(QString::fromUtf8(folder) + QStringLiteral("/picbtn-states.png"));
  }
}

class PicBtnOnDefaultWindowTest : public testing::UnitWindowTest {};

TEST_F(PicBtnOnDefaultWindowTest, ClearPixelsShowTheButtonFace) {
  ASSERT_TRUE(LoadTestWindow(MakeWindow(kSystemOrNoColor)));
  const QImage image = Grab(WidgetOf(kWindow, kFirst));
  EXPECT_EQ(image.pixelColor(0, 0), ButtonFaceColor());
  EXPECT_EQ(image.pixelColor(1, 1), kNormalRed);
}

}  // namespace
}  // namespace tsx
