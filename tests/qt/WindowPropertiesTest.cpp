// The window unit's own properties on a live top-level window: frame flags
// and outer size, position states, stacking, focus keys, help, shapes,
// colours and the properties Linux only keeps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "controls/Colors.h"
#include "controls/WindowShape.h"
#include "controls/WindowUnit.h"
#include "platform/CodePage.h"
#include "runtime/core/WindowProperties.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

namespace wp = window_properties;
namespace cp = common_properties;

// Window ids for the up to three windows a test loads; kRecord addresses the window itself rather
// than one of its units.
constexpr WindowId kFirst = 0x52000011, kSecond = 0x52000012, kThird = 0x52000013;
constexpr UnitId kRecord = testing::kTestWindowRecord;
// The units each MakeWindow window holds; kDefaultButton is the one built with is_default set.
constexpr UnitId kButtonA = 0x16000002, kButtonB = 0x16000003, kDefaultButton = 0x16000004;

// Units whose click handler ran, in order; SetUp empties it so each test starts with no clicks.
std::vector<UnitId> clicked;
// Records the clicked unit and gives no answer.
HandlerResult RecordClick(const EventArgs& e) {
  clicked.push_back(e.unit);
  return std::nullopt;
}

// Builds a 60 x 24 button at (left, 10) with its caption in property 10; property 9 is set to 1
// only for the default button, and its first own event goes to RecordClick.
UnitTemplate ButtonRecord(UnitId id, TextView name, int left, bool is_default) {
  std::vector<PropertySetting> properties{{10, Text("按钮")}};
  if (is_default) properties.push_back({9, 1});
  return testing::TestUnit(id, unit_types::kButton, name, {left, 10, 60, 24}, properties,
                           {{events::kOwnFirst, &RecordClick}});
}

// A window at (40, 30) of outer size 320 x 240, not centred, with two plain
// buttons and a default button.
WindowTemplate MakeWindow(WindowId id, std::vector<PropertySetting> properties,
                          std::uint32_t flags = unit_flags::kVisible) {
  // A position of 0 goes first, so a kPosition the caller appends later, as
  // StartPositionsAtCreation does, follows it in the list.
  properties.insert(properties.begin(), {wp::kPosition, 0});
  WindowTemplate t = testing::TestWindow(
      id, 320, 240,
      {ButtonRecord(kButtonA, "按钮1", 10, false), ButtonRecord(kButtonB, "按钮2", 80, false),
       ButtonRecord(kDefaultButton, "按钮3", 150, true)},
      std::move(properties));
  // The template and its window record get the same name.
  t.name = t.window.name = "窗口";
  t.window.top = 30;
  // Callers pass 0 here for a window that loads hidden.
  t.window.flags = flags;
  return t;
}

// Counts how often a window is put on top of the others.
class RaiseCounter final : public QObject {
 public:
  // Counts ZOrderChange events, which Qt sends when a widget's stacking order changes; returning
  // false lets every event go on to the widget.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange) ++count;
    return false;
  }
  int count = 0;
};

class WindowPropertiesTest : public testing::UnitWindowTest {
 protected:
  // Runs the base set-up first, then forgets clicks left by an earlier test.
  void SetUp() override {
    UnitWindowTest::SetUp();
    clicked.clear();
  }

  // Loads the windows; the first one's unit is returned.
  WindowUnit& Load(std::vector<WindowTemplate> templates) {
    // All templates are loaded in one call; the returned unit belongs to the first template's
    // window.
    EXPECT_TRUE(LoadTestWindows(std::move(templates)));
    return UnitOf(templates_.front().id);
  }
  static WindowUnit& UnitOf(WindowId id) {
    // FindWindow must find the window, and its window unit is taken to be a WindowUnit.
    return *static_cast<WindowUnit*>(Application::Instance().FindWindow(id)->window_unit());
  }
  static int ReadInt(WindowId id, int index) { return ReadInteger(id, kRecord, index); }
  // The window record's left, top, width and height are outer values, frame included, unlike the
  // widget's own geometry, which is the client area.
  static QRect OuterRect(WindowId id) {
    return {ReadInt(id, cp::kLeft), ReadInt(id, cp::kTop), ReadInt(id, cp::kWidth),
            ReadInt(id, cp::kHeight)};
  }
};

