// The window runtime on real widgets: loading, events, closing, properties,
// messages from other threads, timers and the end of the program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <thread>

#include "controls/Timer.h"
#include "runtime/core/DialogService.h"
#include "runtime/core/WindowProperties.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

// The main window under test, and a second window cloned from it.
constexpr WindowId kWindow = 0x52000001;
constexpr WindowId kOther = 0x52000002;
// Addresses the window itself, for its own properties and events.
constexpr UnitId kWindowRecord = testing::kTestWindowRecord;
constexpr UnitId kFeedbackLabel = 0x16000002;
constexpr UnitId kPlainButton = 0x16000003;
constexpr UnitId kDefaultButton = 0x16000004;
constexpr UnitId kTimer = 0x16000005;
// Ids of the menu entry and its item in the main window's menu.
constexpr UnitId kFileMenu = 0x26000006;
constexpr UnitId kOpenItem = 0x26000007;

using testing::Bind;
using testing::event_journal;
using testing::TestUnit;

// What the feedback label's handler adds to the number it is given.
std::int32_t feedback_answer = 0;

// Records the event and answers feedback_answer plus the first argument: with feedback_answer 100
// and argument 2 the answer is 102.
HandlerResult AnswerFeedback(const EventArgs& e) {
  event_journal.Record(e);
  return feedback_answer + e.args[0];
}

std::vector<WindowTemplate> MakeTemplates() {
  // A label with a feedback handler, a plain button, a default button (property 9 set to 1) and a
  // timer loaded without the visible flag.
  std::vector<UnitTemplate> units = {
      TestUnit(kFeedbackLabel, unit_types::kLabel, "标签1", {10, 10, 100, 20}, {{8, Text("反馈")}},
               Bind({events::kOwnFirst}, &AnswerFeedback), unit_flags::kVisible),
      TestUnit(
          kPlainButton, unit_types::kButton, "按钮1", {10, 40, 80, 24}, {{10, Text("普通")}},
          Bind({events::kOwnFirst, events::kKeyDown, events::kFocusGained, events::kFocusLost})),
      TestUnit(kDefaultButton, unit_types::kButton, "按钮2", {100, 40, 80, 24},
               {{9, 1}, {10, Text("默认")}},
               Bind({events::kOwnFirst, events::kFocusGained, events::kFocusLost})),
      TestUnit(kTimer, unit_types::kTimer, "时钟1", {0, 0, 24, 24}, {}, Bind({events::kOwnFirst}),
               /*flags=*/0),
  };
  // Border 2 and Esc-closes are set, and the window's lifecycle, move, size, close and show events
  // are recorded.
  WindowTemplate main = testing::TestWindow(
      kWindow, 300, 200, std::move(units),
      {{window_properties::kCaption, Text("测试")},
       {window_properties::kBorder, 2},
       {window_properties::kEscCloses, true}},
      Bind({events::kCreated, events::kDestroying, events::kMoved, events::kResized,
            events::kQueryClose, events::kCloseRequested, events::kShown}));
  main.window.left = 50;
  main.window.top = 50;
  main.menu = {
      {kFileMenu, "文件", "文件(&F)", 0, 0, 0, &testing::RecordEvent},
      {kOpenItem, "打开", "打开(&O)", 15 /* Ctrl+O */, 1, 0, &testing::RecordEvent},
  };
  // The second window copies the first's units and properties, but has no menu and records only
  // its Created and Idle events.
  WindowTemplate other = main;
  other.id = kOther;
  other.menu.clear();
  other.window.events = Bind({events::kCreated, events::kIdle});
  return {main, other};
}

class WindowRuntimeTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    feedback_answer = 0;
    // Each test starts from a fresh pair of templates.
    UseTemplates(MakeTemplates());
  }

  static bool Saw(UnitId unit, int event) { return event_journal.Saw(unit, event); }
  static Unit& UnitOf(UnitId id) { return UnitWindowTest::UnitOf(kWindow, id); }
};

