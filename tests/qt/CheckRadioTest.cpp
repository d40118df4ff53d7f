// Check boxes and radio buttons on real widgets: the stored check state
// following clicks, Alt with a mnemonic, radio groups per container, the
// arrow keys checking without a click event, and the look.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>

#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000101;
constexpr UnitId kCheck = 0x16000002;
constexpr UnitId kLeftGroup = 0x16000003;
constexpr UnitId kUp = 0x16000004;
constexpr UnitId kDown = 0x16000005;
constexpr UnitId kRightGroup = 0x16000006;
constexpr UnitId kFirst = 0x16000007;
constexpr UnitId kSecond = 0x16000008;
constexpr UnitId kLooseA = 0x16000009;
constexpr UnitId kLooseB = 0x1600000A;
// Property index of the check state, shared by the check box and the radio buttons and used for
// both reads and writes.
constexpr int kChecked = 18;

// Each click event with the check state its handler read.
struct Click {
  UnitId unit;
  bool checked;
  friend bool operator==(const Click&, const Click&) = default;
};
// A journal shared by all tests. SetUp clears it, so each test sees only its own click events.
std::vector<Click> clicks;

// The handler reads the stored check state while the event is being handled, so the journal shows
// the state the program would see. That is the new state after the toggle. It returns an empty
// result.
HandlerResult RecordClick(const EventArgs& e) {
  clicks.push_back({e.unit, ToInteger(ReadProperty(kWindow, e.unit, kChecked)) != 0});
  return std::nullopt;
}

using testing::TestUnit;

// A 90×22 radio button with caption property 11, bound to RecordClick. Its container is named
// rather than pointed to, and buttons sharing a container name form one group.
UnitTemplate Radio(UnitId id, TextView name, int left, int top, TextView container,
                   TextView caption, bool checked) {
  return TestUnit(id, unit_types::kRadioBox, name, {left, top, 90, 22},
                  {{11, Text(caption)}, {kChecked, checked}}, {{events::kOwnFirst, &RecordClick}},
                  testing::kVisibleTabStop, container);
}

// Every group box sits at top 40 and is 196×60. It has only the visible flag, so it is not a tab
// stop, and it has no handlers.
UnitTemplate Group(UnitId id, TextView name, int left, TextView caption) {
  return TestUnit(id, unit_types::kGroupBox, name, {left, 40, 196, 60}, {{8, Text(caption)}}, {},
                  unit_flags::kVisible);
}

WindowTemplate MakeWindow() {
  // The radio buttons come before the group boxes they name as container, so the test relies on
  // loading finding containers by name whatever their order. The "&C" and "&U"/"&D" in the
  // captions set the mnemonics used with Alt.
  std::vector<UnitTemplate> units = {
      TestUnit(kCheck, unit_types::kCheckBox, "选择框1", {10, 10, 140, 22},
               {{11, Text("&C.区分大小写")}}, {{events::kOwnFirst, &RecordClick}}),
      Radio(kUp, "单选框1", 8, 24, "分组框1", "&U.向上", false),
      Radio(kDown, "单选框2", 100, 24, "分组框1", "&D.向下", true),
      Group(kLeftGroup, "分组框1", 10, "方向"),
      Radio(kFirst, "单选框3", 8, 24, "分组框2", "甲", true),
      Radio(kSecond, "单选框4", 100, 24, "分组框2", "乙", false),
      Group(kRightGroup, "分组框2", 214, "其他"),
      Radio(kLooseA, "单选框5", 10, 110, {}, "关机", true),
      Radio(kLooseB, "单选框6", 110, 110, {}, "停止语音", false),
  };
  // The two loose radio buttons have no container, so they form a third group directly on the
  // 420×220 window.
  return testing::TestWindow(kWindow, 420, 220, std::move(units));
}

class CheckRadioTest : public testing::UnitWindowTest {
 protected:
  // The journal is cleared before loading, and the window is activated so that focus and key
  // events reach its widgets.
  void SetUp() override {
    UnitWindowTest::SetUp();
    clicks.clear();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
    window_ = WindowWidgetOf(kWindow);
    ASSERT_TRUE(ActivateWindow(kWindow));
  }

