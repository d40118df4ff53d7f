// Window and unit operations on real widgets: loading, closing, placing,
// stacking, focus, handles and messages, and suspended drawing.

#include "runtime/core/WindowOperations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "controls/WindowUnit.h"
#include "runtime/core/WindowProperties.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kMain = 0x52000011;
constexpr WindowId kOther = 0x52000012;
constexpr UnitId kMainRecord = 0x06000011;
constexpr UnitId kOtherRecord = 0x06000012;
constexpr UnitId kLabel = 0x16000021;
constexpr UnitId kButton1 = 0x16000022;
constexpr UnitId kButton2 = 0x16000023;
constexpr UnitId kTimer = 0x16000024;

// A reference with unit id 0 names the window itself; the tests below also use the unit index 0
// for the window.
const Value kMainRef = UnitRef{unit_types::kWindow, kMain, 0};
const Value kOtherRef = UnitRef{unit_types::kWindow, kOther, 0};
const Value kLabelRef = UnitRef{unit_types::kLabel, kMain, kLabel};
const Value kButton1Ref = UnitRef{unit_types::kButton, kMain, kButton1};
const Value kButton2Ref = UnitRef{unit_types::kButton, kMain, kButton2};

using testing::event_journal;
using testing::TestUnit;

// What the label's feedback handler adds to the number it is given.
std::int32_t feedback_answer = 0;

// Answers the label's own first event with feedback_answer plus the first argument. With
// feedback_answer at 100 and an argument of 2, the handler returns 102.
HandlerResult AnswerFeedback(const EventArgs& e) {
  return feedback_answer + e.args[0];
}

// A window whose own events go to the journal, with a label, two buttons
// and a timer.
WindowTemplate MakeWindow(WindowId id, UnitId record, int left) {
  // The label is created visible, and the timer with flags 0. The timer has no widget, so size and
  // handle checks fall back to its stored data.
  std::vector<UnitTemplate> units = {
      TestUnit(kLabel, unit_types::kLabel, "标签1", {10, 10, 100, 60}, {{8, Text("反馈")}},
               {{events::kOwnFirst, &AnswerFeedback}}, unit_flags::kVisible),
      TestUnit(kButton1, unit_types::kButton, "按钮1", {10, 80, 80, 24}, {{10, Text("甲")}}),
      TestUnit(kButton2, unit_types::kButton, "按钮2", {100, 80, 80, 24}, {{10, Text("乙乙")}}),
      TestUnit(kTimer, unit_types::kTimer, "时钟1", {0, 0, 24, 24}, {}, {}, /*flags=*/0),
  };
  // The window has a caption and border style 2, which gives it a frame. Its four lifecycle events
  // are bound so that the journal counts them.
  WindowTemplate t = testing::TestWindow(
      id, 300, 200, std::move(units),
      {{window_properties::kCaption, Text("操作")}, {window_properties::kBorder, 2}},
      testing::Bind(
          {events::kCreated, events::kDestroying, events::kCloseRequested, events::kQueryClose}));
  t.name = t.window.name = "窗口";
  // The window's own record takes the given record id, which IsUnitCreated(kMain, kMainRecord)
  // checks later.
  t.window.id = record;
  // Main sits at left 40 and other at left 400. With a width of 300, the two loaded windows do not
  // overlap.
  t.window.left = left;
  t.window.top = 60;
  return t;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // The counter is not the widget's parent. It must outlive the checks that read count, and here
  // it lives on the test's stack.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // Returning false lets every event, paint included, still reach the widget.
    return false;
  }
};

class WindowOperationsTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    // feedback_answer is a global, so each test resets it before any handler can read it.
    feedback_answer = 0;
    UseTemplates({MakeWindow(kMain, kMainRecord, 40), MakeWindow(kOther, kOtherRecord, 400)});
  }

  static WindowObject* Window(WindowId id) { return Application::Instance().FindWindow(id); }
  // Hides the base helper's two-argument form, so the unit is always looked up in the main window.
  static QWidget* WidgetOf(UnitId unit) { return UnitWindowTest::WidgetOf(kMain, unit); }
  static void LoadMain() {
    // A fatal assertion in a void helper returns only from the helper. A test calling LoadMain
    // goes on after a failed load.
    ASSERT_TRUE(LoadWindow(kMainRef));
    // Runs pending events so the window is shown and laid out before the test looks at its
    // widgets.
    QApplication::processEvents();
  }
};