// Each row gives the border choice, caption and box flags to write, then the window flags,
// sizability and frame margins they should produce.
TEST_F(WindowPropertiesTest, BorderAndBoxesChooseTheFrameAndKeepTheOuterRectangle) {
  struct Row {
    int border;
    const char* caption;
    bool control_box, max_button, min_button;
    // Expected:
    bool frameless, title, tool, close, max, min, sizable;
    QMargins frame;
  };
  const Row rows[] = {
      {0, "标题", true, true, true, true, false, false, false, false, false, false, {}},
      {1, "", false, false, false, false, false, false, false, false, false, true, {4, 4, 4, 4}},
      {1, "标题", false, true, true, false, true, false, false, false, false, true, {4, 27, 4, 4}},
      {2, "", true, true, false, false, true, false, true, true, false, false, {3, 26, 3, 3}},
      {3, "标题", true, false, true, false, true, true, true, false, true, true, {4, 21, 4, 4}},
      {4, "标题", true, false, false, false, true, true, true, false, false, false, {3, 20, 3, 3}},
      {5, "标题", true, true, true, false, true, false, true, true, true, true, {6, 29, 6, 6}},
      {6, "", false, false, false, false, false, false, false, false, false, false, {5, 5, 5, 5}},
  };
  // One window serves every row; each row rewrites all five properties, so no row depends on the
  // row before it.
  WindowUnit& unit = Load({MakeWindow(kFirst, {})});
  QWidget* w = unit.widget();
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "border " << row.border << " caption '" << GbkToUtf8(row.caption) << "' boxes "
                 << row.control_box << row.max_button << row.min_button);
    WriteProperty(kFirst, kRecord, wp::kControlBox, row.control_box);
    WriteProperty(kFirst, kRecord, wp::kMaxButton, row.max_button);
    WriteProperty(kFirst, kRecord, wp::kMinButton, row.min_button);
    WriteProperty(kFirst, kRecord, wp::kCaption, Text(row.caption));
    // The border is written last, after the boxes and caption, so the flags checked below reflect
    // the whole row.
    WriteProperty(kFirst, kRecord, wp::kBorder, row.border);
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), row.frameless);
    EXPECT_EQ(flags.testFlag(Qt::WindowTitleHint), row.title);
    // Qt::Tool shares bits with other window types, so the type is masked out and compared whole
    // rather than tested as a flag.
    EXPECT_EQ((flags & Qt::WindowType_Mask) == Qt::Tool, row.tool);
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.close);
    EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), row.max);
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), row.min);
    // A fixed border pins minimum and maximum size to one value; a sizing border leaves them
    // apart.
    EXPECT_EQ(w->minimumSize() != w->maximumSize(), row.sizable);
    EXPECT_EQ(unit.FrameMargins(), row.frame);
    // Flags come and go; the outer rectangle and the visibility stay.
    EXPECT_EQ(OuterRect(kFirst), QRect(40, 30, 320, 240));
    // The widget's geometry is the client area: for the third row, margins {4, 27, 4, 4} give (44,
    // 57, 312, 209).
    EXPECT_EQ(w->geometry(), QRect(40, 30, 320, 240).marginsRemoved(row.frame));
    // Changing Qt window flags hides a shown widget, so staying visible means the unit shows it
    // again after each change.
    EXPECT_TRUE(w->isVisible());
  }
}

