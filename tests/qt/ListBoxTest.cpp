// The list box unit on real widgets: items and their values, sorted
// insertion, the current index, multiple selection, events from the user
// only, and its look.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QTest>

#include "controls/ListBox.h"
#include "runtime/core/ListOperations.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000012;
constexpr UnitId kVoices = 0x16000002;  // single selection, in the order added
constexpr UnitId kSorted = 0x16000003;
constexpr UnitId kMulti = 0x16000004;

// Property indexes of the list box unit, read and written through ReadProperty and WriteProperty.
constexpr int kBorder = 8, kSortedProperty = 9, kRowSpacing = 11, kTextColor = 12, kBackColor = 13,
              kMultiSelect = 15, kCurrentIndex = 16, kItems = 17, kItemData = 18;
// Event numbers, bound to Record for every list in List.
constexpr int kSelectionChanged = 0, kDoubleClicked = 1;

// Each handler call is logged with the current index read inside the handler, so a test sees what
// a program handler would see at that moment.
struct Seen {
  UnitId unit;
  int event;
  std::int32_t current_index;
};
// This is a global so Record, passed as a plain function, can reach it. SetUp clears it.
std::vector<Seen> seen;

HandlerResult Record(const EventArgs& e) {
  seen.push_back({e.unit, e.event, ToInteger(ReadProperty(e.window, e.unit, kCurrentIndex))});
  return std::nullopt;
}

// Every list is 100 x 120 at top 10 and `left` pixels across, and sends both of its events to
// Record.
UnitTemplate List(UnitId id, TextView name, int left, std::vector<PropertySetting> properties) {
  return testing::TestUnit(id, unit_types::kListBox, name, {left, 10, 100, 120},
                           std::move(properties),
                           {{kSelectionChanged, &Record}, {kDoubleClicked, &Record}});
}

WindowTemplate MakeWindow() {
  std::vector<UnitTemplate> units = {
      List(kVoices, "列表框1", 10,
           {{kBorder, 5},
            {kRowSpacing, 1},
            {kTextColor, 0x0000FF},
            {kBackColor, 0xFFFF00},
            {kItems, Text("一\r\n二\r\n三\r\n")},
            {kItemData, Text("1\r\n2\r\n3\r\n")}}),
      List(kSorted, "列表框2", 120, {{kSortedProperty, true}, {kItems, Text("b\r\nC\r\na\r\n")}}),
      List(kMulti, "列表框3", 230, {{kMultiSelect, true}, {kItems, Text("x\r\ny\r\nz\r\n")}}),
  };
  return testing::TestWindow(kWindow, 360, 160, std::move(units));
}

class ListBoxTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    seen.clear();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
    QApplication::processEvents();
    // Cleared again after loading and the event pass, so nothing raised while the window is built
    // counts as an event in the tests.
    seen.clear();
  }

  static ListBox& Unit(UnitId id) { return UnitAs<ListBox>(kWindow, id); }
  static std::int32_t Int(UnitId id, int index) { return ReadInteger(kWindow, id, index); }
  static Text Items(UnitId id) { return ReadText(kWindow, id, kItems); }
  // Clicks the centre of the row's visual rectangle in the viewport, the way a user would.
  static void ClickRow(UnitId id, int row) {
    QListView* view = Unit(id).view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
  }
};

// Insertion ignores case, and an item goes after the items it equals, so B lands at 2, after b.
// Its value moves with it: once 0 is inserted at the front, B is at 3 with 42, and 中, inserted at
// 4, is at 5 with 7. An item added without a value reads back 0.
TEST_F(ListBoxTest, SortedInsertionReturnsThePositionAndKeepsTheDataWithTheItem) {
  EXPECT_EQ(Items(kSorted), "a\r\nb\r\nC\r\n");
  const Value list = UnitRef{unit_types::kListBox, kWindow, kSorted};
  EXPECT_EQ(ListAddItem(list, "B", 42), 2);  // after "b": equal without case
  EXPECT_EQ(ListAddItem(list, "中", 7), 4);  // Chinese after the ASCII texts
  EXPECT_EQ(ListAddItem(list, "0"), 0);
  EXPECT_EQ(Items(kSorted), "0\r\na\r\nb\r\nB\r\nC\r\n中\r\n");
  EXPECT_EQ(ListItemData(list, 3), 42);
  EXPECT_EQ(ListItemData(list, 5), 7);
  EXPECT_EQ(ListItemData(list, 0), 0);
  // The unsorted list appends, and keeps its values with its items.
  EXPECT_EQ(ListAddItem(kWindow, kVoices, "零", -5), 3);
  EXPECT_EQ(ToText(ReadProperty(kWindow, kVoices, kItemData)), "1\r\n2\r\n3\r\n-5\r\n");
}