TEST_F(WindowOperationsTest, LoadingALoadedWindowOnlyBringsItForward) {
  LoadMain();
  WindowObject* first = Window(kMain);
  first->widget()->showMinimized();
  // Loading an already loaded window answers true with the same object, restores it from
  // minimised, and journals no second creation.
  EXPECT_TRUE(LoadWindow(kMainRef));
  EXPECT_EQ(Window(kMain), first);
  EXPECT_FALSE(first->widget()->isMinimized());
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kCreated), 1);
  // Even with a parent that is not loaded.
  EXPECT_TRUE(LoadWindow(kMainRef, kOtherRef));
}

TEST_F(WindowOperationsTest, AParentThatIsNotALoadedWindowLoadsNothing) {
  // With main not loaded, the parent is refused. The plain integer 7 and a Text value are not
  // window references either, so all three calls load nothing and journal nothing.
  EXPECT_FALSE(LoadWindow(kOtherRef, kMainRef));
  EXPECT_FALSE(LoadWindow(kOtherRef, Value(7)));
  EXPECT_FALSE(LoadWindow(Value(Text("窗口")), {}));
  EXPECT_FALSE(IsUnitCreated(kOtherRef));
  EXPECT_TRUE(event_journal.empty());

  LoadMain();
  // Once main is loaded, the second window becomes a child widget of main's widget yet stays a
  // top-level window.
  ASSERT_TRUE(LoadWindow(kOtherRef, kMainRef));
  QWidget* other = Window(kOther)->widget();
  EXPECT_EQ(other->parentWidget(), Window(kMain)->widget());
  EXPECT_TRUE(other->isWindow());
}

TEST_F(WindowOperationsTest, AClosingParentCountsAsNotLoaded) {
  LoadMain();
  // Destroying is deferred, so main is still present but closing. That state is enough to refuse
  // it as a parent.
  DestroyUnit(kMainRef);  // closing until the loop runs
  EXPECT_FALSE(LoadWindow(kOtherRef, kMainRef));
  EXPECT_FALSE(IsUnitCreated(kOtherRef));
}

TEST_F(WindowOperationsTest, DestroyingAWindowWaitsForTheLoopAndAsksNothing) {
  LoadMain();
  // Close requests are answered with a refusal. The checks below prove DestroyUnit never asks,
  // since the window still goes.
  event_journal.AnswerWith(events::kCloseRequested, 0);  // a close request would be refused
  DestroyUnit(kMainRef);
  // Until the loop runs, the window exists and is still visible.
  EXPECT_TRUE(IsUnitCreated(kMainRef));
  EXPECT_TRUE(Window(kMain)->widget()->isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(IsUnitCreated(kMainRef));
  // The window's units go with it.
  EXPECT_FALSE(IsUnitCreated(kButton1Ref));
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kDestroying), 1);
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kCloseRequested), 0);
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kQueryClose), 0);
}

TEST_F(WindowOperationsTest, DestroyingAWindowAtOnceEndsItBeforeReturning) {
  LoadMain();
  // The id form with the immediate flag ends the window before returning. Processing events
  // afterwards journals no second kDestroying.
  DestroyUnit(kMain, 0, true);
  EXPECT_FALSE(IsUnitCreated(kMainRef));
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kDestroying), 1);
  QApplication::processEvents();
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kDestroying), 1);
}

TEST_F(WindowOperationsTest, AWindowClosingWhenLoadedAgainEndsThenLoadsAnew) {
  LoadMain();
  DestroyUnit(kMainRef);
  // Loading a closing window first finishes ending the old one, one kDestroying, then creates a
  // new one, a second kCreated.
  ASSERT_TRUE(LoadWindow(kMainRef));
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kDestroying), 1);
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kCreated), 2);
  ASSERT_NE(Window(kMain), nullptr);
  EXPECT_FALSE(Window(kMain)->closing());
  // The message posted for the old window leaves the new one alone.
  QApplication::processEvents();
  EXPECT_TRUE(IsUnitCreated(kMainRef));
  EXPECT_EQ(event_journal.CountInWindow(kMain, events::kDestroying), 1);
}