  static QWidget* WidgetOf(UnitId id) { return UnitWindowTest::WidgetOf(kWindow, id); }
  // Reads the runtime's stored property, not the widget's state, so the checks follow what the
  // program sees.
  static bool Checked(UnitId id) { return ReadInteger(kWindow, id, kChecked) != 0; }
  // The check states of the six radio buttons, in template order.
  static std::vector<bool> RadioStates() {
    std::vector<bool> states;
    for (UnitId id : {kUp, kDown, kFirst, kSecond, kLooseA, kLooseB}) states.push_back(Checked(id));
    return states;
  }
  // Clicks at (6, 11), near the left edge and halfway down the 22-pixel height.
  static void ClickWithMouse(UnitId id) {
    QTest::mouseClick(WidgetOf(id), Qt::LeftButton, {}, QPoint(6, 11));
  }

  QWidget* window_ = nullptr;
};

// Two mouse clicks and one Space key toggle the box three times, and each click event records the
// state it produced.
TEST_F(CheckRadioTest, CheckedFollowsEveryClickAndTheHandlerSeesTheNewState) {
  EXPECT_FALSE(Checked(kCheck));
  ClickWithMouse(kCheck);
  EXPECT_TRUE(Checked(kCheck));
  ClickWithMouse(kCheck);
  EXPECT_FALSE(Checked(kCheck));
  QTest::keyClick(WidgetOf(kCheck), Qt::Key_Space);
  EXPECT_TRUE(Checked(kCheck));
  const std::vector<Click> expected = {{kCheck, true}, {kCheck, false}, {kCheck, true}};
  EXPECT_EQ(clicks, expected);

  // The program's own writes change the state without a click event.
  WriteProperty(kWindow, kCheck, kChecked, false);
  EXPECT_FALSE(Checked(kCheck));
  // The program's write also reaches the Qt widget, not just the stored property.
  EXPECT_FALSE(static_cast<QAbstractButton*>(WidgetOf(kCheck))->isChecked());
  EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(CheckRadioTest, AltWithTheMnemonicTogglesTheCheckBoxAndChecksTheRadioButton) {
  // The focus sits on a loose radio button, so the Alt shortcuts below are taken by units other
  // than the focused one.
  QWidget* focus = WidgetOf(kLooseB);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(Checked(kCheck));
  QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(Checked(kCheck));

  QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
  // Alt+U checks 单选框1 and unchecks only 单选框2 in the same group. The 甲 group and the loose pair are
  // left as they were.
  EXPECT_EQ(RadioStates(), (std::vector<bool>{true, false, true, false, true, false}));
  const std::vector<Click> expected = {{kCheck, true}, {kCheck, false}, {kUp, true}};
  EXPECT_EQ(clicks, expected);
}

TEST_F(CheckRadioTest, CheckingARadioButtonUnchecksOnlyItsOwnContainersGroup) {
  // Starting from the template, one button is checked in each of the three groups: 单选框2, 单选框3 and
  // 单选框5.
  EXPECT_EQ(RadioStates(), (std::vector<bool>{false, true, true, false, true, false}));
  // Each click moves the check within its own group only. After kUp, kSecond and kLooseB, each
  // group has switched on its other button.
  ClickWithMouse(kUp);
  EXPECT_EQ(RadioStates(), (std::vector<bool>{true, false, true, false, true, false}));
  ClickWithMouse(kSecond);
  EXPECT_EQ(RadioStates(), (std::vector<bool>{true, false, false, true, true, false}));
  ClickWithMouse(kLooseB);
  EXPECT_EQ(RadioStates(), (std::vector<bool>{true, false, false, true, false, true}));
  // A click on the checked one keeps it checked and is still a click.
  ClickWithMouse(kLooseB);
  EXPECT_TRUE(Checked(kLooseB));
  const std::vector<Click> expected = {
      {kUp, true}, {kSecond, true}, {kLooseB, true}, {kLooseB, true}};
  EXPECT_EQ(clicks, expected);

  // So does a write of Checked, without a click event.
  WriteProperty(kWindow, kDown, kChecked, true);
  EXPECT_EQ(RadioStates(), (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(clicks.size(), 4u);
}

// The arrow keys move the focus round the two buttons of the 方向 group and check the focused one.
// The first Left lands on 单选框2, which was already checked, so the states do not change there. No
// step raises a click event.
TEST_F(CheckRadioTest, ArrowKeysMoveAmongTheGroupAndCheckWithoutAClickEvent) {
  QWidget* up = WidgetOf(kUp);
  QWidget* down = WidgetOf(kDown);
  up->setFocus();
  QTest::keyClick(up, Qt::Key_Left);  // wraps round to the group's last
  EXPECT_TRUE(down->hasFocus());
  EXPECT_EQ(RadioStates(), (std::vector<bool>{false, true, true, false, true, false}));
  // Down from the group's last button wraps to the first.
  QTest::keyClick(down, Qt::Key_Down);
  EXPECT_TRUE(up->hasFocus());
  EXPECT_EQ(RadioStates(), (std::vector<bool>{true, false, true, false, true, false}));
  QTest::keyClick(up, Qt::Key_Right);
  EXPECT_TRUE(down->hasFocus());
  EXPECT_EQ(RadioStates(), (std::vector<bool>{false, true, true, false, true, false}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(CheckRadioTest, PaintsTheCheckMarkTheTextColourAndTheBackground) {
  // Colour values here hold red in the low byte, which is why 0x0000FF shows as QColor(255, 0, 0)
  // and 0xFFFF00 as QColor(0, 255, 255) below.
  WriteProperty(kWindow, kCheck, 15, 0x0000FF);  // red text
  WriteProperty(kWindow, kCheck, 16, 0xFFFF00);  // cyan background
  QWidget* check = WidgetOf(kCheck);
  // Counts near-black pixels (grey below 64) in the box area at x 2–10 and y 4–17. That count is 0
  // unchecked and 21 once checked.
  auto mark_pixels = [check] {
    const QImage image = check->grab().toImage();
    int dark = 0;
    for (int y = 4; y < 18; ++y) {
      for (int x = 2; x < 11; ++x) dark += qGray(image.pixel(x, y)) < 64;
    }
    return dark;
  };
  EXPECT_EQ(mark_pixels(), 0);
  WriteProperty(kWindow, kCheck, kChecked, true);
  EXPECT_EQ(mark_pixels(), 21);  // seven columns of three pixels

  const QImage image = check->grab().toImage();
  // The top-right pixel is clear of the box and the text, so it shows the background colour.
  EXPECT_EQ(image.pixelColor(check->width() - 1, 0), QColor(0, 255, 255));
  // Pure red pixels right of x 16 come from the caption text. More than ten are required, which
  // allows for anti-aliasing.
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 16; x < image.width(); ++x) red += image.pixelColor(x, y) == QColor(255, 0, 0);
  }
  EXPECT_GT(red, 10);

  // The box moves to the right with BoxOnRight: its outer frame's grey.
  const QColor frame_grey(160, 160, 160);
  // Before BoxOnRight is set, the left point lies on the box frame and the point 13 pixels from
  // the right lies on the background. After it is set, that right point lies on the frame.
  const QPoint left_edge(0, 8), right_edge(check->width() - 13, 8);
  EXPECT_EQ(image.pixelColor(left_edge), frame_grey);
  EXPECT_EQ(image.pixelColor(right_edge), QColor(0, 255, 255));
  WriteProperty(kWindow, kCheck, 12, true);
  const QImage right = check->grab().toImage();
  EXPECT_EQ(right.pixelColor(right_edge), frame_grey);
  EXPECT_EQ(right.pixelColor(check->width() - 7, 11), QColor(0, 0, 0));  // the mark

  // Saves the window image under /tmp on every run.
  window_->grab().save("/tmp/boxes-check-radio.png");
}

}  // namespace
}  // namespace tsx