TEST_F(WindowRuntimeTest, LoadingRaisesCreatedMovedResizedInOrderThenShows) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  const std::vector<std::pair<UnitId, int>> seen = event_journal.UnitEvents();
  // Later events are not checked; only the first three are checked, and in order.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::pair(kWindowRecord, events::kCreated));
  EXPECT_EQ(seen[1], std::pair(kWindowRecord, events::kMoved));
  EXPECT_EQ(seen[2], std::pair(kWindowRecord, events::kResized));
  EXPECT_TRUE(Application::Instance().FindWindow(kWindow)->widget()->isVisible());
  EXPECT_EQ(ToInteger(ReadProperty(kWindow, kPlainButton, common_properties::kWidth)), 80);
  EXPECT_EQ(ToText(ReadProperty(kWindow, kFeedbackLabel, 8)), "反馈");
  // The window's size is its outer size, as the template gives it.
  EXPECT_EQ(ToInteger(ReadProperty(kWindow, kWindowRecord, common_properties::kWidth)), 300);
  EXPECT_EQ(ToInteger(ReadProperty(kWindow, kWindowRecord, common_properties::kHeight)), 200);
}

TEST_F(WindowRuntimeTest, LoadingALoadedWindowRestoresItInsteadOfASecondCopy) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  WindowObject* first = Application::Instance().FindWindow(kWindow);
  first->widget()->showMinimized();
  // Cleared so only the second load's events are checked.
  event_journal.Clear();
  // The second load finds the window already loaded, un-minimises it and raises no Created.
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  EXPECT_EQ(Application::Instance().FindWindow(kWindow), first);
  EXPECT_FALSE(first->widget()->isMinimized());
  EXPECT_FALSE(Saw(kWindowRecord, events::kCreated));
}

TEST_F(WindowRuntimeTest, CloseRequestAnsweredFalseKeepsTheWindow) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  // The close-request handler now answers 0, which refuses the close.
  event_journal.AnswerWith(events::kCloseRequested, 0);
  Application::Instance().FindWindow(kWindow)->widget()->close();
  // Queued events run so the close has been handled before the window is looked up.
  QApplication::processEvents();
  EXPECT_NE(Application::Instance().FindWindow(kWindow), nullptr);
  EXPECT_FALSE(Saw(kWindowRecord, events::kQueryClose));  // 12 said no: 1 is not asked

  event_journal.AnswerWith(events::kCloseRequested, std::nullopt);  // nothing: the window closes
  Application::Instance().FindWindow(kWindow)->widget()->close();
  QApplication::processEvents();
  EXPECT_TRUE(Saw(kWindowRecord, events::kQueryClose));
  EXPECT_TRUE(Saw(kWindowRecord, events::kDestroying));
  EXPECT_EQ(Application::Instance().FindWindow(kWindow), nullptr);
}

TEST_F(WindowRuntimeTest, EscClosesAndEnterClicksTheDefaultButton) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  QWidget* plain = UnitOf(kPlainButton).widget();
  plain->setFocus();
  // Return on the focused plain button clicks the default button, not the one with focus.
  QTest::keyClick(plain, Qt::Key_Return);
  EXPECT_TRUE(Saw(kDefaultButton, events::kOwnFirst));
  EXPECT_FALSE(Saw(kPlainButton, events::kOwnFirst));

  // Esc unloads the window because the template sets kEscCloses.
  QTest::keyClick(plain, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(Application::Instance().FindWindow(kWindow), nullptr);
}

TEST_F(WindowRuntimeTest, KeyHandlerAnsweringFalseSwallowsTheKey) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  QWidget* plain = UnitOf(kPlainButton).widget();
  plain->setFocus();
  // From here on, every key-down handler answers 0.
  event_journal.AnswerWith(events::kKeyDown, 0);
  QTest::keyClick(plain, Qt::Key_Return);  // swallowed before Enter is looked at
  EXPECT_FALSE(Saw(kDefaultButton, events::kOwnFirst));
  const std::vector<EventArgs>& records = event_journal.entries();
  const auto key = std::find_if(records.begin(), records.end(),
                                [](const EventArgs& e) { return e.event == events::kKeyDown; });
  ASSERT_NE(key, records.end());
  // The key-down event's first argument is 0x0D, the carriage-return code, for Return.
  EXPECT_EQ(key->args[0], 0x0D);
}