TEST_F(WindowOperationsTest, DestroyedTemplateUnitIsHiddenAndNoLongerExists) {
  LoadMain();
  QWidget* button = WidgetOf(kButton1);
  DestroyUnit(kButton1Ref);
  // Destroying a unit is deferred like destroying a window.
  EXPECT_TRUE(IsUnitCreated(kButton1Ref));  // deferred
  QApplication::processEvents();
  EXPECT_FALSE(IsUnitCreated(kButton1Ref));
  EXPECT_FALSE(button->isVisible());
  // After the loop, the unit is hidden, and any operation on it raises kMissingUnit.
  EXPECT_RUNTIME_ERROR(MoveUnit(kButton1Ref, 5), errors::kMissingUnit);

  // The immediate form removes only the button; its window stays.
  DestroyUnit(kButton2Ref, true);
  EXPECT_FALSE(IsUnitCreated(kButton2Ref));
  EXPECT_TRUE(IsUnitCreated(kMainRef));
}

TEST_F(WindowOperationsTest, IsUnitCreatedAnswersWithoutRaising) {
  testing::RuntimeErrorCatcher catcher;  // any error would throw out of the test
  // Before loading, neither the window nor its units exist. After loading, the reference form and
  // the id form both answer, the widgetless timer included. An unknown id and values that are not
  // references answer false without raising.
  EXPECT_FALSE(IsUnitCreated(kMainRef));
  EXPECT_FALSE(IsUnitCreated(kLabelRef));
  LoadMain();
  EXPECT_TRUE(IsUnitCreated(kMainRef));
  EXPECT_TRUE(IsUnitCreated(kMain, kMainRecord));
  EXPECT_TRUE(IsUnitCreated(kLabelRef));
  EXPECT_TRUE(IsUnitCreated(kMain, kTimer));
  EXPECT_FALSE(IsUnitCreated(kMain, 0x16000099));
  EXPECT_FALSE(IsUnitCreated(Value(42)));
  EXPECT_FALSE(IsUnitCreated(Value()));
}

TEST_F(WindowOperationsTest, MissingWindowsAndUnitsAreRuntimeErrors) {
  const Value missing = UnitRef{unit_types::kButton, kMain, 0x16000099};
  // Each operation is run three ways: on a unit of an unloaded window, on an unknown unit id, and
  // on a plain integer. All three must raise kMissingUnit.
  const std::vector<std::pair<const char*, std::function<void(const Value&)>>> operations = {
      {"DestroyUnit", [](const Value& v) { DestroyUnit(v); }},
      {"UnitHandle", [](const Value& v) { UnitHandle(v); }},
      {"ClientWidth", [](const Value& v) { ClientWidth(v); }},
      {"ClientHeight", [](const Value& v) { ClientHeight(v); }},
      {"MoveUnit", [](const Value& v) { MoveUnit(v, 1, 2); }},
      {"SetParentWindow", [](const Value& v) { SetParentWindow(v, kMainRef); }},
      {"SendWindowMessage", [](const Value& v) { SendWindowMessage(v, 0x000E, 0, 0); }},
      {"SetFocusTo", [](const Value& v) { SetFocusTo(v); }},
      {"SetZOrder", [](const Value& v) { SetZOrder(v, 2); }},
      {"LockRedraw", [](const Value& v) { LockRedraw(v); }},
      {"UnlockRedraw", [](const Value& v) { UnlockRedraw(v); }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    EXPECT_RUNTIME_ERROR(operation(kButton1Ref), errors::kMissingUnit);  // window not loaded
  }
  LoadMain();
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    EXPECT_RUNTIME_ERROR(operation(missing), errors::kMissingUnit);
    EXPECT_RUNTIME_ERROR(operation(Value(5)), errors::kMissingUnit);
  }
  // A missing parent is an error too, not only a missing unit.
  EXPECT_RUNTIME_ERROR(SetParentWindow(kButton1Ref, missing), errors::kMissingUnit);
}

TEST_F(WindowOperationsTest, HandleLeadsBackToTheUnitAndCarriesMessages) {
  LoadMain();
  // A handle is non-zero and leads back through UnitOfHandle to the very unit object. The window's
  // handle differs from the label's, and even the widgetless timer gets one.
  const std::int32_t handle = UnitHandle(kLabelRef);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(Application::Instance().UnitOfHandle(handle),
            &Application::Instance().RequireUnit(kMain, kLabel));
  EXPECT_NE(UnitHandle(kMainRef), handle);
  EXPECT_NE(UnitHandle(kMain, kTimer), 0);

  feedback_answer = 100;
  // The message reaches the label's own handler, which adds 100 to the first argument 2.
  EXPECT_EQ(SendWindowMessage(kLabelRef, 0x8075, 2, 0), 102);
  EXPECT_EQ(SendWindowMessage(kMain, kButton2, 0x000E, 0, 0), 4);  // "乙乙" in GBK bytes
  // A message the unit does not understand answers 0.
  EXPECT_EQ(SendWindowMessage(kButton1Ref, 0x7FFF, 1, 2), 0);      // not understood
}