TEST_F(WindowPropertiesTest, OuterSizeCountsTheFrameOnLoadAndOnWrites) {
  // Sizing border 1 with a caption gives margins {4, 27, 4, 4}, as in the third table row.
  Load({MakeWindow(kFirst, {{wp::kBorder, 1}, {wp::kCaption, Text("标题")}})});
  QWidget* w = UnitOf(kFirst).widget();
  // Client equals outer minus frame: 40+4 = 44, 30+27 = 57, 320-8 = 312, 240-31 = 209.
  EXPECT_EQ(w->geometry(), QRect(44, 57, 312, 209));
  EXPECT_EQ(OuterRect(kFirst), QRect(40, 30, 320, 240));

  WriteProperty(kFirst, kRecord, cp::kWidth, 400);
  WriteProperty(kFirst, kRecord, cp::kLeft, 10);
  // Width 400 and left 10 give client left 14 and width 392; top and client height stay as they
  // were.
  EXPECT_EQ(w->geometry(), QRect(14, 57, 392, 209));
  EXPECT_EQ(OuterRect(kFirst), QRect(10, 30, 400, 240));

  // A fixed border takes the client size the outer size leaves.
  WriteProperty(kFirst, kRecord, wp::kBorder, 2);
  WriteProperty(kFirst, kRecord, cp::kHeight, 100);
  // Border 2 with this caption gives margins {3, 26, 3, 3}: 400-6 = 394 wide and 100-29 = 71 high.
  EXPECT_EQ(w->size(), QSize(394, 71));
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(OuterRect(kFirst), QRect(10, 30, 400, 100));

  // An outer size smaller than the frame leaves an empty client area.
  WriteProperty(kFirst, kRecord, cp::kHeight, 10);
  // A 10-pixel outer height is less than the 29 pixels the frame takes; the client height stops at
  // 0 instead of going negative.
  EXPECT_EQ(w->height(), 0);
}

TEST_F(WindowPropertiesTest, HiddenWindowsKeepTheirFlagsAndStayHidden) {
  // Flags 0 leave out unit_flags::kVisible, so the window loads hidden.
  Load({MakeWindow(kFirst, {}, /*flags=*/0)});
  QWidget* w = UnitOf(kFirst).widget();
  WriteProperty(kFirst, kRecord, wp::kMaxButton, true);
  WriteProperty(kFirst, kRecord, wp::kAlwaysOnTop, true);
  // Flag changes re-show only windows that were visible before them.
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(OuterRect(kFirst), QRect(40, 30, 320, 240));
}

TEST_F(WindowPropertiesTest, PositionIsAppliedAtOnceAndReadsTheWindowState) {
  // A sizing border with a maximize button, so position 3 can maximise the window.
  Load({MakeWindow(kFirst, {{wp::kBorder, 1}, {wp::kMaxButton, true}})});
  QWidget* w = UnitOf(kFirst).widget();
  EXPECT_EQ(ReadInt(kFirst, wp::kPosition), 0);
  // The state changes as soon as the property is written, without waiting for queued events.
  WriteProperty(kFirst, kRecord, wp::kPosition, 3);
  EXPECT_TRUE(w->isMaximized());
  EXPECT_EQ(ReadInt(kFirst, wp::kPosition), 3);
  WriteProperty(kFirst, kRecord, wp::kPosition, 2);
  EXPECT_EQ(ReadInt(kFirst, wp::kPosition), 2);
  WriteProperty(kFirst, kRecord, wp::kPosition, 0);
  EXPECT_EQ(ReadInt(kFirst, wp::kPosition), 0);
  EXPECT_EQ(OuterRect(kFirst), QRect(40, 30, 320, 240));  // the normal place comes back

  // Centring moves the outer rectangle so its centre meets the centre of the primary screen's
  // available area.
  WriteProperty(kFirst, kRecord, wp::kPosition, 1);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(OuterRect(kFirst).center(), area.center());
  EXPECT_EQ(ReadInt(kFirst, wp::kPosition), 0);  // centred reads as normal
}

TEST_F(WindowPropertiesTest, StartPositionsAtCreation) {
  struct Row {
    int border, position;
    bool minimised, maximised;
  };
  // Each row loads a fresh window whose start position is appended after MakeWindow's 0.
  const Row rows[] = {
      {1, 2, true, false},
      {1, 3, false, true},
      {2, 3, false, false},  // maximised only with a sizing border
      {0, 3, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "border " << row.border << " position " << row.position);
    WindowTemplate t = MakeWindow(kFirst, {{wp::kBorder, row.border}});
    t.window.properties.push_back({wp::kPosition, row.position});
    QWidget* w = Load({t}).widget();
    EXPECT_EQ(w->isMinimized(), row.minimised);
    EXPECT_EQ(w->isMaximized(), row.maximised);
    // Unloads everything so the next row can load the same id anew.
    Application::Instance().ResetForTesting();
  }
  WindowTemplate centred = MakeWindow(kFirst, {});
  centred.window.properties.push_back({wp::kPosition, 1});
  Load({centred});
  EXPECT_EQ(OuterRect(kFirst).center(),
            QGuiApplication::primaryScreen()->availableGeometry().center());
  // Centring at creation moves the window but keeps its outer size.
  EXPECT_EQ(OuterRect(kFirst).size(), QSize(320, 240));
}