TEST_F(WindowRuntimeTest, FocusMovingBetweenUnitsRaisesLostThenGained) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  // Activated so that the focus changes below produce focus events.
  ASSERT_TRUE(ActivateWindow(kWindow));
  UnitOf(kPlainButton).widget()->setFocus();
  // Cleared so only the move from one button to the other is compared.
  event_journal.Clear();
  UnitOf(kDefaultButton).widget()->setFocus();
  // Exactly two events, with the loss before the gain.
  const std::vector<std::pair<UnitId, int>> expected = {{kPlainButton, events::kFocusLost},
                                                        {kDefaultButton, events::kFocusGained}};
  EXPECT_EQ(event_journal.UnitEvents(), expected);
}

TEST_F(WindowRuntimeTest, MnemonicOfALabelFocusesTheNextUnitThatTakesTheFocus) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  ASSERT_TRUE(ActivateWindow(kWindow));
  // The label's caption gains the mnemonic L.
  WriteProperty(kWindow, kFeedbackLabel, 8, Text("标签(&L)"));
  UnitOf(kDefaultButton).widget()->setFocus();
  // Alt+L skips the label, which takes no focus, and focuses the plain button, the next unit in
  // order.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), UnitOf(kPlainButton).widget());
}

TEST_F(WindowRuntimeTest, NoHandlerRunsWhileEventsAreBlocked) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  event_journal.Clear();
  Application::Instance().BlockEvents();
  // A click while events are blocked runs no handler and is not replayed once they are unblocked.
  static_cast<QPushButton*>(UnitOf(kPlainButton).widget())->click();
  Application::Instance().UnblockEvents();
  EXPECT_TRUE(event_journal.empty());
  // After unblocking, the same click reaches its handler.
  static_cast<QPushButton*>(UnitOf(kPlainButton).widget())->click();
  EXPECT_TRUE(Saw(kPlainButton, events::kOwnFirst));
}

TEST_F(WindowRuntimeTest, LabelFeedbackFromAnotherThreadReturnsTheHandlersAnswer) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  feedback_answer = 100;
  const WindowHandle label = UnitOf(kFeedbackLabel).handle();
  MessageParam answer = 0;
  // The worker blocks in SendWindowMessage until the user-interface thread runs the label's
  // handler.
  std::thread speaker([&] {
    answer = Application::Instance().SendWindowMessage(label, messages::kSpeechFeedback, 2, 0);
  });
  while (answer == 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  speaker.join();
  // 100 from feedback_answer plus the message's first parameter, 2.
  EXPECT_EQ(answer, 102);
  const std::vector<EventArgs>& records = event_journal.entries();
  const auto feedback = std::find_if(records.begin(), records.end(),
                                     [](const EventArgs& e) { return e.unit == kFeedbackLabel; });
  ASSERT_NE(feedback, records.end());
  const EventArgs& record = *feedback;
  // The handler saw the message's first parameter as its first argument.
  EXPECT_EQ(record.args[0], 2);
  EXPECT_EQ(record.count, 2);
}

TEST_F(WindowRuntimeTest, MessagesToADestroyedUnitAnswerZero) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  // The handle is taken before the window closes and used afterwards.
  const WindowHandle label = UnitOf(kFeedbackLabel).handle();
  Application::Instance().FindWindow(kWindow)->widget()->close();
  QApplication::processEvents();
  // A message to a unit that no longer exists answers 0.
  EXPECT_EQ(Application::Instance().SendWindowMessage(label, messages::kSpeechFeedback, 1, 0), 0);
}

