// The colour picker: its face, the popup's layout, picking with the mouse,
// the keyboard and the system colour dialog, and cancelling.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "controls/ColorPicker.h"
#include "controls/Colors.h"
#include "controls/QtCommonDialogs.h"
#include "platform/CodePage.h"
#include "tests/support/FakeCommonDialogs.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000031;
constexpr UnitId kPlain = 0x16000002;        // no transparency, template says transparent
constexpr UnitId kTransparent = 0x16000003;  // offers transparency, starts red
// Properties are written as signed 32-bit values, so the transparent marker is cast to
// std::int32_t.
constexpr std::int32_t kTransparentValue = static_cast<std::int32_t>(kSystemOrNoColor);
// Red in the low byte: the face's swatch shows it as QColor(255, 0, 0).
constexpr std::uint32_t kRed = 0x0000FF;

using testing::event_journal;
using testing::TestUnit;

// Both pickers bind events::kOwnFirst through testing::Bind, so event_journal counts their picks.
// Only kTransparent has property 9 set, and kPlain asks for the transparent colour in its template
// without it.
WindowTemplate MakeWindow() {
  std::vector<UnitTemplate> units = {
      TestUnit(kPlain, unit_types::kColorPicker, "颜色选择器1", {10, 10, 100, 24},
               {{8, kTransparentValue}}, testing::Bind({events::kOwnFirst})),
      TestUnit(kTransparent, unit_types::kColorPicker, "颜色选择器2", {120, 10, 100, 24},
               {{8, static_cast<std::int32_t>(kRed)}, {9, true}},
               testing::Bind({events::kOwnFirst})),
  };
  return testing::TestWindow(kWindow, 260, 120, std::move(units));
}

// QRect::center() rounds toward the top-left. For an 18-pixel cell starting at 0, it gives 8.
QPoint Center(const QRect& r) {
  return r.center();
}

class ColorPickerTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
  }

  static ColorPicker& Picker(UnitId id) { return UnitAs<ColorPicker>(kWindow, id); }
  // Read back as unsigned so that the value compares directly with kSystemOrNoColor and with the
  // colour constants.
  static std::uint32_t SelColor(UnitId id) {
    return static_cast<std::uint32_t>(ReadInteger(kWindow, id, 8));
  }
  // A left click on the face opens the popup, and the popup is returned by reference for the test
  // to drive.
  static ColorPopup& Open(UnitId id) {
    QTest::mouseClick(Picker(id).widget(), Qt::LeftButton);
    ColorPopup* popup = Picker(id).popup();
    EXPECT_NE(popup, nullptr);
    EXPECT_TRUE(popup && popup->isVisible());
    return *popup;
  }
  // The number of journal entries of the own event for this unit, which means the number of picks.
  static int PickEvents(UnitId id) { return event_journal.Count(id, events::kOwnFirst); }
  static QImage Face(UnitId id) { return Grab(Picker(id).widget()); }
  // The middle of the colour rectangle, clear of the "透明" text.
  static QColor SwatchColor(UnitId id) {
    const QImage face = Face(id);
    // x 8 is inside the colour rectangle, which starts after the edge, a white margin and the
    // black outline at x 5.
    return face.pixelColor(8, face.height() / 2);
  }
};

TEST_F(ColorPickerTest, TransparentWithoutAllowTransparentIsBlack) {
  // The template's transparent value is turned into black because kPlain does not offer
  // transparency.
  EXPECT_EQ(SelColor(kPlain), 0u);  // stored from the template as black
  EXPECT_EQ(SwatchColor(kPlain), QColor(Qt::black));
  // A later write of the transparent value is changed to black the same way.
  WriteProperty(kWindow, kPlain, 8, kTransparentValue);
  EXPECT_EQ(SelColor(kPlain), 0u);

  // With property 9 set, the transparent value is kept as written and the swatch shows white.
  WriteProperty(kWindow, kTransparent, 8, kTransparentValue);
  EXPECT_EQ(SelColor(kTransparent), kSystemOrNoColor);
  EXPECT_EQ(SwatchColor(kTransparent), QColor(Qt::white));
  // Taking the offer back turns the transparent colour into black.
  WriteProperty(kWindow, kTransparent, 9, false);
  EXPECT_EQ(SelColor(kTransparent), 0u);
}

