// The drawing panel on real widgets: a container, its paint event with the
// area to repaint, drawing from the paint handler, the kept image of
// AutoRedraw, and the raster operations of its drawing state.

#include "controls/DrawPanel.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "platform/qt/FontMapping.h"
#include "runtime/core/PanelOperations.h"
#include "tests/support/TestPictures.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000801;
constexpr UnitId kPanel = 0x16000002;
constexpr UnitId kInside = 0x16000003;
// Property indexes of the panel; index 9 is also the white background preset in the template
// below.
constexpr int kBorder = 8, kBackColor = 9, kPicture = 10, kAutoRedraw = 12, kCoordinateUnit = 13;
const Value kPanelRef = UnitRef{unit_types::kDrawPanel, kWindow, kPanel};
const QColor kWhite(255, 255, 255), kRed(255, 0, 0);
// The numeric colour keeps red in its low byte, so drawing with it gives the kRed pixels the
// checks look for.
constexpr std::int32_t kRedRef = 0x0000FF;

using testing::BoundsOf;
using testing::event_journal;
using testing::TestUnit;

// The paint handler records the event and draws a red pixel at (3, 4).
HandlerResult PaintAndDraw(const EventArgs& e) {
  event_journal.Record(e);
  // The handler draws with PanelDrawPixel, the same call scripts use, so its pixel lands in the
  // area being painted.
  PanelDrawPixel(kPanelRef, 3, 4, kRedRef);
  return std::nullopt;
}

class DrawPanelTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    // The label names "画板1" as its container, so it becomes a child widget of the panel.
    ASSERT_TRUE(LoadTestWindow(testing::TestWindow(
        kWindow, 240, 160,
        {TestUnit(kInside, unit_types::kLabel, "标签1", {50, 30, 40, 20}, {}, {},
                  unit_flags::kVisible, "画板1"),
         TestUnit(kPanel, unit_types::kDrawPanel, "画板1", {10, 10, 200, 100}, {{9, 0xFFFFFF}},
                  {{DrawPanel::kPaintEvent, &PaintAndDraw}})})));
    // Runs the first show and paint events, then clears the journal so every count in a test
    // starts from zero.
    QApplication::processEvents();
    event_journal.Clear();
  }
  static DrawPanel& Panel() { return UnitAs<DrawPanel>(kWindow, kPanel); }
  static QWidget* PanelWidget() { return WidgetOf(kWindow, kPanel); }
  static void Write(int index, const Value& value) { WriteProperty(kWindow, kPanel, index, value); }
  // The last paint event's arguments.
  static std::array<std::int32_t, 4> LastPaintArea() {
    // Arguments 0 to 3 are left, top, right and bottom: repainting QRect(20, 10, 30, 15) gives 20,
    // 10, 50, 25.
    const EventArgs& e = event_journal.entries().back();
    return {e.args[0], e.args[1], e.args[2], e.args[3]};
  }
};

TEST_F(DrawPanelTest, HoldsTheUnitsNamedAsItsChildren) {
  EXPECT_EQ(WidgetOf(kWindow, kInside)->parentWidget(), PanelWidget());
  // The label's (50, 30) is measured from the panel, not from the window.
  EXPECT_EQ(WidgetOf(kWindow, kInside)->mapTo(PanelWidget(), QPoint()), QPoint(50, 30));
  // Not a tab stop unless its template says so.
  EXPECT_EQ(PanelWidget()->focusPolicy(), Qt::StrongFocus);
}

