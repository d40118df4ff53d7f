// The drawing-panel and picture operations on a live panel: text written
// line by line from the write position, clearing, pixels, loaded pictures
// with their raster operations, and the client area as a bitmap file.

#include "runtime/core/PanelOperations.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTemporaryDir>
#include <fstream>

#include "controls/DrawPanel.h"
#include "platform/qt/FontMapping.h"
#include "runtime/core/WindowOperations.h"
#include "tests/support/TestPictures.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000802;
constexpr UnitId kPanel = 0x16000002;
constexpr UnitId kLabel = 0x16000003;
constexpr int kAutoRedraw = 12, kTextBackColor = 21;
const Value kPanelRef = UnitRef{unit_types::kDrawPanel, kWindow, kPanel};
const Value kLabelRef = UnitRef{unit_types::kLabel, kWindow, kLabel};
const QColor kWhite(255, 255, 255), kRed(255, 0, 0), kBlue(0, 0, 255);

using testing::BoundsOf;
using testing::TestUnit;

// Reads a little-endian 32-bit word, as the bitmap header stores it; for example, bytes 0x36,0,0,0
// give 54. The last byte is widened before the shift because a promoted int shifted by 24 could
// reach its sign bit.
std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

class PanelOperationsTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    // The panel is loaded with property 12 (kAutoRedraw) set to true, so drawing lands in the kept
    // image that Kept() reads; index 9 is 0xFFFFFF, and every test expects a white panel at the
    // start.
    ASSERT_TRUE(LoadTestWindow(testing::TestWindow(
        kWindow, 240, 160,
        {TestUnit(kPanel, unit_types::kDrawPanel, "画板1", {10, 10, 100, 60},
                  {{9, 0xFFFFFF}, {12, true}}),
         TestUnit(kLabel, unit_types::kLabel, "标签1", {120, 10, 80, 30}, {{17, 0xFF0000}})})));
  }
  static DrawPanel& Panel() { return UnitAs<DrawPanel>(kWindow, kPanel); }
  // Returns a reference to the panel's image, so each read sees the state after the latest
  // operation.
  static const QImage& Kept() { return Panel().kept_image(); }
};

TEST_F(PanelOperationsTest, WriteMovesDownAfterALineBreakAndRightAfterTheLastLine) {
  const QFontMetrics metrics(DefaultGuiFont());
  const int h = metrics.height();
  const auto width = [&](const char* text) { return metrics.horizontalAdvance(text); };
  struct Case {
    std::vector<Value> values;
    QPoint expected;  // from a write position of (10, 5)
  };
  // Each of \r\n, \n and \r ends a line, and each line moves the position down by h + 2. The
  // position then lies just right of the last line's text, so "ab\r\ncd" ends at x = 10 +
  // width("cd"), y = 5 + h + 2. The later cases show that true is written as 真, and that bytes and
  // empty values write nothing.
  const Case cases[] = {
      {{Text("ab\r\ncd")}, {10 + width("cd"), 5 + h + 2}},
      {{Text("ab\ncd")}, {10 + width("cd"), 5 + h + 2}},
      {{Text("ab\rcd")}, {10 + width("cd"), 5 + h + 2}},
      {{Text("a\r\n\r\nb")}, {10 + width("b"), 5 + 2 * (h + 2)}},  // an empty line is a line
      {{Text("ab\r\n")}, {10, 5 + h + 2}},
      // Each value is written on from where the one before ended.
      {{Text("ab"), 12, true},
       {10 + width("ab") + width("12") + metrics.horizontalAdvance(QString::fromUtf8(u8"真")), 5}},
      {{Bytes{'x'}, Value(), Text("ab")}, {10 + width("ab"), 5}},  // skipped
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // Resetting the position before each case keeps the cases independent, because PanelWrite
    // moves it.
    PanelSetWritePosition(kPanelRef, 10, 5);
    PanelWrite(kPanelRef, c.values);
    EXPECT_EQ(Panel().write_position(), c.expected);
  }
}