TEST_F(WindowOperationsTest, ClientSizeLeavesOutTheFrame) {
  LoadMain();
  auto& window = UnitAs<WindowUnit>(kMain, 0);
  const QMargins frame = window.FrameMargins();
  // The window's outer size is 300 x 200. The client size subtracts the frame margins that border
  // style 2 gives it.
  EXPECT_EQ(ClientWidth(kMainRef), 300 - frame.left() - frame.right());
  EXPECT_EQ(ClientHeight(kMainRef), 200 - frame.top() - frame.bottom());
  EXPECT_EQ(ClientWidth(kLabelRef), 100);
  EXPECT_EQ(ClientHeight(kLabelRef), 60);
  // The timer has no widget, so its stored 24 x 24 size is reported.
  EXPECT_EQ(ClientWidth(kMain, kTimer), 24);  // no widget: its stored size
}

TEST_F(WindowOperationsTest, MoveUnitChangesOnlyWhatIsGiven) {
  struct Case {
    const char* name;
    std::optional<int> left, top, width, height;
    QRect expected;
  };
  // Fields left empty keep their current value, and so does a width or height of -1. Any other
  // negative size becomes 0, so -20 gives a width of 0. A new width starts from the new left: left
  // 50 with width 40 gives (50, 80, 40, 24).
  const Case cases[] = {
      {"nothing", {}, {}, {}, {}, {10, 80, 80, 24}},
      {"left keeps the width", 30, {}, {}, {}, {30, 80, 80, 24}},
      {"top keeps the height", {}, 5, {}, {}, {10, 5, 80, 24}},
      {"width from the new left", 50, {}, 40, {}, {50, 80, 40, 24}},
      {"height", {}, {}, {}, 70, {10, 80, 80, 70}},
      {"-1 keeps width and height", 12, 14, -1, -1, {12, 14, 80, 24}},
      {"negative size shrinks to nothing", {}, {}, -20, 0, {10, 80, 0, 0}},
  };
  LoadMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The geometry is reset before every case, so each case starts from (10, 80, 80, 24) and does
    // not depend on the one before.
    WidgetOf(kButton1)->setGeometry(10, 80, 80, 24);
    MoveUnit(kButton1Ref, c.left, c.top, c.width, c.height);
    EXPECT_EQ(WidgetOf(kButton1)->geometry(), c.expected);
  }
}

TEST_F(WindowOperationsTest, MoveUnitWithoutChangeDoesNotRepaint) {
  LoadMain();
  PaintCounter paints(WidgetOf(kButton1));
  // A move that only keeps the width, then one to the current rectangle, must cause no paint.
  MoveUnit(kButton1Ref, std::nullopt, std::nullopt, -1);
  MoveUnit(kButton1Ref, 10, 80, 80, 24);  // where it is already
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  // A real change of left must repaint.
  MoveUnit(kButton1Ref, 20);
  QApplication::processEvents();
  EXPECT_GT(paints.count, 0);
}

TEST_F(WindowOperationsTest, MoveUnitPlacesAWindowByItsOuterRectangle) {
  LoadMain();
  auto outer = [] {
    QRect r;
    // The window's outer rectangle is read back from its common position and size properties,
    // through unit index 0.
    r.setLeft(ToInteger(ReadProperty(kMain, 0, common_properties::kLeft)));
    r.setTop(ToInteger(ReadProperty(kMain, 0, common_properties::kTop)));
    r.setWidth(ToInteger(ReadProperty(kMain, 0, common_properties::kWidth)));
    r.setHeight(ToInteger(ReadProperty(kMain, 0, common_properties::kHeight)));
    return r;
  };
  MoveUnit(kMainRef, 100, 120);
  // MoveUnit on a window sets the outer rectangle, frame included, not the client area.
  EXPECT_EQ(outer(), QRect(100, 120, 300, 200));
  MoveUnit(kMainRef, std::nullopt, std::nullopt, 320);
  // Changing only the width keeps the left, top and height.
  EXPECT_EQ(outer(), QRect(100, 120, 320, 200));
}