TEST_F(ColorPickerTest, FacePixels) {
  // 0x00FF00 is green in either byte order, so the pixel checks do not depend on it.
  WriteProperty(kWindow, kPlain, 8, 0x00FF00);
  QImage face = Face(kPlain);
  const int w = face.width(), h = face.height();
  EXPECT_EQ(face.pixelColor(0, 0), QColor(160, 160, 160));  // sunken edge, outer shadow
  EXPECT_EQ(face.pixelColor(1, 1), QColor(105, 105, 105));  // inner dark shadow
  EXPECT_EQ(face.pixelColor(w - 1, h - 1), QColor(Qt::white));
  // The colour rectangle: black outline, the colour inside, white around it.
  EXPECT_EQ(face.pixelColor(5, h / 2), QColor(Qt::black));
  EXPECT_EQ(face.pixelColor(8, h / 2), QColor(0, 255, 0));
  EXPECT_EQ(face.pixelColor(3, h / 2), QColor(Qt::white));
  // The drop-down button at the right edge: button face with a black arrow.
  const int arrow_middle = w - 2 - kDropArrowWidth / 2 - 1;
  EXPECT_EQ(face.pixelColor(arrow_middle, 6), ButtonFaceColor());
  EXPECT_EQ(face.pixelColor(arrow_middle, h / 2 - 1), QColor(Qt::black));
  // Five pixels left of the button is still green, so the colour rectangle reaches close to the
  // drop-down button.
  EXPECT_EQ(face.pixelColor(w - 2 - kDropArrowWidth - 5, h / 2), QColor(0, 255, 0));

  // Disabled: the rectangle in the button-face colour and a grey arrow.
  WriteProperty(kWindow, kPlain, common_properties::kDisable, true);
  face = Face(kPlain);
  EXPECT_EQ(face.pixelColor(8, h / 2), ButtonFaceColor());
  EXPECT_EQ(face.pixelColor(arrow_middle, h / 2 - 1), QColor(160, 160, 160));
  WriteProperty(kWindow, kPlain, common_properties::kDisable, false);

  // Focused: a dotted rectangle between the edge and the colour rectangle.
  ASSERT_TRUE(ActivateWindow(kWindow));
  Picker(kPlain).widget()->setFocus();
  face = Face(kPlain);
  int dark = 0;
  // Counts black pixels along row 3 for x 3–19. Between 4 and 16 means a dotted line: a solid line
  // would give 17 and no focus rectangle would give 0.
  for (int x = 3; x < 20; ++x) dark += face.pixelColor(x, 3) == QColor(Qt::black) ? 1 : 0;
  EXPECT_GT(dark, 3);
  EXPECT_LT(dark, 17);
  face.save("/tmp/colorpicker_face_focused.png");
}

TEST_F(ColorPickerTest, TransparentFaceShowsItsText) {
  WriteProperty(kWindow, kTransparent, 8, kTransparentValue);
  const QImage face = Face(kTransparent);
  // "透明" is centred: dark pixels in the middle, none at the sides.
  const auto dark_in = [&](int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x) {
      for (int y = 6; y < face.height() - 6; ++y) n += face.pixelColor(x, y).lightness() < 128;
    }
    return n;
  };
  // The right end of the swatch is the width less two edge pixels, the arrow width and a 3-pixel
  // gap. The text is looked for within 8 pixels of its middle.
  const int swatch_right = face.width() - 2 - kDropArrowWidth - 3;
  EXPECT_GT(dark_in(swatch_right / 2 - 8, swatch_right / 2 + 8), 10);
  // x 6–19 at the left of the swatch must hold no dark pixels, so the text is centred and not
  // left-aligned.
  EXPECT_EQ(dark_in(6, 20), 0);
  SaveScreenshot(kWindow, "/tmp/colorpicker_window.png");
}