TEST_F(PanelOperationsTest, WrittenLinesAreDrawnWhereThePositionWas) {
  PanelWrite(kPanelRef, {Text("ab\r\ncd")});
  const int h = QFontMetrics(DefaultGuiFont()).height();
  // The black ink's bounding box covers both written lines, starting from the default position at
  // the top-left.
  const QRect ink = BoundsOf(Kept(), Qt::black);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.top(), h);         // first line at the top
  EXPECT_GE(ink.bottom(), h + 2);  // second line below it
  EXPECT_LT(ink.bottom(), 2 * h + 2);
  EXPECT_EQ(Kept().pixelColor(90, 50), kWhite);

  // An opaque text background fills the line's box.
  WriteProperty(kWindow, kPanel, kTextBackColor, 0xFF0000);
  // The text background 0xFF0000 shows as blue, and it covers the line box's top-left pixel even
  // where no glyph is drawn.
  PanelSetWritePosition(kPanelRef, 0, 40);
  PanelWrite(kPanelRef, {Text("W")});
  EXPECT_EQ(Kept().pixelColor(0, 40), kBlue);
  // Left-out coordinates keep theirs.
  PanelSetWritePosition(kPanelRef, std::nullopt, 7);
  EXPECT_EQ(Panel().write_position().y(), 7);
}

TEST_F(PanelOperationsTest, ClearErasesTheRectangleAndMovesTheWritePosition) {
  for (int y = 0; y < 60; ++y) {
    // Fills all 100 x 60 pixels red, so anything PanelClear leaves shows as red and anything it
    // clears shows as white.
    for (int x = 0; x < 100; ++x) PanelDrawPixel(kPanelRef, x, y, 0x0000FF);
  }
  // The arguments are x, y, width and height. The cleared box's top-left becomes the new write
  // position.
  PanelClear(kPanelRef, 10, 20, 30, 5);
  EXPECT_EQ(BoundsOf(Kept(), kWhite), QRect(10, 20, 30, 5));
  EXPECT_EQ(Panel().write_position(), QPoint(10, 20));
  PanelClear(kPanelRef, 50);  // from x = 50 to the right edge
  // With only x given, the clear runs from x = 50 to the right edge over the full height, so red
  // remains only in the left 50 columns.
  EXPECT_EQ(BoundsOf(Kept(), kRed), QRect(0, 0, 50, 60));
  // With no arguments the whole panel is cleared and the write position goes back to (0, 0).
  PanelClear(kPanelRef);
  EXPECT_EQ(BoundsOf(Kept(), kWhite), QRect(0, 0, 100, 60));
  EXPECT_EQ(Panel().write_position(), QPoint(0, 0));
}

TEST_F(PanelOperationsTest, PixelsReadBackFromTheKeptImageOrFromThePanel) {
  // Reads must give the same result whether the pixel lives in the kept image or only on the
  // widget. An out-of-range point gives -1; x = 100 is one past the 100-pixel width.
  for (bool auto_redraw : {true, false}) {
    SCOPED_TRACE(auto_redraw);
    WriteProperty(kWindow, kPanel, kAutoRedraw, auto_redraw);
    PanelDrawPixel(kPanelRef, 4, 6, 0x00FF00);
    EXPECT_EQ(PanelGetPixel(kPanelRef, 4, 6), 0x00FF00);
    EXPECT_EQ(PanelGetPixel(kPanelRef, 5, 6), 0xFFFFFF);
    EXPECT_EQ(PanelGetPixel(kPanelRef, 100, 6), -1);  // outside
    EXPECT_EQ(PanelGetPixel(kPanelRef, -1, 0), -1);
  }
  // Without AutoRedraw the drawing shows until the panel is cleared.
  EXPECT_EQ(Grab(WidgetOf(kWindow, kPanel)).pixelColor(4, 6), QColor(0, 255, 0));
  PanelClear(kPanelRef);
  EXPECT_EQ(PanelGetPixel(kPanelRef, 4, 6), 0xFFFFFF);
}