TEST_F(WindowRuntimeTest, TimerStartsOnlyWithAPositiveIntervalAndKeepsItsPeriod) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  auto& timer = static_cast<Timer&>(UnitOf(kTimer));
  EXPECT_FALSE(timer.running());
  // Property 8 is the interval; a positive value of 5 starts the timer.
  WriteProperty(kWindow, kTimer, 8, 5);
  EXPECT_TRUE(timer.running());
  // 40 ms leaves room for several 5 ms periods.
  QTest::qWait(40);
  EXPECT_TRUE(Saw(kTimer, events::kOwnFirst));
  WriteProperty(kWindow, kTimer, 8, -3);  // negative counts as 0
  EXPECT_FALSE(timer.running());
}

TEST_F(WindowRuntimeTest, MenuItemsRaiseTheirEventAndExposeTheirProperties) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  ASSERT_TRUE(ActivateWindow(kWindow));
  // Ctrl+O sent to the window widget fires the menu item through its shortcut.
  QTest::keyClick(WindowWidgetOf(kWindow), Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(Saw(kOpenItem, events::kOwnFirst));

  // Property 0 of a menu item reads back the caption with its & mnemonic marker.
  EXPECT_EQ(ToText(ReadProperty(kWindow, kOpenItem, 0)), "打开(&O)");
  WriteProperty(kWindow, kOpenItem, 1, true);
  EXPECT_EQ(ReadProperty(kWindow, kOpenItem, 1), Value(true));
  // An unknown menu id raises the missing-unit runtime error.
  EXPECT_RUNTIME_ERROR(ReadProperty(kWindow, 0x26000099, 0), "指定窗口或窗口组件不存在或尚未载入");
}

TEST_F(WindowRuntimeTest, ModalLoadingWaitsForTheWindowAndDisablesTheOthers) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  QWidget* main_widget = Application::Instance().FindWindow(kWindow)->widget();
  bool main_was_disabled = false;
  // Runs inside the event loop that the modal LoadWindow below starts: it notes whether the main
  // window was disabled, then closes the modal window so that loop can end.
  QTimer::singleShot(0, [&] {
    main_was_disabled = !main_widget->isEnabled();
    Application::Instance().FindWindow(kOther)->widget()->close();
  });
  // Blocks until the modal window has gone.
  ASSERT_TRUE(Application::Instance().LoadWindow(kOther, /*modal=*/true));
  // LoadWindow returned only once the modal window had gone.
  EXPECT_EQ(Application::Instance().FindWindow(kOther), nullptr);
  EXPECT_TRUE(main_was_disabled);
  // The other windows are enabled again once the modal window has gone.
  EXPECT_TRUE(main_widget->isEnabled());
}

TEST_F(WindowRuntimeTest, IdleEventComesOncePerIdlePeriodUnlessTheHandlerAsksForMore) {
  // The second window is the one that binds kIdle.
  ASSERT_TRUE(Application::Instance().LoadWindow(kOther));
  event_journal.Clear();
  QEventLoop loop;  // a loop that really waits, as the program's does
  // Quits after 30 ms, during which nothing else happens.
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
  const int idles = event_journal.Count(kWindowRecord, events::kIdle);
  EXPECT_GE(idles, 1);
  EXPECT_LE(idles, 3);  // not raised again and again while nothing happens
}

TEST_F(WindowRuntimeTest, WindowTextMessagesReadAndWriteCaptions) {
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  Application& app = Application::Instance();
  const WindowHandle button = UnitOf(kPlainButton).handle();
  const char* caption = "新标题";
  // kSetText takes a pointer to the text in its last parameter and answers 1.
  EXPECT_EQ(
      app.SendWindowMessage(button, messages::kSetText, 0, reinterpret_cast<MessageParam>(caption)),
      1);
  EXPECT_EQ(ToText(ReadProperty(kWindow, kPlainButton, 10)), "新标题");
  // The caption is 6 bytes, as kGetTextLength reports below; a 5-byte buffer takes 4 of them plus
  // the terminator, and 4 is answered.
  char buffer[5] = {};
  EXPECT_EQ(app.SendWindowMessage(button, messages::kGetText, sizeof buffer,
                                  reinterpret_cast<MessageParam>(buffer)),
            4);
  EXPECT_STREQ(buffer, "新标");  // cut to the buffer, with its terminator
  EXPECT_EQ(app.SendWindowMessage(button, messages::kGetTextLength, 0, 0), 6);
}