TEST_F(ColorPickerTest, PopupLayoutWithAndWithoutTransparentRow) {
  for (const UnitId id : {kPlain, kTransparent}) {
    SCOPED_TRACE(id);
    ColorPopup& popup = Open(id);
    const bool transparent = id == kTransparent;
    EXPECT_EQ(popup.allow_transparent(), transparent);
    // At the picker's bottom-left corner.
    QWidget* face = Picker(id).widget();
    // The popup opens at the global position of the face's bottom-left corner.
    EXPECT_EQ(popup.pos(), face->mapToGlobal(QPoint(0, face->height())));
    // 7 columns of 18-pixel cells, 5 rows, left to right, top to bottom.
    const QRect first = popup.EntryRect(0);
    EXPECT_EQ(first.size(), QSize(18, 18));
    // Cell i is in column i % 7 and row i / 7. For example, cell 17 is column 3, row 2, offset
    // (54, 36) from cell 0. The point at its centre maps back to i.
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(popup.EntryRect(i), first.translated(i % 7 * 18, i / 7 * 18)) << i;
      EXPECT_EQ(popup.EntryAt(Center(popup.EntryRect(i))), i);
    }
    // Row 4 holds only cells 28–31 in columns 0–3, so column 4 of that row would be index 32,
    // which lies past the last cell, and EntryAt gives kNoEntry.
    EXPECT_EQ(popup.EntryAt(Center(first.translated(4 * 18, 4 * 18))), ColorPopup::kNoEntry);
    // The "more colours" entry lies below the last row of cells, is at least seven cells wide, and
    // stays inside the bottom edge.
    const QRect more = popup.EntryRect(ColorPopup::kMoreColorsEntry);
    EXPECT_GT(more.top(), popup.EntryRect(31).bottom());
    EXPECT_GE(more.width(), 7 * 18);
    EXPECT_LE(more.bottom(), popup.height() - 1 - ColorPopup::kEdge);
    EXPECT_GE(first.left(), ColorPopup::kEdge);
    if (transparent) {
      // With transparency, the extra row sits at the top edge above the cells and is as wide as
      // the "more colours" entry.
      const QRect top = popup.EntryRect(ColorPopup::kTransparentEntry);
      EXPECT_EQ(top.top(), ColorPopup::kEdge);
      EXPECT_LT(top.bottom(), first.top());
      EXPECT_EQ(top.width(), more.width());
      EXPECT_EQ(popup.EntryAt(Center(top)), ColorPopup::kTransparentEntry);
      popup.grab().save("/tmp/colorpicker_popup_transparent.png");
    } else {
      // Without it, the cells start at the edge, and a point at y 1 in the edge maps to no entry.
      EXPECT_EQ(first.top(), ColorPopup::kEdge);
      EXPECT_EQ(popup.EntryAt(QPoint(first.left() + 2, 1)), ColorPopup::kNoEntry);
      popup.grab().save("/tmp/colorpicker_popup.png");
    }
    // Each popup is cancelled before the next picker is opened.
    popup.Cancel();
  }
}