TEST_F(WindowOperationsTest, SetParentWindowMovesAUnitIntoAnother) {
  LoadMain();
  QWidget* button = WidgetOf(kButton1);
  QWidget* label = WidgetOf(kLabel);
  SetParentWindow(kButton1Ref, kLabelRef);
  EXPECT_EQ(button->parentWidget(), label);
  // The coordinates stay the same and are now relative to the label.
  EXPECT_EQ(button->pos(), QPoint(10, 80));  // the same numbers, now inside the label
  EXPECT_TRUE(button->isVisible());

  // A parent inside the unit itself, or one without a widget of its own, is ignored.
  SetParentWindow(kLabelRef, kButton1Ref);
  EXPECT_EQ(label->parentWidget(), Window(kMain)->widget()->client());
  // A timer has no widget to host anything. A menu-item reference is ignored even though it
  // carries the label's id, and so is the plain integer 9.
  SetParentWindow(kButton2Ref, Value(UnitRef{unit_types::kTimer, kMain, kTimer}));
  SetParentWindow(kButton2Ref, Value(UnitRef{unit_types::kMenuItem, kMain, kLabel}));
  SetParentWindow(kButton2Ref, Value(9));
  EXPECT_EQ(WidgetOf(kButton2)->parentWidget(), Window(kMain)->widget()->client());

  // Back into the window's client area, hidden units staying hidden.
  button->hide();
  // The four-argument form with unit 0 names main's client area as the new parent.
  SetParentWindow(kMain, kButton1, kMain, 0);
  EXPECT_EQ(button->parentWidget(), Window(kMain)->widget()->client());
  // Reparenting must not show a unit that was hidden.
  EXPECT_TRUE(button->isHidden());
}

TEST_F(WindowOperationsTest, AWindowPlacedInAnotherGoesWithItsHost) {
  LoadMain();
  ASSERT_TRUE(LoadWindow(kOtherRef));
  QWidget* guest = Window(kOther)->widget();
  SetParentWindow(kOtherRef, kMainRef);
  // Placed in another window, the guest becomes an ordinary child of the host's client area. It
  // stops being a top-level window but stays visible.
  EXPECT_EQ(guest->parentWidget(), Window(kMain)->widget()->client());
  EXPECT_FALSE(guest->isWindow());
  EXPECT_TRUE(guest->isVisible());
  EXPECT_EQ(ClientWidth(kOtherRef), ClientWidth(kMainRef));  // same template

  DestroyUnit(kMainRef, true);  // child windows end with their host
  EXPECT_FALSE(IsUnitCreated(kOtherRef));
  EXPECT_EQ(event_journal.CountInWindow(kOther, events::kDestroying), 1);

  // Dropped without events, the host leaves the guest to be deleted once.
  LoadMain();
  ASSERT_TRUE(LoadWindow(kOtherRef));
  QPointer<QWidget> second_guest = Window(kOther)->widget();
  SetParentWindow(kOtherRef, kMainRef);
  // Dropping everything without events must still delete the guest widget. QPointer turns null
  // once it is deleted, which the check after the event loop observes.
  Application::Instance().ResetForTesting();
  QApplication::processEvents();
  EXPECT_TRUE(second_guest.isNull());
}

TEST_F(WindowOperationsTest, AUnitInsideAnotherIsDeletedOnceWhenTheirWindowGoes) {
  LoadMain();
  QPointer<QWidget> button = WidgetOf(kButton1);
  // The button's widget now lives inside the label's widget. The reset must delete it without the
  // processEvents call used above.
  SetParentWindow(kButton1Ref, kLabelRef);  // the label's unit goes first
  Application::Instance().ResetForTesting();
  EXPECT_TRUE(button.isNull());
}

TEST_F(WindowOperationsTest, AWindowInsideAnotherCanStillBeDestroyedByItself) {
  LoadMain();
  ASSERT_TRUE(LoadWindow(kOtherRef));
  SetParentWindow(kOtherRef, kMainRef);
  // Destroying a guest window removes only the guest; the host stays loaded.
  DestroyUnit(kOtherRef, true);
  EXPECT_FALSE(IsUnitCreated(kOtherRef));
  EXPECT_TRUE(IsUnitCreated(kMainRef));
  EXPECT_EQ(event_journal.CountInWindow(kOther, events::kDestroying), 1);
}