TEST_F(WindowRuntimeTest, MissingUnitsAreRuntimeErrors) {
  // Before the window is loaded, any access fails with the not-loaded error.
  EXPECT_RUNTIME_ERROR(ReadProperty(kWindow, kPlainButton, 0), "未载入欲访问窗口组件所在的窗口");
  ASSERT_TRUE(Application::Instance().LoadWindow(kWindow));
  // Once loaded, an unknown unit gives the missing-unit error instead.
  EXPECT_RUNTIME_ERROR(ReadProperty(kWindow, 0x16000099, 0), "指定窗口或窗口组件不存在或尚未载入");
}

TEST_F(WindowRuntimeTest, EndProgramRunsExitRoutinesOnceAndARuntimeErrorRunsNone) {
  // Static so the captureless routine can reach it without capturing anything.
  static std::vector<int> ran;
  ran.clear();
  struct Ended {
    int code;
  };
  Application& app = Application::Instance();
  // The exit handler throws instead of ending the process, so the test carries on after
  // EndProgram.
  app.SetExitHandlerForTesting([](int code) { throw Ended{code}; });
  // Unary + turns the captureless lambda into a plain function pointer.
  auto routine = +[](int position) { ran.push_back(position); };
  app.AddExitRoutine(routine);
  // The same routine is added a second time.
  app.AddExitRoutine(routine);
  try {
    app.EndProgram(0);
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, 0);
  }
  // It ran once, with position 0, though it was added twice.
  EXPECT_EQ(ran, std::vector<int>{0});

  app.ResetForTesting();
  ran.clear();
  app.AddExitRoutine(routine);
  try {
    // Ending after a runtime error uses code -1 and runs no exit routine.
    app.EndAfterRuntimeError();
  } catch (const Ended& ended) {
    EXPECT_EQ(ended.code, -1);
  }
  EXPECT_TRUE(ran.empty());
  // Clears the throwing handler before the test ends.
  app.SetExitHandlerForTesting(nullptr);
}

// Records the boxes the runtime shows instead of showing them.
class RecordingDialogs final : public DialogService {
 public:
  // Records each message box and answers 1 without showing anything.
  int ShowMessageBox(TextView text, TextView title, std::uint32_t flags, std::intptr_t) override {
    shown.push_back({Text(text), Text(title), flags});
    return 1;
  }
  // Every input box gets no text back.
  std::optional<Text> ShowInputBox(TextView, TextView, TextView, int, std::intptr_t) override {
    return std::nullopt;
  }
  struct Box {
    Text text, title;
    std::uint32_t flags;
  };
  std::vector<Box> shown;
};

TEST_F(WindowRuntimeTest, RuntimeErrorShowsTheErrorBoxAndEndsWithMinusOne) {
  struct Ended {
    int code;
  };
  Application& app = Application::Instance();
  app.SetExitHandlerForTesting([](int code) { throw Ended{code}; });
  RecordingDialogs dialogs;
  // Swaps in the recorder; the previous service is kept to be put back at the end.
  DialogService* previous = SetDialogService(&dialogs);
  int ended_with = 0;
  try {
    // A divide-by-zero error shows one box, then ends through the exit handler with -1.
    RaiseRuntimeError(errors::kDivideByZero);
  } catch (const Ended& ended) {
    ended_with = ended.code;
  }
  EXPECT_EQ(ended_with, -1);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "错误");
  EXPECT_EQ(dialogs.shown[0].text, "运行时出错!\r\n\r\n错误信息：不能整除于零\r\n");
  EXPECT_EQ(dialogs.shown[0].flags, 16u | 0x2000u);

  // An error handler that answers true takes the place of the box.
  app.ResetForTesting();
  app.SetErrorHandler([](int, TextView) { return true; });
  try {
    RaiseRuntimeError(errors::kDivideByZero);
  } catch (const Ended&) {
  }
  // The count stays at 1 because the handler's answer replaced the box.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  SetDialogService(previous);
  app.SetExitHandlerForTesting(nullptr);
}