TEST_F(ColorPickerTest, CellsNameTheirColoursInToolTips) {
  ColorPopup& popup = Open(kPlain);
  const char* const names[] = {"黑色", "藏青", "墨绿", "深青", "红褐", "紫红", "褐绿", "浅灰",
                               "灰色", "蓝色", "绿色", "艳青", "红色", "品红", "黄色", "白色",
                               "蓝灰", "藏蓝", "嫩绿", "青绿", "黄褐", "粉红", "嫩黄", "银白",
                               "紫色", "天蓝", "灰绿", "青蓝", "橙黄", "桃红", "芙红", "深灰"};
  for (int i = 0; i < 32; ++i) {
    // Each cell's tool tip is converted to GBK and compared with names[i], in cell order.
    EXPECT_EQ(Utf16ToGbk(popup.ToolTipAt(Center(popup.EntryRect(i))).toStdU16String()), names[i]);
  }
  // The "more colours" entry has no tool tip.
  EXPECT_TRUE(popup.ToolTipAt(Center(popup.EntryRect(ColorPopup::kMoreColorsEntry))).isEmpty());
  // The tool-tip event shows the name.
  const QPoint at = Center(popup.EntryRect(12));
  // Sending the help event directly shows the tool tip without waiting for a hover delay. Cell 12
  // is 红色.
  QHelpEvent help(QEvent::ToolTip, at, popup.mapToGlobal(at));
  QApplication::sendEvent(&popup, &help);
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8(u8"红色"));
  // Hides the tool tip so it does not stay shown after the test.
  QToolTip::hideText();
  // The colours are the table's, in order.
  EXPECT_EQ(kPopupColors[17].color, FromRgb(0x5830E0));
  // FromRgb takes the hex in RGB order, and QColorOf turns the stored value back into the same
  // QColor.
  EXPECT_EQ(QColorOf(kPopupColors[17].color), QColor(0x58, 0x30, 0xE0));
  popup.Cancel();
}

TEST_F(ColorPickerTest, KeyboardPicksAndRaisesEventAlsoForTheSameColour) {
  ColorPopup& popup = Open(kPlain);
  EXPECT_EQ(popup.highlighted(), 0);  // black is current
  // Right then Down moves from cell 0 to cell 1 and then one row of seven down, to cell 8.
  QTest::keyClick(&popup, Qt::Key_Right);
  QTest::keyClick(&popup, Qt::Key_Down);
  EXPECT_EQ(popup.highlighted(), 8);
  EXPECT_EQ(Picker(kPlain).shown_color(), FromRgb(0x808080));  // shown while highlighted
  EXPECT_EQ(SelColor(kPlain), 0u);
  QTest::keyClick(&popup, Qt::Key_Return);
  // Lets the popup close after the pick, so that popup() reads null.
  QApplication::processEvents();
  EXPECT_EQ(Picker(kPlain).popup(), nullptr);
  EXPECT_EQ(SelColor(kPlain), FromRgb(0x808080));
  EXPECT_EQ(PickEvents(kPlain), 1);

  ColorPopup& again = Open(kPlain);
  // A reopened popup highlights the current colour. Space picks it again, and picking the same
  // colour still counts as a pick.
  EXPECT_EQ(again.highlighted(), 8);
  QTest::keyClick(&again, Qt::Key_Space);
  EXPECT_EQ(SelColor(kPlain), FromRgb(0x808080));
  EXPECT_EQ(PickEvents(kPlain), 2);
}

TEST_F(ColorPickerTest, ArrowKeysWalkTheRows) {
  struct Step {
    int key;
    int expected;
  };
  // From black (0) in a popup with the transparent row.
  WriteProperty(kWindow, kTransparent, 8, 0);
  ColorPopup& popup = Open(kTransparent);
  // Up from the first row, and Left from cell 0, reach the transparent row. Down from the last
  // row, or from a column with no cell below, reaches "more colours". Right there stays put, and
  // Left from it goes to cell 31.
  const Step steps[] = {
      {Qt::Key_Up, ColorPopup::kTransparentEntry},
      {Qt::Key_Up, ColorPopup::kTransparentEntry},
      {Qt::Key_Down, 0},
      {Qt::Key_Left, ColorPopup::kTransparentEntry},
      {Qt::Key_Right, 0},
      {Qt::Key_Down, 7},
      {Qt::Key_Down, 14},
      {Qt::Key_Down, 21},
      {Qt::Key_Down, 28},
      {Qt::Key_Down, ColorPopup::kMoreColorsEntry},
      {Qt::Key_Right, ColorPopup::kMoreColorsEntry},
      {Qt::Key_Up, 28},
      {Qt::Key_Right, 29},
      {Qt::Key_Down, ColorPopup::kMoreColorsEntry},  // no cell below 29
      {Qt::Key_Left, 31},
  };
  for (const Step& step : steps) {
    QTest::keyClick(&popup, static_cast<Qt::Key>(step.key));
    EXPECT_EQ(popup.highlighted(), step.expected);
  }
  popup.Cancel();
}