TEST_F(DrawPanelTest, RepaintRaisesThePaintEventWithTheAreaAndTheHandlerDrawsIntoIt) {
  WidgetOf(kWindow, kInside)->hide();
  // Hiding the label causes a repaint; it is processed and cleared so only the explicit repaint is
  // counted.
  QApplication::processEvents();
  event_journal.Clear();
  PanelWidget()->repaint(QRect(20, 10, 30, 15));
  ASSERT_EQ(event_journal.Count(kPanel, DrawPanel::kPaintEvent), 1);
  EXPECT_EQ(LastPaintArea(), (std::array<std::int32_t, 4>{20, 10, 50, 25}));

  // Uncovered again: raised again. Its drawing shows in what is painted.
  const QImage shown = Grab(PanelWidget());
  EXPECT_EQ(event_journal.Count(kPanel, DrawPanel::kPaintEvent), 2);
  EXPECT_EQ(LastPaintArea(), (std::array<std::int32_t, 4>{0, 0, 200, 100}));
  EXPECT_EQ(BoundsOf(shown, kRed), QRect(3, 4, 1, 1));

  // In 0.01 inch the same area comes in that unit.
  Write(kCoordinateUnit, 3);
  QApplication::processEvents();
  PanelWidget()->repaint(QRect(20, 10, 30, 15));
  const double per_unit = ScreenDpiY() / 100.0;
  // Pixels are rounded to the nearest unit. At 96 dpi per_unit is 0.96, so 20 pixels become
  // lround(20.83) = 21.
  const auto units = [&](int pixels) { return static_cast<int>(std::lround(pixels / per_unit)); };
  EXPECT_EQ(LastPaintArea(),
            (std::array<std::int32_t, 4>{units(20), units(10), units(50), units(25)}));
}

TEST_F(DrawPanelTest, AutoRedrawKeepsTheDrawingAndRaisesNoPaintEvent) {
  // With AutoRedraw on, drawing goes into a kept image the size of the panel. The widget shows
  // that image, and no paint event is raised.
  Write(kAutoRedraw, true);
  PanelDrawPixel(kPanelRef, 7, 8, kRedRef);
  ASSERT_EQ(Panel().kept_image().size(), QSize(200, 100));
  EXPECT_EQ(Panel().kept_image().pixelColor(7, 8), kRed);
  const QImage shown = Grab(PanelWidget());
  EXPECT_EQ(shown.pixelColor(7, 8), kRed);
  EXPECT_EQ(event_journal.Count(kPanel, DrawPanel::kPaintEvent), 0);

  // A new background colour and a new size both start a fresh image.
  Write(kBackColor, 0x00FF00);
  EXPECT_EQ(Panel().kept_image().pixelColor(7, 8), QColor(0, 255, 0));
  PanelDrawPixel(kPanelRef, 7, 8, kRedRef);
  PanelWidget()->resize(120, 80);
  QApplication::processEvents();
  EXPECT_EQ(Panel().kept_image().size(), QSize(120, 80));
  EXPECT_EQ(Panel().kept_image().pixelColor(7, 8), QColor(0, 255, 0));

  Write(kAutoRedraw, false);
  EXPECT_TRUE(Panel().kept_image().isNull());
}

TEST_F(DrawPanelTest, FrameAndBackgroundPictureSurroundTheClientArea) {
  Write(kAutoRedraw, true);
  // The frame takes 3 pixels on each side, so the kept image is 200−6 by 100−6. The picture sits
  // at the client origin, which is (3, 3) on the widget.
  Write(kBorder, 2);  // raised: three pixels
  Write(kPicture, testing::SolidPng(30, 20, kRed));
  EXPECT_EQ(Panel().kept_image().size(), QSize(194, 94));
  EXPECT_EQ(BoundsOf(Panel().kept_image(), kRed), QRect(0, 0, 30, 20));
  const QImage shown = Grab(PanelWidget());
  EXPECT_EQ(BoundsOf(shown, kRed), QRect(3, 3, 30, 20));
  // Tiled.
  Write(11, 1);
  // (65, 45) falls in the third column and third row of 30×20 tiles, outside the first copy, so
  // red there shows the picture was repeated.
  EXPECT_EQ(Panel().kept_image().pixelColor(65, 45), kRed);
  SaveScreenshot(kWindow, "/tmp/panel-drawpanel.png");
}