TEST_F(ListBoxTest, BadIndexesGiveNeutralResultsWithoutTouchingTheList) {
  WriteProperty(kWindow, kVoices, kCurrentIndex, 1);
  const int count = Unit(kVoices).ItemCount();
  ASSERT_EQ(count, 3);
  EXPECT_EQ(ListItemText(kWindow, kVoices, count), "");  // index == count
  EXPECT_EQ(ListItemText(kWindow, kVoices, count - 1), "三");
  // An index of -1, of the count, or far beyond reads "" and -1, and deleting there returns false.
  // Neither the items nor the current index change.
  for (std::int32_t index : {-1, count, 1 << 30}) {
    EXPECT_EQ(ListItemText(kWindow, kVoices, index), "") << index;
    EXPECT_EQ(ListItemData(kWindow, kVoices, index), -1) << index;
    EXPECT_FALSE(ListDeleteItem(kWindow, kVoices, index)) << index;
  }
  EXPECT_EQ(Items(kVoices), "一\r\n二\r\n三\r\n");
  EXPECT_EQ(Int(kVoices, kCurrentIndex), 1);

  // Deleting row 0 shifts the current index from 1 to 0 so it stays on the same item. Clearing
  // resets it to -1, and a unit id with no unit raises kMissingUnit.
  EXPECT_TRUE(ListDeleteItem(kWindow, kVoices, 0));
  EXPECT_EQ(Items(kVoices), "二\r\n三\r\n");
  EXPECT_EQ(ListItemData(kWindow, kVoices, 0), 2);
  EXPECT_EQ(Int(kVoices, kCurrentIndex), 0);  // the selection stays on 二
  ListClear(kWindow, kVoices);
  EXPECT_EQ(Items(kVoices), "");
  EXPECT_EQ(Int(kVoices, kCurrentIndex), -1);
  EXPECT_RUNTIME_ERROR(ListClear(kWindow, 0x16000099), errors::kMissingUnit);
}

// Writes above the last row clamp to it (3 becomes 2), and any negative write becomes -1.
TEST_F(ListBoxTest, CurrentIndexIsClampedAndAlwaysMinusOneWithMultipleSelection) {
  const struct {
    std::int32_t written, read;
  } cases[] = {{2, 2}, {3, 2}, {-1, -1}, {-4, -1}, {0, 0}};
  for (const auto& c : cases) {
    WriteProperty(kWindow, kVoices, kCurrentIndex, c.written);
    EXPECT_EQ(Int(kVoices, kCurrentIndex), c.read) << c.written;
  }

  // A click on row 1 and a shift-click on row 2 select two rows. With multiple selection the
  // current index reads -1 and writes to it are ignored.
  ClickRow(kMulti, 1);
  QTest::mouseClick(
      Unit(kMulti).view()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
      Unit(kMulti).view()->visualRect(Unit(kMulti).view()->model()->index(2, 0)).center());
  EXPECT_EQ(Unit(kMulti).view()->selectionModel()->selectedIndexes().size(), 2);
  EXPECT_EQ(Int(kMulti, kCurrentIndex), -1);
  WriteProperty(kWindow, kMulti, kCurrentIndex, 1);
  EXPECT_EQ(Int(kMulti, kCurrentIndex), -1);
}