TEST_F(ColorPickerTest, MousePicksAndEscOrReleaseOutsideRestore) {
  // Moving over a cell shows its colour; Esc puts the old one back.
  ColorPopup& popup = Open(kTransparent);
  EXPECT_EQ(popup.highlighted(), 12);  // red is current
  // Hovering over cell 10 previews its green in shown_color and in the swatch, while the stored
  // colour stays red.
  QTest::mouseMove(&popup, Center(popup.EntryRect(10)));
  EXPECT_EQ(Picker(kTransparent).shown_color(), FromRgb(0x00FF00));
  EXPECT_EQ(SwatchColor(kTransparent), QColor(0, 255, 0));
  // Esc closes the popup and puts the stored red back on show.
  QTest::keyClick(&popup, Qt::Key_Escape);
  EXPECT_EQ(Picker(kTransparent).popup(), nullptr);
  EXPECT_EQ(Picker(kTransparent).shown_color(), kRed);
  EXPECT_EQ(SwatchColor(kTransparent), QColor(255, 0, 0));
  EXPECT_EQ(SelColor(kTransparent), kRed);

  // A release outside cancels.
  ColorPopup& outside = Open(kTransparent);
  QTest::mouseMove(&outside, Center(outside.EntryRect(3)));
  // A press outside leaves the popup open, and the matching release outside cancels it without a
  // pick or an event.
  QTest::mousePress(&outside, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_NE(Picker(kTransparent).popup(), nullptr);  // a press outside waits
  QTest::mouseRelease(&outside, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(Picker(kTransparent).popup(), nullptr);
  EXPECT_EQ(SelColor(kTransparent), kRed);
  EXPECT_EQ(Picker(kTransparent).shown_color(), kRed);
  EXPECT_EQ(PickEvents(kTransparent), 0);

  // A release inside picks the cell under it; the top row picks transparent.
  ColorPopup& inside = Open(kTransparent);
  // Cell 3's colour is stored as FromRgb(0x008080).
  QTest::mouseClick(&inside, Qt::LeftButton, {}, Center(inside.EntryRect(3)));
  EXPECT_EQ(SelColor(kTransparent), FromRgb(0x008080));
  ColorPopup& top = Open(kTransparent);
  QTest::mouseClick(&top, Qt::LeftButton, {}, Center(top.EntryRect(ColorPopup::kTransparentEntry)));
  EXPECT_EQ(SelColor(kTransparent), kSystemOrNoColor);
  EXPECT_EQ(PickEvents(kTransparent), 2);

  // Releasing the same colour again still raises the event.
  ColorPopup& same = Open(kTransparent);
  // Opening again highlights the transparent row, because transparent is now the current colour.
  EXPECT_EQ(same.highlighted(), ColorPopup::kTransparentEntry);
  QTest::mouseClick(&same, Qt::LeftButton, {},
                    Center(same.EntryRect(ColorPopup::kTransparentEntry)));
  EXPECT_EQ(PickEvents(kTransparent), 3);
}

TEST_F(ColorPickerTest, OtherColoursGoThroughTheColourDialog) {
  // The fake stands in for the common dialogs while it lives. It records the starting colour of
  // each request and answers with color_answer.
  testing::FakeCommonDialogs dialogs;
  dialogs.color_answer = 0x123456;
  ColorPopup& popup = Open(kTransparent);
  QTest::mouseClick(&popup, Qt::LeftButton, {},
                    Center(popup.EntryRect(ColorPopup::kMoreColorsEntry)));
  ASSERT_EQ(dialogs.color_requests.size(), 1u);
  EXPECT_EQ(dialogs.color_requests[0], kRed);  // starts from the current colour
  // The dialog's answer is stored as returned, and the popup closes.
  EXPECT_EQ(SelColor(kTransparent), 0x123456u);
  EXPECT_EQ(PickEvents(kTransparent), 1);
  EXPECT_EQ(Picker(kTransparent).popup(), nullptr);

  // Cancelled: nothing changes, no event.
  dialogs.color_answer = std::nullopt;
  ColorPopup& cancelled = Open(kTransparent);
  QTest::keyClick(&cancelled, Qt::Key_Down);  // the last row is "其它颜色..." below 28-34
  while (cancelled.highlighted() != ColorPopup::kMoreColorsEntry) {
    QTest::keyClick(&cancelled, Qt::Key_Down);
  }
  QTest::keyClick(&cancelled, Qt::Key_Return);
  ASSERT_EQ(dialogs.color_requests.size(), 2u);
  // The second request starts from the colour picked the first time.
  EXPECT_EQ(dialogs.color_requests[1], 0x123456u);
  EXPECT_EQ(SelColor(kTransparent), 0x123456u);
  EXPECT_EQ(Picker(kTransparent).shown_color(), 0x123456u);
  EXPECT_EQ(PickEvents(kTransparent), 1);
}

TEST_F(ColorPickerTest, TheRealColourDialogAnswers) {
  // The hook runs when the real dialog is shown. A queued call runs inside the dialog's own event
  // loop, where it sets a colour and accepts.
  ToolkitCommonDialogs().SetDialogShownHook([](QDialog* dialog) {
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
          static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0x10, 0x20, 0x30));
          dialog->accept();
        },
        Qt::QueuedConnection);
  });
  ColorPopup& popup = Open(kPlain);
  popup.Pick(ColorPopup::kMoreColorsEntry);
  // The hook is removed so that later dialogs are not answered by it.
  ToolkitCommonDialogs().SetDialogShownHook(nullptr);
  // QColor(0x10, 0x20, 0x30) is stored with red in the low byte, which gives 0x302010.
  EXPECT_EQ(SelColor(kPlain), 0x302010u);
  EXPECT_EQ(PickEvents(kPlain), 1);
}