// Each binary raster operation, drawn with source bits 1100 on destination
// bits 1010 in every byte, gives its truth table in every byte.
TEST(PanelRasterOperationsTest, CompositionModesFollowTheTruthTables) {
  // Draws a one-pixel source over a one-pixel destination in the given mode and returns the
  // result.
  const auto draw = [](QPainter::CompositionMode mode) {
    QImage target(1, 1, QImage::Format_RGB32);
    target.fill(QColor(0xAA, 0xAA, 0xAA));
    QImage source(1, 1, QImage::Format_RGB32);
    source.fill(QColor(0xCC, 0xCC, 0xCC));
    QPainter painter(&target);
    painter.setCompositionMode(mode);
    painter.drawImage(0, 0, source);
    painter.end();
    return target.pixelColor(0, 0);
  };
  const auto expected = [](int table) {
    int byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const int s = (0xCC >> bit) & 1, d = (0xAA >> bit) & 1;
      // Each bit indexes the table with s*2+d. Table 0xC (1100) sets indices 2 and 3, so the
      // result equals the source bits 0xCC.
      byte |= ((table >> (s * 2 + d)) & 1) << bit;
    }
    return QColor(byte, byte, byte);
  };
  // The 16 tables cover every two-operand bit function.
  for (int table = 0; table < 16; ++table) {
    SCOPED_TRACE(table);
    EXPECT_EQ(draw(CompositionForTruthTable(table)), expected(table));
  }
  struct Code {
    std::uint32_t code;
    int table;
  };
  const Code codes[] = {{0xCC0020, 0xC}, {0x330008, 0x3}, {0x660046, 0x6}, {0xEE0086, 0xE},
                        {0x8800C6, 0x8}, {0x000042, 0x0}, {0xFF0062, 0xF}, {0x550009, 0x5},
                        {0xBB0226, 0xB}, {0x1100A6, 0x1}, {0x440328, 0x4}};
  for (const Code& c : codes) {
    SCOPED_TRACE(c.code);
    // Asserted first, because the next line dereferences the optional.
    ASSERT_TRUE(CompositionForRasterCode(c.code));
    EXPECT_EQ(draw(*CompositionForRasterCode(c.code)), expected(c.table));
  }
  // Operations with the brush pattern have no counterpart.
  EXPECT_FALSE(CompositionForRasterCode(0xF00021));
  EXPECT_FALSE(CompositionForRasterCode(0x5A0049));
}

TEST(PanelDrawingStateTest, PatternsGrowDenserAndUnitsScale) {
  // Counts the non-white pixels after filling an 8×8 image with the brush for a given style.
  const auto coverage = [](int style) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(image.rect(), PanelBrush(style, Qt::black));
    painter.end();
    int covered = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) covered += image.pixelColor(x, y) != QColor(Qt::white);
    }
    return covered;
  };
  EXPECT_EQ(coverage(0), 0);
  EXPECT_EQ(coverage(1), 64);
  int previous = 0;
  // Coverage never drops from style 8 to style 55, and ends below full.
  for (int style = 8; style <= 55; ++style) {
    const int covered = coverage(style);
    EXPECT_GE(covered, previous) << style;
    previous = covered;
  }
  EXPECT_GT(coverage(8), 0);
  EXPECT_LT(coverage(55), 64);

  // Pixels per unit: unit 0 is one to one, unit 3 is dpi/100, unit 5 is dpi/1440, and unit 1 is
  // about dpi/254.
  EXPECT_DOUBLE_EQ(DevicePixelsPerUnit(0, 96), 1.0);
  EXPECT_DOUBLE_EQ(DevicePixelsPerUnit(3, 96), 0.96);
  EXPECT_DOUBLE_EQ(DevicePixelsPerUnit(5, 96), 96.0 / 1440);
  EXPECT_NEAR(DevicePixelsPerUnit(1, 96) * 254, 96, 0.1);
}

}  // namespace
}  // namespace tsx