TEST_F(WindowPropertiesTest, TurningAlwaysOnTopOffPutsTheOtherTopmostWindowsBackOnTop) {
  // Two topmost windows and one ordinary one.
  Load({MakeWindow(kFirst, {{wp::kAlwaysOnTop, true}}),
        MakeWindow(kSecond, {{wp::kAlwaysOnTop, true}}), MakeWindow(kThird, {})});
  QWidget* first = UnitOf(kFirst).widget();
  EXPECT_TRUE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // The counters are installed after loading, so stacking changes during load are not counted.
  RaiseCounter second_raised, third_raised;
  UnitOf(kSecond).widget()->installEventFilter(&second_raised);
  UnitOf(kThird).widget()->installEventFilter(&third_raised);

  // Clearing the first window's flag raises the second, still-topmost window again; the third,
  // never topmost, is left in place.
  WriteProperty(kFirst, kRecord, wp::kAlwaysOnTop, false);
  EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(OuterRect(kFirst), QRect(40, 30, 320, 240));
  EXPECT_GE(second_raised.count, 1);
  EXPECT_TRUE(UnitOf(kSecond).widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(third_raised.count, 0);
  EXPECT_FALSE(ToInteger(ReadProperty(kFirst, kRecord, wp::kAlwaysOnTop)));

  // Writing false again, to a window that was not on top, raises nothing.
  second_raised.count = 0;
  WriteProperty(kFirst, kRecord, wp::kAlwaysOnTop, false);
  EXPECT_EQ(second_raised.count, 0);

  // Put on top by a window operation, it stays there through other flag
  // changes until the property is written.
  QWidget* third = UnitOf(kThird).widget();
  // The flag is set on the widget directly, not through the property; setWindowFlags hides the
  // widget, so it is shown again.
  third->setWindowFlags(third->windowFlags() | Qt::WindowStaysOnTopHint);
  third->show();
  // Rewriting another flag keeps the stays-on-top hint the widget already had; writing the
  // property is what clears it.
  WriteProperty(kThird, kRecord, wp::kMaxButton, true);
  EXPECT_TRUE(third->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  WriteProperty(kThird, kRecord, wp::kAlwaysOnTop, false);
  EXPECT_FALSE(third->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(WindowPropertiesTest, EnterMovesTheFocusLikeTabInsteadOfClickingTheDefault) {
  Load({MakeWindow(kFirst, {{wp::kEnterMovesFocus, true}})});
  QWidget* window = UnitOf(kFirst).widget();
  // The window is made active so the key press reaches a focused widget as it would for a user.
  QApplication::setActiveWindow(window);
  QWidget* a = WidgetOf(kFirst, kButtonA);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  // With the property on, Return moves focus from button A to button B, the next in tab order, and
  // no click handler runs.
  EXPECT_EQ(window->focusWidget(), WidgetOf(kFirst, kButtonB));
  EXPECT_TRUE(clicked.empty());

  WriteProperty(kFirst, kRecord, wp::kEnterMovesFocus, false);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  // With it off, Return from button A clicks the default button, not A.
  EXPECT_EQ(clicked, std::vector<UnitId>{kDefaultButton});
}

TEST_F(WindowPropertiesTest, EscClosesOnlyWhenAsked) {
  Load({MakeWindow(kFirst, {{wp::kEscCloses, false}})});
  QWidget* a = WidgetOf(kFirst, kButtonA);
  QTest::keyClick(a, Qt::Key_Escape);
  // Queued events run so a close set off by the key has finished before the window is looked up.
  QApplication::processEvents();
  ASSERT_NE(Application::Instance().FindWindow(kFirst), nullptr);
  WriteProperty(kFirst, kRecord, wp::kEscCloses, true);
  QTest::keyClick(a, Qt::Key_Escape);
  QApplication::processEvents();
  // Once the property is set, Esc unloads the window, so FindWindow no longer finds it.
  EXPECT_EQ(Application::Instance().FindWindow(kFirst), nullptr);
}

TEST_F(WindowPropertiesTest, F1OpensTheHelpFileOrTheProgramsHlpFile) {
  // Records the paths the program asks the desktop to open instead of opening them.
  testing::RecordingDesktop desktop;
  Load({MakeWindow(kFirst, {{wp::kHelpFile, Text("帮助/阅读.chm")}, {wp::kHelpContext, 12}})});
  QWidget* a = WidgetOf(kFirst, kButtonA);
  QTest::keyClick(a, Qt::Key_F1);
  EXPECT_TRUE(desktop.opened.empty());  // F1 opens no help by default

  // Help opens only once kF1OpensHelp is set, and it opens the help file given.
  WriteProperty(kFirst, kRecord, wp::kF1OpensHelp, true);
  QTest::keyClick(a, Qt::Key_F1);
  ASSERT_EQ(desktop.opened.size(), 1u);
  // The path is handed on converted to UTF-8.
  EXPECT_EQ(desktop.opened[0], GbkToUtf8("帮助/阅读.chm"));
  EXPECT_EQ(ReadInt(kFirst, wp::kHelpContext), 12);

  // With the help file cleared, F1 opens the program's own path with ".hlp" appended.
  WriteProperty(kFirst, kRecord, wp::kHelpFile, Text());
  QTest::keyClick(a, Qt::Key_F1);
  ASSERT_EQ(desktop.opened.size(), 2u);
  EXPECT_EQ(desktop.opened[1],
            QCoreApplication::applicationFilePath().toStdString() + ".hlp");  // no extension
}

TEST_F(WindowPropertiesTest, ShapeRegions) {
  const QSize size(200, 100);
  // An empty region means no mask, so the window stays a plain rectangle; shapes 0 and 7 give
  // that.
  EXPECT_TRUE(WindowShapeRegion(0, size).isEmpty());
  EXPECT_TRUE(WindowShapeRegion(7, size).isEmpty());  // outlines are not drawn: rectangle
  // A zero width gives no region either.
  EXPECT_TRUE(WindowShapeRegion(1, QSize(0, 50)).isEmpty());

  const QRegion ellipse = WindowShapeRegion(1, size);
  EXPECT_TRUE(ellipse.contains(QPoint(100, 50)));
  // (2, 50) lies just inside the left end of the 200 x 100 ellipse; (5, 5) lies in the cut-off
  // corner.
  EXPECT_TRUE(ellipse.contains(QPoint(2, 50)));
  EXPECT_FALSE(ellipse.contains(QPoint(5, 5)));

  // Corner ellipse 20 x 20: a fifth of the smaller side.
  const QRegion rounded = WindowShapeRegion(2, size);
  // With corner radius 10 the arc is centred at (10, 10): (0, 0) is 14.1 from it and outside, (5,
  // 5) is 7.1 from it and inside, and (10, 0) is where the arc meets the top edge.
  EXPECT_FALSE(rounded.contains(QPoint(0, 0)));
  EXPECT_FALSE(rounded.contains(QPoint(199, 99)));
  EXPECT_TRUE(rounded.contains(QPoint(10, 0)));
  EXPECT_TRUE(rounded.contains(QPoint(5, 5)));
  EXPECT_TRUE(rounded.contains(QPoint(0, 50)));
  EXPECT_EQ(WindowShapeRegion(2, QSize(8, 8)), QRegion(0, 0, 8, 8));  // too small to round

  // Ring: the inner ellipse spans 100..150 x 25..75.
  const QRegion ring = WindowShapeRegion(3, size);
  // The outer ellipse fills the 200 x 100 rectangle; (100, 50) falls in the hole, (100, 10) and
  // (20, 50) lie between the two ellipses, and (2, 2) is outside both.
  EXPECT_FALSE(ring.contains(QPoint(100, 50)));
  EXPECT_TRUE(ring.contains(QPoint(100, 10)));
  EXPECT_TRUE(ring.contains(QPoint(20, 50)));
  EXPECT_FALSE(ring.contains(QPoint(2, 2)));
}

TEST_F(WindowPropertiesTest, ShapeMasksTheWindowAndFollowsItsSize) {
  Load({MakeWindow(kFirst, {{wp::kBorder, 0}, {wp::kShape, 1}})});
  QWidget* w = UnitOf(kFirst).widget();
  // Without a frame, the mask is the shape region at the outer size.
  EXPECT_EQ(w->mask(), WindowShapeRegion(1, QSize(320, 240)));
  WriteProperty(kFirst, kRecord, cp::kWidth, 500);
  // Writing the width rebuilds the mask at the new size.
  EXPECT_EQ(w->mask(), WindowShapeRegion(1, QSize(500, 240)));
  WriteProperty(kFirst, kRecord, wp::kShape, 9);  // stored; the window stays rectangular
  // An unknown shape clears the mask but keeps the value it was given.
  EXPECT_TRUE(w->mask().isEmpty());
  EXPECT_EQ(ReadInt(kFirst, wp::kShape), 9);

  // With a frame the shape lies over the outer rectangle.
  WriteProperty(kFirst, kRecord, wp::kBorder, 2);
  WriteProperty(kFirst, kRecord, wp::kShape, 2);
  const QMargins frame = UnitOf(kFirst).FrameMargins();
  // The mask is in client coordinates, so the region laid over the outer rectangle is shifted up
  // and left by the frame's left and top margins.
  EXPECT_EQ(w->mask(),
            WindowShapeRegion(2, QSize(500, 240)).translated(-frame.left(), -frame.top()));
}

TEST_F(WindowPropertiesTest, BackColorPaintsTheWindowAndShowsThroughTransparentChildren) {
  // 0x0000FF shows as red below: the lowest byte holds red and the next one green.
  Load({MakeWindow(kFirst, {{wp::kBackColor, 0x0000FF}})});
  QWidget* client = static_cast<WindowWidget*>(UnitOf(kFirst).widget())->client();
  // A bare QWidget fills no background of its own, so whatever the client paints shows through it.
  QWidget transparent(client);  // paints nothing of its own
  transparent.setGeometry(10, 100, 120, 40);
  transparent.show();
  // grab() renders the client together with its children, so a pixel over the child shows what the
  // child let through.
  auto pixel_at = [&](QPoint at) { return client->grab().toImage().pixelColor(at); };
  // (300, 200) lies in no child; (12, 102) lies inside the child's 10..130 x 100..140 rectangle.
  const QPoint empty(300, 200), over_child(12, 102);
  EXPECT_EQ(pixel_at(empty), QColor(255, 0, 0));
  EXPECT_EQ(pixel_at(over_child), QColor(255, 0, 0));
  WriteProperty(kFirst, kRecord, wp::kBackColor, 0x00FF00);
  EXPECT_EQ(pixel_at(over_child), QColor(0, 255, 0));
  // The system-or-none value makes the client paint the button-face colour, and the value itself
  // reads back unchanged.
  WriteProperty(kFirst, kRecord, wp::kBackColor, static_cast<std::int32_t>(kSystemOrNoColor));
  EXPECT_EQ(pixel_at(empty), ButtonFaceColor());
  EXPECT_EQ(static_cast<std::uint32_t>(ReadInt(kFirst, wp::kBackColor)), kSystemOrNoColor);
}

TEST_F(WindowPropertiesTest, AWindowThatCannotBeMovedRefusesMovesTheProgramDidNotMake) {
  // Sizing border 1, so the window can be sized from its edges while moves are refused.
  Load({MakeWindow(kFirst, {{wp::kMovable, false}, {wp::kBorder, 1}})});
  QWidget* w = UnitOf(kFirst).widget();
  const QRect placed = w->geometry();
  w->setGeometry(placed.translated(50, 40));  // as a user's drag would
  QApplication::processEvents();              // late notices of the move are refused too
  // A change of position alone is undone, back to where the window was placed.
  EXPECT_EQ(w->geometry(), placed);
  // Sizing from an edge still works; the program moves it as it likes.
  w->setGeometry(placed.adjusted(-10, 0, 0, 0));
  QApplication::processEvents();
  EXPECT_EQ(w->geometry(), placed.adjusted(-10, 0, 0, 0));
  // A move the program makes by writing left goes through even though the window cannot be moved.
  WriteProperty(kFirst, kRecord, cp::kLeft, 5);
  EXPECT_EQ(ReadInt(kFirst, cp::kLeft), 5);

  WriteProperty(kFirst, kRecord, wp::kMovable, true);
  w->setGeometry(w->geometry().translated(50, 0));
  QApplication::processEvents();
  // Once moving is allowed, a 50-pixel shift is kept and read back: 5 + 50 = 55.
  EXPECT_EQ(ReadInt(kFirst, cp::kLeft), 55);
}

TEST_F(WindowPropertiesTest, CaptionShowsTheCaptionBarAndGoesToTheTitle) {
  // With no control box and no caption, the window has no title bar; the default border, 2,
  // applies.
  Load({MakeWindow(kFirst, {{wp::kControlBox, false}})});
  QWidget* w = UnitOf(kFirst).widget();
  EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowTitleHint));
  const int client_height = w->height();
  WriteProperty(kFirst, kRecord, wp::kCaption, Text("听书匣"));
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTitleHint));
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8(u8"听书匣"));
  // The new title bar takes 23 pixels from the client height while the outer height stays at 240.
  EXPECT_EQ(w->height(), client_height - 23);
  EXPECT_EQ(ReadInt(kFirst, cp::kHeight), 240);
  EXPECT_EQ(ToText(ReadProperty(kFirst, kRecord, wp::kCaption)), "听书匣");
}

