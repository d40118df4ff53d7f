// Pictures of the label and the button: decoded once per write, drawn in
// the label's mode, and flattened against the unit's own colour.

#include <gtest/gtest.h>

#include <QPushButton>

#include "controls/Colors.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

using testing::PngBytes;
using testing::SolidImage;
using testing::TestUnit;

constexpr WindowId kWindow = 0x52000304;
constexpr UnitId kLabel = 0x16000001, kButton = 0x16000002;
// Property indices of the label, written by number through WriteProperty; the label's background
// colour, picture and picture display mode each have their own index.
constexpr int kLabelBackColor = 17, kLabelPicture = 18, kLabelPicDrawMode = 19;
constexpr int kButtonPicture = 8, kButtonCaption = 10;

class UnitPictureTest : public testing::UnitWindowTest {
 protected:
  // Each test starts from a freshly loaded 300 x 200 window holding an empty-text label and a
  // button captioned "打开". ASSERT_TRUE stops the set-up if loading fails.
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(testing::TestWindow(
        kWindow, 300, 200,
        {TestUnit(kLabel, unit_types::kLabel, "标签1", {10, 10, 100, 60}, {{8, Text()}}),
         TestUnit(kButton, unit_types::kButton, "按钮1", {150, 10, 80, 40},
                  {{kButtonCaption, Text("打开")}})})));
  }
  // Grabbed anew on every call, so each check sees the drawing after the latest write.
  static QImage LabelImage() { return Grab(WidgetOf(kWindow, kLabel)); }
  static QPushButton* Button() { return static_cast<QPushButton*>(WidgetOf(kWindow, kButton)); }
};

TEST_F(UnitPictureTest, LabelPictureShowsTheLabelsOwnColourThroughItsTransparency) {
  WriteProperty(kWindow, kLabel, kLabelPicture, PngBytes(SolidImage(20, 10, Qt::red, true)));
  // With its last argument true, SolidImage gives a picture whose pixel at (0, 0) is clear, so the
  // label's colour shows there.
  EXPECT_EQ(LabelImage().pixelColor(0, 0), ButtonFaceColor());  // the default background
  EXPECT_EQ(LabelImage().pixelColor(1, 1), QColor(Qt::red));
  // (50, 30) lies outside the 20 x 10 picture drawn at the top left, so only the background is
  // there.
  EXPECT_EQ(LabelImage().pixelColor(50, 30), ButtonFaceColor());
  WriteProperty(kWindow, kLabel, kLabelBackColor, 0xFFFFFF);
  // The same clear pixel now shows white. The picture is flattened against the colour in force at
  // drawing time, not against the colour it was written under.
  EXPECT_EQ(LabelImage().pixelColor(0, 0), QColor(Qt::white));
  // Centred: a 20 x 10 picture sits at (40, 25) in the 100 x 60 label.
  WriteProperty(kWindow, kLabel, kLabelPicDrawMode, 2);
  EXPECT_EQ(testing::BoundsOfPixelsOtherThan(LabelImage(), Qt::white), QRect(40, 25, 20, 10));
  WriteProperty(kWindow, kLabel, kLabelPicture, Bytes{});
  // An empty value removes the picture, leaving only the white background.
  EXPECT_TRUE(testing::BoundsOfPixelsOtherThan(LabelImage(), Qt::white).isEmpty());
}

TEST_F(UnitPictureTest, ButtonPictureReplacesTheTextOnTheButtonFace) {
  WriteProperty(kWindow, kButton, kButtonPicture, PngBytes(SolidImage(16, 12, Qt::blue, true)));
  EXPECT_TRUE(Button()->text().isEmpty());
  ASSERT_FALSE(Button()->icon().isNull());
  // The icon keeps the picture's natural size rather than a size taken from the 80 x 40 button.
  EXPECT_EQ(Button()->iconSize(), QSize(16, 12));
  const QImage icon = Button()->icon().pixmap(QSize(16, 12)).toImage();
  // The button's clear pixel is flattened against the button face colour.
  EXPECT_EQ(icon.pixelColor(0, 0), ButtonFaceColor());
  EXPECT_EQ(icon.pixelColor(5, 5), QColor(Qt::blue));
  // Bytes that are no picture leave the text.
  WriteProperty(kWindow, kButton, kButtonPicture, Bytes{'B', 'M', 1, 2, 3, 4, 5, 6});
  // Undecodable bytes clear the icon and bring the caption back.
  EXPECT_TRUE(Button()->icon().isNull());
  EXPECT_EQ(Button()->text(), QString::fromUtf8(u8"打开"));
}

}  // namespace
}  // namespace tsx