TEST_F(PanelOperationsTest, LoadedPicturesDrawWithTheirRasterOperation) {
  const std::int32_t red = LoadPicture(Value(testing::SolidPng(10, 10, kRed)));
  ASSERT_NE(red, 0);
  PanelDrawPicture(kPanelRef, red, 5, 5);
  EXPECT_EQ(BoundsOf(Kept(), kRed), QRect(5, 5, 10, 10));
  PanelDrawPicture(kPanelRef, red, 20, 0, 40, 20);  // stretched
  // The stretched copy covers (20,0) to (60,20). Joined with the first square at (5,5)-(15,15),
  // the red bounds become x 5..60 and y 0..20, which is (5, 0, 55, 20).
  EXPECT_EQ(BoundsOf(Kept(), kRed), QRect(5, 0, 55, 20));

  // On white: xor with red gives cyan, and with red gives red, or keeps
  // white, an inverted copy gives cyan.
  struct Case {
    std::int32_t operation;
    QColor result;
  };
  const Case cases[] = {{2, QColor(0, 255, 255)},
                        {3, QColor(0, 255, 255)},
                        {4, kWhite},
                        {5, kRed},
                        {0x550009, QColor(0, 0, 0)}};  // a code itself: invert the destination
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    PanelClear(kPanelRef);
    PanelDrawPicture(kPanelRef, red, 0, 30, std::nullopt, std::nullopt, c.operation);
    // The picture is drawn at (0,30) as 10 x 10, so (5,35) lies inside it and (15,35) is outside
    // and must stay white.
    EXPECT_EQ(Kept().pixelColor(5, 35), c.result);
    EXPECT_EQ(Kept().pixelColor(15, 35), kWhite);
  }

  // Unknown numbers and pattern operations draw nothing.
  PanelClear(kPanelRef);
  // Unloading twice, or unloading an unknown number, must not fail. Drawing with an unloaded
  // number or 0 must leave the panel untouched.
  UnloadPicture(red);
  UnloadPicture(red);
  UnloadPicture(987654);
  PanelDrawPicture(kPanelRef, red, 0, 0);
  PanelDrawPicture(kPanelRef, 0, 0, 0);
  const std::int32_t again = LoadPicture(Value(testing::SolidPng(10, 10, kRed)));
  // A number is not given out again after its picture is unloaded.
  EXPECT_NE(again, red);
  PanelDrawPicture(kPanelRef, again, 0, 0, std::nullopt, std::nullopt, 0xF00021);
  EXPECT_EQ(BoundsOf(Kept(), kWhite), QRect(0, 0, 100, 60));
  UnloadPicture(again);
}

TEST_F(PanelOperationsTest, LoadPictureTakesFilesAndBytesAndRefusesTheRest) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("red.png").toStdString();
  const Bytes png = testing::SolidPng(3, 3, kRed);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const std::int32_t from_file = LoadPicture(Value(Text(path)));
  EXPECT_NE(from_file, 0);
  UnloadPicture(from_file);

  // Refused inputs are empty bytes, empty text, a short header-only byte string, a missing file,
  // an empty value and a plain integer.
  const Value refused[] = {Value(Bytes{}),
                           Value(Text()),
                           Value(Bytes{'B', 'M', 0, 0, 0, 0}),
                           Value(Text(path + ".missing")),
                           Value(),
                           Value(12)};
  for (const Value& v : refused) EXPECT_EQ(LoadPicture(v), 0);
}