TEST_F(WindowOperationsTest, SetFocusToGivesTheUnitTheFocus) {
  LoadMain();
  SetFocusTo(kButton2Ref);
  EXPECT_EQ(Window(kMain)->widget()->focusWidget(), WidgetOf(kButton2));
  SetFocusTo(kButton1Ref);
  EXPECT_EQ(Window(kMain)->widget()->focusWidget(), WidgetOf(kButton1));
  // The timer has no widget to focus, so the call raises nothing and the focus stays put.
  SetFocusTo(kMain, kTimer);  // nothing to focus: no error, no change
  EXPECT_EQ(Window(kMain)->widget()->focusWidget(), WidgetOf(kButton1));
}

TEST_F(WindowOperationsTest, SetZOrderClampsTheLevelAndRecordsStayingOnTop) {
  LoadMain();
  QWidget* window = Window(kMain)->widget();
  const QRect place = window->geometry();
  auto on_top = [window] { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); };

  // In Qt, changing window flags hides a top-level widget. The visibility and geometry checks make
  // sure setting stays-on-top shows the window again at the same place.
  SetZOrder(kMainRef, 3);
  EXPECT_TRUE(on_top());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->geometry(), place);
  SetZOrder(kMainRef, 0);  // acts as 1: brought to the top, still on top
  EXPECT_TRUE(on_top());
  SetZOrder(kMainRef, 9);  // acts as 4
  EXPECT_FALSE(on_top());
  EXPECT_TRUE(window->isVisible());
  SetZOrder(kMainRef, 3);
  SetZOrder(kMainRef, 2);  // the bottom is not on top
  EXPECT_FALSE(on_top());
  EXPECT_EQ(window->geometry(), place);
}

TEST_F(WindowOperationsTest, SetZOrderRestacksUnitsAmongTheirSiblings) {
  LoadMain();
  QWidget* button = WidgetOf(kButton1);
  auto stacking = [button] {
    const QObjectList& siblings = button->parentWidget()->children();
    return static_cast<int>(siblings.indexOf(button));
  };
  // Level 2 puts the unit first among its parent's children, which means the bottom. Leaving the
  // level out puts it last, which means the top.
  SetZOrder(kButton1Ref, 2);
  EXPECT_EQ(stacking(), 0);
  SetZOrder(kButton1Ref);  // left out: the top
  const int top = static_cast<int>(button->parentWidget()->children().size()) - 1;
  EXPECT_EQ(stacking(), top);
  SetZOrder(kButton1Ref, 2);
  // Level 3 also raises the unit to the top. Unlike a window, a unit never gets the stays-on-top
  // flag.
  SetZOrder(kButton1Ref, 3);
  EXPECT_EQ(stacking(), top);
  EXPECT_FALSE(button->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(WindowOperationsTest, OneUnitAtATimeHasItsDrawingSuspended) {
  LoadMain();
  QWidget* label = WidgetOf(kLabel);
  QWidget* button = WidgetOf(kButton1);
  // Only one unit at a time can be locked. Locking a second unit while one is locked does nothing,
  // and unlocking through any existing unit releases the one that is locked.
  LockRedraw(kLabelRef);
  EXPECT_FALSE(label->updatesEnabled());
  LockRedraw(kButton1Ref);  // another is locked: nothing happens
  EXPECT_TRUE(button->updatesEnabled());
  UnlockRedraw(kButton2Ref);  // any existing unit unlocks
  EXPECT_TRUE(label->updatesEnabled());
  LockRedraw(kButton1Ref);
  EXPECT_FALSE(button->updatesEnabled());
  UnlockRedraw(kMain, kButton1);
  EXPECT_TRUE(button->updatesEnabled());

  // A locked window that goes releases the lock.
  LockRedraw(kMainRef);
  // Destroying the locked window releases the lock, so a unit of the reloaded window can be
  // locked.
  DestroyUnit(kMainRef, true);
  LoadMain();
  LockRedraw(kLabelRef);
  EXPECT_FALSE(WidgetOf(kLabel)->updatesEnabled());
  UnlockRedraw(kLabelRef);
}

}  // namespace
}  // namespace tsx