TEST(WindowRuntimeDeathTest, EndProgramFromAWorkerThreadEndsTheProcessWithItsCode) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The death test runs in a child process: the worker's EndProgram(3) is carried out through the
  // user-interface thread's loop, and the process exits with 3.
  EXPECT_EXIT(
      {
        Application::Instance();
        std::thread worker([] { Application::Instance().EndProgram(3); });
        QEventLoop loop;
        loop.exec();  // the user-interface thread ends the program
      },
      ::testing::ExitedWithCode(3), "");
}

// A unit type of the test's own that docks to the edge its one property names.
class DockedStrip final : public Unit {
 public:
  static constexpr UnitTypeCode kCode = 0x000900FF;
  static const UnitType& Type() {
    static const PropertyDescriptor properties[] = {{"side", PropertyKind::kChoice, 0, 2}};
    static const UnitType type{
        kCode,
        "停靠条",
        "DockedStrip",
        state_bits::kDocked,
        properties,
        [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<DockedStrip>(c); }};
    return type;
  }
  // The widget is parented to the creation's parent widget and deleted with the unit.
  explicit DockedStrip(UnitCreation& c) : Unit(c, Type()), widget_(new QWidget(c.parent)) {}
  ~DockedStrip() override { delete widget_; }
  QWidget* widget() const override { return widget_; }
  // The side is read straight from property 0 as a DockSide.
  DockSide dock_side() const override { return static_cast<DockSide>(IntProperty(0)); }

 private:
  QWidget* widget_;
};

TEST_F(WindowRuntimeTest, DockedUnitsStackAtTheirEdgesWhenTheWindowIsResized) {
  // Registering the type lets the templates below use kCode.
  UnitTypes().Register(DockedStrip::Type());
  // Built from the second template, so it loads under kOther.
  WindowTemplate docked = templates_[1];
  auto strip = [](UnitId id, TextView name, testing::UnitPlace place, int side) {
    // Each strip carries its side in property 8, loads visible and binds no events.
    return TestUnit(id, DockedStrip::kCode, name, place, {{8, side}}, {}, unit_flags::kVisible);
  };
  // Sides 1 and 2 put strips on the top and bottom edges, as the checks below show.
  docked.units = {
      strip(0x16000010, "上1", {5, 50, 100, 10}, 1),
      strip(0x16000011, "上2", {7, 80, 100, 20}, 1),
      strip(0x16000012, "下1", {9, 90, 100, 30}, 2),
  };
  const std::vector<WindowTemplate> templates = {docked};
  SetWindowTemplates(templates);
  ASSERT_TRUE(Application::Instance().LoadWindow(kOther));
  WindowObject* window = Application::Instance().FindWindow(kOther);
  // Resizing lays the docked strips out again.
  window->widget()->resize(300, 200);
  QApplication::processEvents();
  const int bottom = window->widget()->client()->height();
  // Top strips stack from y 0 in template order, 10 and then 20 high, keeping their x and width;
  // the bottom strip sits its 30 pixels above the client's bottom.
  EXPECT_EQ(window->FindUnit(0x16000010)->widget()->geometry(), QRect(5, 0, 100, 10));
  EXPECT_EQ(window->FindUnit(0x16000011)->widget()->geometry(), QRect(7, 10, 100, 20));
  EXPECT_EQ(window->FindUnit(0x16000012)->widget()->geometry(), QRect(9, bottom - 30, 100, 30));
  // Unloads everything and puts back the fixture's templates for later tests.
  Application::Instance().ResetForTesting();
  SetWindowTemplates(templates_);
}

}  // namespace
}  // namespace tsx