TEST_F(PanelOperationsTest, UnitPictureIsABottomUpBitmapFileScaledOnRequest) {
  PanelDrawPixel(kPanelRef, 0, 59, 0x0000FF);  // bottom-left corner red
  const Bytes file = GetUnitPicture(kPanelRef);
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // Rows are padded to a multiple of four bytes; 100 pixels * 3 bytes = 300, already aligned. The
  // file is therefore 54 + 300 * 60 = 18054 bytes.
  const std::uint32_t stride = (100 * 3 + 3) & ~3u;
  EXPECT_EQ(U32At(file, 2), file.size());
  EXPECT_EQ(file.size(), 54 + stride * 60);
  EXPECT_EQ(U32At(file, 10), 54u);  // the pixels' offset
  // Bitmap header fields: 14 is the info-header size, 18 the width, 22 a positive height (rows
  // stored bottom-up), 28 the bits per pixel and 34 the pixel data size.
  EXPECT_EQ(U32At(file, 14), 40u);
  EXPECT_EQ(U32At(file, 18), 100u);
  EXPECT_EQ(U32At(file, 22), 60u);
  EXPECT_EQ(file[28], 24);
  EXPECT_EQ(U32At(file, 34), stride * 60);
  // The first row stored is the bottom one: blue, green, red.
  EXPECT_EQ((Bytes{file[54], file[55], file[56], file[57]}), (Bytes{0, 0, 255, 255}));

  struct Case {
    OptionalInt width, height;
    std::uint32_t expected_width, expected_height;
  };
  // A negative number is a percentage of the current size, and 0 or nullopt keeps that side. For
  // example, -200 of 60 gives 120, and -5 is raised to the 10% floor, giving 10 of 100.
  const Case cases[] = {
      {-50, std::nullopt, 50, 60},  // half as wide, as high
      {0, -200, 100, 120},
      {-5, 30, 10, 30},  // at least ten per cent
      {7, 0, 7, 60},
  };
  for (const Case& c : cases) {
    const Bytes scaled = GetUnitPicture(kPanelRef, c.width, c.height);
    ASSERT_GE(scaled.size(), 54u);
    EXPECT_EQ(U32At(scaled, 18), c.expected_width);
    EXPECT_EQ(U32At(scaled, 22), c.expected_height);
    EXPECT_EQ(U32At(scaled, 2), scaled.size());
  }
  // A size this large yields an empty result instead of a bitmap.
  EXPECT_TRUE(GetUnitPicture(kPanelRef, 100000000).empty());

  // Any unit: what its client area shows.
  const Bytes label = GetUnitPicture(kLabelRef);
  ASSERT_GE(label.size(), 54u);
  EXPECT_EQ(U32At(label, 18), 80u);
  // The bytes 255,0,0 in blue, green, red order are pure blue, matching the 0xFF0000 the label was
  // loaded with.
  EXPECT_EQ((Bytes{label[54], label[55], label[56]}), (Bytes{255, 0, 0}));
  // A window reference with unit 0 captures the window's client area, which is
  // ClientWidth(kWindow, 0) wide.
  const Bytes window = GetUnitPicture(Value(UnitRef{unit_types::kWindow, kWindow, 0}));
  ASSERT_GE(window.size(), 54u);
  EXPECT_EQ(U32At(window, 18), static_cast<std::uint32_t>(ClientWidth(kWindow, 0)));
}

TEST_F(PanelOperationsTest, OtherUnitsAreLeftAloneAndMissingOnesAreAnError) {
  // Panel operations on a non-panel unit do nothing, and pixel reads on it give -1. An unknown
  // unit id, or a value that is no unit reference, raises kMissingUnit.
  PanelDrawPixel(kLabelRef, 1, 1, 0);
  PanelWrite(kLabelRef, {Text("x")});
  PanelClear(kLabelRef);
  EXPECT_EQ(PanelGetPixel(kLabelRef, 1, 1), -1);
  const Value missing = UnitRef{unit_types::kDrawPanel, kWindow, 0x16000099};
  EXPECT_RUNTIME_ERROR(PanelDrawPixel(missing, 1, 1, 0), errors::kMissingUnit);
  EXPECT_RUNTIME_ERROR(GetUnitPicture(missing), errors::kMissingUnit);
  EXPECT_RUNTIME_ERROR(PanelWrite(Value(12), {Text("x")}), errors::kMissingUnit);
}

}  // namespace
}  // namespace tsx