TEST_F(WindowPropertiesTest, IconsArePngImagesOrStoredBytes) {
  // A valid 16 x 16 PNG is built in memory to serve as icon data.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  Load({MakeWindow(kFirst, {})});
  QWidget* w = UnitOf(kFirst).widget();
  WriteProperty(kFirst, kRecord, wp::kIcon, Bytes(png.begin(), png.end()));
  // PNG data becomes a window icon, and the bytes are kept exactly as written.
  EXPECT_FALSE(w->windowIcon().isNull());
  EXPECT_EQ(UnitOf(kFirst).IconData().size(), static_cast<std::size_t>(png.size()));

  const Bytes ico{0, 0, 1, 0, 1, 0, 16, 16};  // kept for the icon decoder to come
  WriteProperty(kFirst, kRecord, wp::kIcon, ico);
  // Data that is not PNG is stored and read back byte for byte.
  EXPECT_EQ(UnitOf(kFirst).IconData(), ico);
  EXPECT_EQ(ToBytes(ReadProperty(kFirst, kRecord, wp::kIcon)), ico);
  // A PNG signature followed by junk; it is still kept as the property value.
  const Bytes broken_png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
  WriteProperty(kFirst, kRecord, wp::kIcon, broken_png);  // bad data: no icon, no crash
  EXPECT_EQ(ToBytes(ReadProperty(kFirst, kRecord, wp::kIcon)), broken_png);
}