TEST_F(ListBoxTest, SelectionEventsComeFromTheUserOnly) {
  WriteProperty(kWindow, kVoices, kCurrentIndex, 2);
  WriteProperty(kWindow, kVoices, kItems, Text("甲\r\n乙\r\n"));
  WriteProperty(kWindow, kVoices, kCurrentIndex, 1);
  ListAddItem(kWindow, kVoices, "丙");
  ListDeleteItem(kWindow, kVoices, 1);  // the selected one
  WriteProperty(kWindow, kVoices, kCurrentIndex, 0);
  ListClear(kWindow, kVoices);
  QApplication::processEvents();
  // None of the program's changes raise an event, not even after the event loop has run.
  EXPECT_TRUE(seen.empty());

  WriteProperty(kWindow, kVoices, kItems, Text("甲\r\n乙\r\n丙\r\n"));
  // A click raises one selection change, with the new index already readable inside the handler.
  // The Down key raises another, with index 2.
  ClickRow(kVoices, 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].event, kSelectionChanged);
  EXPECT_EQ(seen[0].current_index, 1);

  QTest::keyClick(Unit(kVoices).view(), Qt::Key_Down);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].current_index, 2);

  seen.clear();
  QListView* view = Unit(kVoices).view();
  // A double click: press and release, then the double-click press.
  const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
  // The first click selects row 0 and raises the one selection change. The double click adds only
  // the double-click event, because the row is already selected.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].event, kSelectionChanged);
  EXPECT_EQ(seen[1].event, kDoubleClicked);
  EXPECT_EQ(seen[1].current_index, 0);
}

TEST_F(ListBoxTest, RecreatingPropertiesKeepTheItemsTheProgramAdded) {
  ListAddItem(kWindow, kVoices, "甲", 9);
  WriteProperty(kWindow, kVoices, kCurrentIndex, 3);
  WriteProperty(kWindow, kVoices, kSortedProperty, true);
  // Rebuilt sorted in GBK (pinyin) order, with the values kept.
  EXPECT_EQ(Items(kVoices), "二\r\n甲\r\n三\r\n一\r\n");
  // Rebuilding keeps each value with its item, including the 9 the program gave 甲.
  EXPECT_EQ(ToText(ReadProperty(kWindow, kVoices, kItemData)), "2\r\n9\r\n3\r\n1\r\n");
  EXPECT_EQ(ListAddItem(kWindow, kVoices, "乙"), 4);
  WriteProperty(kWindow, kVoices, kMultiSelect, true);
  EXPECT_EQ(Unit(kVoices).view()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(Unit(kVoices).ItemCount(), 5);
}

// Each expectation samples the widget's grabbed image: its outer columns, a pixel near the bottom,
// and the first row's text area.
TEST_F(ListBoxTest, ShowsItsBorderColoursAndRowSpacing) {
  QListView* view = Unit(kVoices).view();
  QApplication::processEvents();
  const QImage shot = Grab(Unit(kVoices).widget());
  EXPECT_TRUE(SaveScreenshot(kWindow, "/tmp/listbox_window.png"));
  // Single-line border: black outer pixels; inside, the cyan background.
  EXPECT_EQ(shot.pixelColor(0, 60), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(shot.width() - 1, 60), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(50, shot.height() - 5), QColor(0x00, 0xFF, 0xFF));
  // Red text (0x0000FF is red) somewhere in the first row.
  const QRect row = view->visualRect(view->model()->index(0, 0));
  bool red = false;
  for (int y = row.top(); y <= row.bottom(); ++y) {
    // Pixels are sampled one step in from the row's visual rectangle, and any strongly red pixel
    // in the first 40 columns counts as text.
    for (int x = 1; x < 40; ++x) {
      const QColor c = shot.pixelColor(x + 1, y + 1);
      red = red || (c.red() > 150 && c.green() < 100 && c.blue() < 100);
    }
  }
  EXPECT_TRUE(red);

  // Raising the row spacing from 1 to 6 makes each row 5 pixels taller, so the spacing adds
  // directly to the row height.
  const int spaced = row.height();
  WriteProperty(kWindow, kVoices, kRowSpacing, 6);
  QApplication::processEvents();
  EXPECT_EQ(view->visualRect(view->model()->index(0, 0)).height(), spaced + 5);
}

}  // namespace
}  // namespace tsx