TEST_F(ColorPickerTest, PopupStaysOnTheScreen) {
  // A 130×150 popup on an 800×600 screen. For example, an anchor at x 700 would end at 830, so x
  // is moved to 800 − 130 = 670. An anchor at y 500 would end at 650, so y becomes 600 − 150 =
  // 450.
  const QRect screen(0, 0, 800, 600);
  const QSize size(130, 150);
  struct Case {
    QPoint anchor;
    QPoint expected;
  };
  const Case cases[] = {
      {{10, 20}, {10, 20}},     {{700, 20}, {670, 20}},  // past the right edge
      {{10, 500}, {10, 450}},                            // past the bottom
      {{-30, -5}, {0, 0}},                               // a picker partly off the top-left
      {{790, 590}, {670, 450}},                          // the corner
  };
  for (const Case& c : cases) EXPECT_EQ(PopupPosition(c.anchor, size, screen), c.expected);
}

TEST_F(ColorPickerTest, ClosingTheWindowWhileThePopupShowsIsQuiet) {
  // Resetting the Application while the popup is open must close it without raising any event.
  Open(kPlain);
  Application::Instance().ResetForTesting();
  QApplication::processEvents();
  EXPECT_TRUE(event_journal.empty());
}

}  // namespace
}  // namespace tsx
