// The group box on real widgets: a container whose units sit relative to
// its top-left corner, its background and title, and no focus of its own.

#include <gtest/gtest.h>

#include <QImage>

#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000201;
constexpr UnitId kGroup = 0x16000002;
constexpr UnitId kInside = 0x16000003;
constexpr UnitId kEmptyGroup = 0x16000004;

using testing::TestUnit;

WindowTemplate MakeWindow() {
  std::vector<UnitTemplate> units = {
      TestUnit(kInside, unit_types::kLabel, "标签1", {0, 0, 60, 20}, {{8, Text("里面")}}, {},
               unit_flags::kVisible, "分组框1"),
      TestUnit(kGroup, unit_types::kGroupBox, "分组框1", {20, 30, 200, 100},
               {{8, Text("查找方向")}, {11, 0xFFFFFF}}),
      // A message strip: no caption, everything at its defaults.
      TestUnit(kEmptyGroup, unit_types::kGroupBox, "分组框2", {230, 30, 120, 24}, {}, {},
               unit_flags::kVisible),
  };
  return testing::TestWindow(kWindow, 360, 200, std::move(units));
}

class GroupBoxTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
  }
  static QWidget* WidgetOf(UnitId id) { return UnitWindowTest::WidgetOf(kWindow, id); }
  // The leftmost and rightmost columns of the title line holding a pixel of
  // `color`.
  static std::pair<int, int> TitleColumns(const QImage& image, const QColor& color) {
    int first = image.width(), last = -1;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != color) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    return {first, last};
  }
};

TEST_F(GroupBoxTest, UnitsInsideSitRelativeToItsTopLeftCorner) {
  QWidget* group = WidgetOf(kGroup);
  QWidget* inside = WidgetOf(kInside);
  EXPECT_EQ(inside->parentWidget(), group);
  EXPECT_EQ(inside->mapTo(group->parentWidget(), QPoint(0, 0)), QPoint(20, 30));
  EXPECT_EQ(ToInteger(ReadProperty(kWindow, kInside, common_properties::kLeft)), 0);
  WriteProperty(kWindow, kGroup, common_properties::kLeft, 40);
  EXPECT_EQ(inside->mapTo(group->parentWidget(), QPoint(0, 0)), QPoint(40, 30));
  EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);  // never a tab stop, whatever its flags
}

TEST_F(GroupBoxTest, FillsItsAreaAndDrawsTheTitleWhereTheAlignmentSays) {
  QWidget* group = WidgetOf(kGroup);
  WidgetOf(kInside)->hide();
  const QColor red(255, 0, 0);
  WriteProperty(kWindow, kGroup, 10, 0x0000FF);
  QImage image = group->grab().toImage();
  EXPECT_EQ(image.pixelColor(100, 60), QColor(255, 255, 255));  // BackColor inside the frame
  EXPECT_EQ(image.pixelColor(3, 2), QColor(255, 255, 255));     // and above the frame line
  EXPECT_EQ(image.pixelColor(100, 99), QColor(255, 255, 255));  // etched: light outer line
  EXPECT_EQ(image.pixelColor(100, 98), QColor(160, 160, 160));
  const auto [left_start, left_end] = TitleColumns(image, red);
  EXPECT_GE(left_start, 8);
  EXPECT_LT(left_start, 12);
  const int title_width = left_end - left_start;

  WriteProperty(kWindow, kGroup, 9, 2);
  image = group->grab().toImage();
  const auto [right_start, right_end] = TitleColumns(image, red);
  EXPECT_GT(right_end, 200 - 12);
  EXPECT_LE(right_end, 200 - 8);
  EXPECT_EQ(right_end - right_start, title_width);

  WriteProperty(kWindow, kGroup, 9, 1);
  image = group->grab().toImage();
  const auto [centre_start, centre_end] = TitleColumns(image, red);
  EXPECT_NEAR(centre_start + centre_end, 200, 3);

  WidgetOf(kInside)->show();
  SaveScreenshot(kWindow, "/tmp/boxes-group.png");
}

TEST_F(GroupBoxTest, WithoutACaptionTheFrameRunsAlongTheTop) {
  const QImage image = WidgetOf(kEmptyGroup)->grab().toImage();
  EXPECT_EQ(image.pixelColor(60, 0), QColor(160, 160, 160));
  EXPECT_EQ(image.pixelColor(60, 12), QColor(240, 240, 240));  // the button face
}

}  // namespace
}  // namespace tsx