TEST_F(WindowPropertiesTest, PropertiesLinuxOnlyKeepAreReadBack) {
  Load({MakeWindow(kFirst, {})});
  struct Row {
    int index;
    Value value;
  };
  // Values of several kinds; each is compared as text, so one check covers integers, flags and
  // text.
  const Row rows[] = {
      {wp::kKeepTitleActive, true}, {wp::kShowInTaskbar, false},        {wp::kDragAnywhere, true},
      {wp::kHelpContext, 77},       {wp::kClassName, Text("ZUWindow")}, {wp::kMusicPlayMode, 2},
      {wp::kPicDrawMode, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    WriteProperty(kFirst, kRecord, row.index, row.value);
    EXPECT_EQ(ToText(ReadProperty(kFirst, kRecord, row.index)), ToText(row.value));
  }
  // A window without a taskbar entry is still an ordinary window.
  const Qt::WindowFlags flags = UnitOf(kFirst).widget()->windowFlags();
  // Turning the taskbar entry off leaves the widget an ordinary Qt::Window, not a tool window.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  // Border 2 is what a window reads back when no template here sets one.
  EXPECT_EQ(ReadInt(kFirst, wp::kBorder), 2);
  WriteProperty(kFirst, kRecord, wp::kBorder, 9);  // choices are clamped
  EXPECT_EQ(ReadInt(kFirst, wp::kBorder), 6);
  EXPECT_EQ(WindowClassName(""), "WTWindow");
  EXPECT_EQ(WindowClassName("ZUWindow"), "ZUWindow");
}

}  // namespace
}  // namespace tsx
