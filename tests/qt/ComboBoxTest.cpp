// The combo box unit on real widgets: its three kinds, the drop-down list's
// height, when the selection and edit events come (and when they must not),
// edit selections in GBK offsets, and the list operations on it.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "controls/ComboBox.h"
#include "runtime/core/ListOperations.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000011;
constexpr UnitId kDropDownCombo = 0x16000002;  // kind 1, the line-split choice
constexpr UnitId kListCombo = 0x16000003;      // kind 2, sorted
constexpr UnitId kSimpleCombo = 0x16000004;    // kind 0

// Own property indexes (full numbering).
constexpr int kComboType = 8, kContent = 9, kMaxAllowLength = 10, kSelStart = 11, kSelLength = 12,
              kSelText = 13, kSorted = 14, kRowSpacing = 15, kBackColor = 17, kCurrentIndex = 19,
              kItems = 20, kItemData = 21;

// The own event numbers, bound in this order by OwnEvents.
constexpr int kSelectionChanged = 0, kEditChanged = 1, kDroppedDown = 2, kClosedUp = 3,
              kDoubleClicked = 4;

// What the handler saw: the unit, the event number, and the current index and content read while
// the event was being handled.
struct Seen {
  UnitId unit;
  int event;
  std::int32_t current_index;  // read by the handler when the event came
  Text content;
};
// Shared by all tests. SetUp clears it.
std::vector<Seen> seen;

// Reads through e.window and e.unit, so a single handler serves all three combo boxes.
HandlerResult Record(const EventArgs& e) {
  seen.push_back({e.unit, e.event, ToInteger(ReadProperty(e.window, e.unit, kCurrentIndex)),
                  ToText(ReadProperty(e.window, e.unit, kContent))});
  return std::nullopt;
}

// Types `text` into `widget` one character at a time, as a keyboard or an
// input method delivers it (QTest::keyClicks knows only ASCII).
void Type(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    // Key code 0 with the character as the event text makes the widget insert that text. No
    // release event is sent.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

// Binds each of the five own events, 0 through 4, to Record.
std::vector<EventBinding> OwnEvents() {
  std::vector<EventBinding> bindings;
  for (int n = kSelectionChanged; n <= kDoubleClicked; ++n) bindings.push_back({n, &Record});
  return bindings;
}

// All combo boxes sit at left 10 and are 136 wide. Only the top and the height differ.
UnitTemplate Combo(UnitId id, TextView name, int top, int height,
                   std::vector<PropertySetting> properties) {
  return testing::TestUnit(id, unit_types::kComboBox, name, {10, top, 136, height},
                           std::move(properties), OwnEvents());
}

WindowTemplate MakeWindow() {
  // The list box's items are given unsorted with one value per item: 乙 2, 甲 1, b 20 and A 10. Its
  // current index of 99 is out of range. The simple kind is 120 tall, which leaves room for its
  // list under the edit.
  std::vector<UnitTemplate> units = {
      Combo(kDropDownCombo, "组合框1", 10, 20,
            {{kComboType, 1},
             {kItems, Text("，\r\n换行符\r\n。\r\n")},
             {kRowSpacing, 1},
             {kBackColor, 0xFFFFFF}}),
      Combo(kListCombo, "组合框2", 40, 22,
            {{kComboType, 2},
             {kSorted, true},
             {kItems, Text("乙\r\n甲\r\nb\r\nA")},
             {kItemData, Text("2\r\n1\r\n20\r\n10\r\n")},
             {kCurrentIndex, 99}}),
      Combo(kSimpleCombo, "组合框3", 70, 120,
            {{kComboType, 0},
             {kItems, Text("apple\r\nbanana\r\ncherry\r\n")},
             {kContent, Text("中文ab")}}),
  };
  return testing::TestWindow(kWindow, 320, 300, std::move(units));
}

class ComboBoxTest : public testing::UnitWindowTest {
 protected:
  // Events raised while loading and while the first event loop pass settles are cleared, so tests
  // see only their own events.
  void SetUp() override {
    UnitWindowTest::SetUp();
    seen.clear();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
    QApplication::processEvents();
    seen.clear();
  }

  static ComboBox& Unit(UnitId id) { return UnitAs<ComboBox>(kWindow, id); }
  static std::int32_t Int(UnitId id, int index) { return ReadInteger(kWindow, id, index); }
  static Text Txt(UnitId id, int index) { return ReadText(kWindow, id, index); }
  // The event numbers recorded for one unit, in the order they came.
  static std::vector<int> Events(UnitId id) {
    std::vector<int> numbers;
    for (const Seen& s : seen) {
      if (s.unit == id) numbers.push_back(s.event);
    }
    return numbers;
  }
};

TEST_F(ComboBoxTest, EachKindBuildsItsOwnControl) {
  ComboBox& drop_down = Unit(kDropDownCombo);
  ASSERT_NE(drop_down.drop_down(), nullptr);
  EXPECT_TRUE(drop_down.drop_down()->isEditable());
  EXPECT_NE(drop_down.edit(), nullptr);
  EXPECT_EQ(drop_down.ItemCount(), 3);
  EXPECT_EQ(Int(kDropDownCombo, kCurrentIndex), -1);  // nothing selected by adding items

  ComboBox& list = Unit(kListCombo);
  ASSERT_NE(list.drop_down(), nullptr);
  EXPECT_FALSE(list.drop_down()->isEditable());
  EXPECT_EQ(list.edit(), nullptr);
  // The drop-down list has no edit text: its content is the selected item.
  EXPECT_EQ(Txt(kListCombo, kContent), "乙");

  ComboBox& simple = Unit(kSimpleCombo);
  EXPECT_EQ(simple.drop_down(), nullptr);
  ASSERT_NE(simple.edit(), nullptr);
  EXPECT_TRUE(simple.list_view()->isVisible());
  // In the simple kind, the list is shown below the edit rather than dropped down.
  EXPECT_GE(simple.list_view()->geometry().top(), simple.edit()->geometry().bottom());
  EXPECT_EQ(Txt(kSimpleCombo, kContent), "中文ab");

  EXPECT_TRUE(SaveScreenshot(kWindow, "/tmp/combobox_kinds.png"));
}

TEST_F(ComboBoxTest, ChangingTheKindRebuildsTheUnitKeepingItsStateAndSwitchesTheDefaultBack) {
  // An item with data 7, a selection and the program's own content, all of which must survive the
  // rebuild.
  ListAddItem(kWindow, kDropDownCombo, "新", 7);
  WriteProperty(kWindow, kDropDownCombo, kCurrentIndex, 1);
  WriteProperty(kWindow, kDropDownCombo, kContent, Text("自填"));

  WriteProperty(kWindow, kDropDownCombo, kComboType, 0);
  ComboBox& simple = Unit(kDropDownCombo);
  EXPECT_EQ(simple.drop_down(), nullptr);
  EXPECT_EQ(Txt(kDropDownCombo, kItems), "，\r\n换行符\r\n。\r\n新\r\n");
  EXPECT_EQ(ListItemData(kWindow, kDropDownCombo, 3), 7);
  EXPECT_EQ(Int(kDropDownCombo, kCurrentIndex), 1);
  EXPECT_EQ(Txt(kDropDownCombo, kContent), "自填");
  // The template's 0xFFFFFF counts as the kind's default. Kind 0 replaces it with
  // kSystemOrNoColor, and going back to kind 2 restores 0xFFFFFF.
  EXPECT_EQ(static_cast<std::uint32_t>(Int(kDropDownCombo, kBackColor)), kSystemOrNoColor);

  WriteProperty(kWindow, kDropDownCombo, kComboType, 2);
  EXPECT_EQ(Int(kDropDownCombo, kBackColor), 0xFFFFFF);
  EXPECT_EQ(Unit(kDropDownCombo).edit(), nullptr);
  // A colour chosen by the program is not a default: it stays.
  WriteProperty(kWindow, kDropDownCombo, kBackColor, 0x00FF00);
  WriteProperty(kWindow, kDropDownCombo, kComboType, 0);
  EXPECT_EQ(Int(kDropDownCombo, kBackColor), 0x00FF00);
  // Rebuilding the unit raises none of its events.
  EXPECT_TRUE(Events(kDropDownCombo).empty());
}

TEST_F(ComboBoxTest, ATwentyPixelDropDownOpensAListOfAtLeast160Pixels) {
  QComboBox* box = Unit(kDropDownCombo).drop_down();
  EXPECT_EQ(box->height(), 20);
  box->showPopup();
  QApplication::processEvents();
  QWidget* popup = box->view()->window();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_GE(popup->height(), ComboBox::kMinimumListHeight);
  // The list opens below the box, with one pixel of overlap allowed.
  EXPECT_GE(popup->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
  // The row spacing of 1 makes every row one pixel taller than the style's.
  EXPECT_GE(box->view()->visualRect(box->model()->index(0, 0)).height(), 2);
  QImage shot = popup->grab().toImage();
  EXPECT_TRUE(shot.save(QStringLiteral("/tmp/combobox_dropped.png")));
  box->hidePopup();
  QApplication::processEvents();
  // Opening and closing the list give the dropped-down and closed-up events, in that order.
  EXPECT_EQ(Events(kDropDownCombo), (std::vector<int>{kDroppedDown, kClosedUp}));
}

TEST_F(ComboBoxTest, ChoosingWithTheKeyboardRaisesSelectionChangedOnceItIsFinal) {
  // A b 甲 乙, with 乙 selected (the template's 99 clamped).
  QComboBox* box = Unit(kListCombo).drop_down();
  // Up moves from 乙, at index 3, to 甲, at index 2.
  QTest::keyClick(box, Qt::Key_Up);
  // Not yet: the event comes from the event loop, after the box settled.
  EXPECT_TRUE(Events(kListCombo).empty());
  QApplication::processEvents();
  ASSERT_EQ(Events(kListCombo), std::vector<int>{kSelectionChanged});
  EXPECT_EQ(seen[0].current_index, 2);
  EXPECT_EQ(seen[0].content, "甲");

  seen.clear();
  // Home goes to index 0, which is "A".
  QTest::keyClick(box, Qt::Key_Home);
  QApplication::processEvents();
  ASSERT_EQ(Events(kListCombo), std::vector<int>{kSelectionChanged});
  EXPECT_EQ(seen[0].current_index, 0);
  EXPECT_EQ(seen[0].content, "A");
}

TEST_F(ComboBoxTest, TrackingInTheOpenListRaisesNothingUntilTheChoiceIsMade) {
  ComboBox& unit = Unit(kDropDownCombo);
  QComboBox* box = unit.drop_down();
  box->showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = box->view();
  // Moving through the open list changes neither the current index nor the events.
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(Events(kDropDownCombo), std::vector<int>{kDroppedDown});
  EXPECT_EQ(Int(kDropDownCombo, kCurrentIndex), -1);

  // Return closes the list first, so closed-up is recorded before selection-changed, and the
  // handler already sees the chosen index and its text.
  QTest::keyClick(view, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Events(kDropDownCombo), (std::vector<int>{kDroppedDown, kClosedUp, kSelectionChanged}));
  EXPECT_EQ(seen.back().current_index, Int(kDropDownCombo, kCurrentIndex));
  EXPECT_GE(seen.back().current_index, 0);
  EXPECT_EQ(seen.back().content, ListItemText(kWindow, kDropDownCombo, seen.back().current_index));

  // With the mouse: a click on the last item chooses it.
  seen.clear();
  box->showPopup();
  QApplication::processEvents();
  // The third item, "。", is chosen by a click at its centre.
  const QRect last = view->visualRect(box->model()->index(2, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
  QApplication::processEvents();
  EXPECT_EQ(Events(kDropDownCombo), (std::vector<int>{kDroppedDown, kClosedUp, kSelectionChanged}));
  EXPECT_EQ(seen.back().current_index, 2);
  EXPECT_EQ(seen.back().content, "。");
}

TEST_F(ComboBoxTest, TheProgramsOwnChangesRaiseNoEvents) {
  // Every property write and list operation, on all three kinds, followed by an event loop pass so
  // that queued events would also show.
  for (UnitId id : {kDropDownCombo, kListCombo, kSimpleCombo}) {
    WriteProperty(kWindow, id, kCurrentIndex, 1);
    WriteProperty(kWindow, id, kItems, Text("x\r\ny\r\nz\r\n"));
    WriteProperty(kWindow, id, kCurrentIndex, 2);
    WriteProperty(kWindow, id, kContent, Text("写入"));
    WriteProperty(kWindow, id, kSelText, Text("插"));
    ListAddItem(kWindow, id, "w");
    ListDeleteItem(kWindow, id, 2);
    ListClear(kWindow, id);
  }
  QApplication::processEvents();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ComboBoxTest, UserTypingRaisesEditChangedPerChange) {
  QLineEdit* edit = Unit(kDropDownCombo).edit();
  // Each typed character is its own change, so "ab" gives two edit events.
  QTest::keyClicks(edit, QStringLiteral("ab"));
  QApplication::processEvents();
  EXPECT_EQ(Events(kDropDownCombo), (std::vector<int>{kEditChanged, kEditChanged}));
  EXPECT_EQ(seen.back().content, "ab");
  // Typing an item's text does not select it, not even when the field is left.
  seen.clear();
  edit->clear();
  Type(edit, QString::fromUtf8(u8"。"));
  // Tab leaves the field. The current index is still −1 after the typed "。" matches an item's
  // text.
  QTest::keyClick(edit, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(Events(kDropDownCombo), std::vector<int>{kEditChanged});
  EXPECT_EQ(Int(kDropDownCombo, kCurrentIndex), -1);
}

TEST_F(ComboBoxTest, TheSimpleKindSelectsFromItsListAndFollowsTyping) {
  ComboBox& unit = Unit(kSimpleCombo);
  QAbstractItemView* list = unit.list_view();
  const QRect second = list->visualRect(list->model()->index(1, 0));
  // A click on "banana" selects index 1.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QApplication::processEvents();
  ASSERT_EQ(Events(kSimpleCombo), std::vector<int>{kSelectionChanged});
  EXPECT_EQ(seen[0].current_index, 1);
  EXPECT_EQ(seen[0].content, "banana");

  seen.clear();
  // Down in the edit moves the list's selection to "cherry".
  QTest::keyClick(unit.edit(), Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(Events(kSimpleCombo), std::vector<int>{kSelectionChanged});
  EXPECT_EQ(seen[0].current_index, 2);
  EXPECT_EQ(seen[0].content, "cherry");

  seen.clear();
  // Clicking "banana" again selects it. The double click that follows adds only the double-click
  // event, because the selection does not change.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QApplication::processEvents();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QApplication::processEvents();
  EXPECT_EQ(Events(kSimpleCombo), (std::vector<int>{kSelectionChanged, kDoubleClicked}));

  seen.clear();
  unit.edit()->clear();
  // Typing "Ap" moves the current index to "apple", whatever the case, while the content stays as
  // typed.
  QTest::keyClicks(unit.edit(), QStringLiteral("Ap"));
  QApplication::processEvents();
  EXPECT_EQ(Events(kSimpleCombo), (std::vector<int>{kEditChanged, kEditChanged}));
  EXPECT_EQ(Int(kSimpleCombo, kCurrentIndex), 0);  // follows to "apple"
  EXPECT_EQ(Txt(kSimpleCombo, kContent), "Ap");    // without replacing the typing
}

TEST_F(ComboBoxTest, CurrentIndexIsClampedToTheItems) {
  // The template asked for 99 of 4 items.
  EXPECT_EQ(Int(kListCombo, kCurrentIndex), 3);
  const struct {
    std::int32_t written, read;
  } cases[] = {{1, 1}, {4, 3}, {-1, -1}, {-7, -1}, {2147483647, 3}};
  for (const auto& c : cases) {
    WriteProperty(kWindow, kListCombo, kCurrentIndex, c.written);
    EXPECT_EQ(Int(kListCombo, kCurrentIndex), c.read) << c.written;
  }
  ListClear(kWindow, kListCombo);
  // With no items, even 0 is out of range and reads back as −1.
  WriteProperty(kWindow, kListCombo, kCurrentIndex, 0);
  EXPECT_EQ(Int(kListCombo, kCurrentIndex), -1);
}

TEST_F(ComboBoxTest, SortedInsertionReturnsThePositionAndKeepsTheDataWithTheItem) {
  // Created sorted: A b 甲 乙, each with its own value.
  EXPECT_EQ(Txt(kListCombo, kItems), "A\r\nb\r\n甲\r\n乙\r\n");
  // After sorting, each value stays with its item: A 10, b 20, 甲 1, 乙 2.
  EXPECT_EQ(Txt(kListCombo, kItemData), "10\r\n20\r\n1\r\n2\r\n");
  // List operations accept a unit reference value as well as a window and unit pair.
  const Value combo = UnitRef{unit_types::kComboBox, kWindow, kListCombo};
  // The return value is the inserted position. "a" goes to 1, after "A", then 丙 and C each go to
  // 3. That leaves A a b C 丙 甲 乙, with 0 as the data of C, which was given none.
  EXPECT_EQ(ListAddItem(combo, "a", 5), 1);  // after "A", equal without case
  EXPECT_EQ(ListAddItem(combo, "丙", 6), 3);
  EXPECT_EQ(ListAddItem(combo, "C"), 3);
  EXPECT_EQ(ComboItemText(combo, 1), "a");
  EXPECT_EQ(ListItemData(combo, 1), 5);
  EXPECT_EQ(ListItemData(combo, 3), 0);
  EXPECT_EQ(ComboItemText(combo, 4), "丙");
  EXPECT_EQ(ListItemData(combo, 4), 6);
  EXPECT_EQ(ListItemData(combo, 5), 1);  // 甲 moved down with its value
  // An unsorted box appends.
  EXPECT_EQ(ListAddItem(kWindow, kDropDownCombo, "a"), 3);
}

TEST_F(ComboBoxTest, BadIndexesGiveNeutralResultsAndLeaveTheListAlone) {
  const Text before = Txt(kListCombo, kItems);
  const int count = Unit(kListCombo).ItemCount();
  // −1, the count itself, one past the count, and INT_MIN. Each gives empty text, data −1 and a
  // failed delete.
  for (std::int32_t index : {-1, count, count + 1, -2147483647 - 1}) {
    EXPECT_EQ(ComboItemText(kWindow, kListCombo, index), "") << index;
    EXPECT_EQ(ListItemText(kWindow, kListCombo, index), "") << index;
    EXPECT_EQ(ListItemData(kWindow, kListCombo, index), -1) << index;
    EXPECT_FALSE(ListDeleteItem(kWindow, kListCombo, index)) << index;
  }
  EXPECT_EQ(Txt(kListCombo, kItems), before);
  EXPECT_EQ(Int(kListCombo, kCurrentIndex), 3);
  EXPECT_TRUE(ListDeleteItem(kWindow, kListCombo, 3));
  // The selected item went, and with it the selection.
  EXPECT_EQ(Int(kListCombo, kCurrentIndex), -1);
  EXPECT_EQ(Txt(kListCombo, kItems), "A\r\nb\r\n甲\r\n");
}

TEST_F(ComboBoxTest, EditSelectionCountsGbkBytes) {
  // Content "中文ab": 中 is bytes 0-1, 文 2-3.
  WriteProperty(kWindow, kSimpleCombo, kSelStart, 2);
  EXPECT_EQ(Int(kSimpleCombo, kSelStart), 2);
  EXPECT_EQ(Int(kSimpleCombo, kSelLength), 0);
  WriteProperty(kWindow, kSimpleCombo, kSelLength, 3);
  EXPECT_EQ(Txt(kSimpleCombo, kSelText), "文a");
  WriteProperty(kWindow, kSimpleCombo, kSelStart, 3);  // inside 文: from its start
  EXPECT_EQ(Int(kSimpleCombo, kSelStart), 2);
  // A length of −1 selects the whole text.
  WriteProperty(kWindow, kSimpleCombo, kSelLength, -1);
  EXPECT_EQ(Txt(kSimpleCombo, kSelText), "中文ab");
  // A start of −1 puts the caret at the end, byte 6, and a start below 0 is limited to 0.
  WriteProperty(kWindow, kSimpleCombo, kSelStart, -1);
  EXPECT_EQ(Int(kSimpleCombo, kSelStart), 6);
  EXPECT_EQ(Int(kSimpleCombo, kSelLength), 0);
  WriteProperty(kWindow, kSimpleCombo, kSelStart, -9);
  EXPECT_EQ(Int(kSimpleCombo, kSelStart), 0);
  // Length 4 selects "中文". Replacing it with 字, two bytes, leaves the caret at byte 2.
  WriteProperty(kWindow, kSimpleCombo, kSelLength, 4);
  WriteProperty(kWindow, kSimpleCombo, kSelText, Text("字"));
  EXPECT_EQ(Txt(kSimpleCombo, kContent), "字ab");
  EXPECT_EQ(Int(kSimpleCombo, kSelStart), 2);  // the caret after the new text
  EXPECT_EQ(Int(kSimpleCombo, kSelLength), 0);
}

TEST_F(ComboBoxTest, MaxAllowLengthLimitsTypingInGbkBytes) {
  WriteProperty(kWindow, kDropDownCombo, kMaxAllowLength, 4);
  QLineEdit* edit = Unit(kDropDownCombo).edit();
  // The limit of 4 bytes takes 中 and 文, and rejects 字 and the a that come after.
  Type(edit, QString::fromUtf8(u8"中文字a"));
  EXPECT_EQ(Txt(kDropDownCombo, kContent), "中文");
  WriteProperty(kWindow, kDropDownCombo, kMaxAllowLength, 99999);
  // The limit is capped at 32767.
  EXPECT_EQ(Int(kDropDownCombo, kMaxAllowLength), 32767);
  // The program's own text is not limited.
  WriteProperty(kWindow, kDropDownCombo, kMaxAllowLength, 1);
  WriteProperty(kWindow, kDropDownCombo, kContent, Text("长文本"));
  EXPECT_EQ(Txt(kDropDownCombo, kContent), "长文本");
}

TEST_F(ComboBoxTest, ListsTravelAsTextsWithOneItemPerLine) {
  const struct {
    Value written;
    Text items;
  } cases[] = {
      {Text(""), ""},
      {Text("\r\n"), "\r\n"},          // one empty item
      {Text("a\r\nb"), "a\r\nb\r\n"},  // the last line needs no line end
      {Text("a\nb\n"), "a\r\nb\r\n"},  // bare line feeds
      {Value::FromArray({TypeCode::kText, {2}, {Text("甲"), Text("乙")}}), "甲\r\n乙\r\n"},
      {Value(7), ""},  // not a list
  };
  for (const auto& c : cases) {
    // Newlines without carriage returns and an unterminated last line are both normalised to lines
    // ending in "\r\n". A text array gives one item per element, and a value that is no list
    // clears the items.
    WriteProperty(kWindow, kDropDownCombo, kItems, c.written);
    EXPECT_EQ(Txt(kDropDownCombo, kItems), c.items);
  }
  // Values go to the items in order; items beyond them get 0.
  WriteProperty(kWindow, kDropDownCombo, kItems, Text("p\r\nq\r\nr\r\n"));
  // Two values for three items leave 0 on the third.
  WriteProperty(kWindow, kDropDownCombo, kItemData,
                Value::FromArray({TypeCode::kInteger, {2}, {std::int32_t{-3}, std::int32_t{9}}}));
  EXPECT_EQ(Txt(kDropDownCombo, kItemData), "-3\r\n9\r\n0\r\n");
  // Four values for three items drop the fourth.
  WriteProperty(kWindow, kDropDownCombo, kItemData, Text("5\r\n6\r\n7\r\n8\r\n"));
  EXPECT_EQ(Txt(kDropDownCombo, kItemData), "5\r\n6\r\n7\r\n");
}

TEST_F(ComboBoxTest, AMissingUnitIsARuntimeError) {
  // An unknown unit id, or a value that is not a unit, raises errors::kMissingUnit.
  EXPECT_RUNTIME_ERROR(ListAddItem(kWindow, 0x16000099, "x"), errors::kMissingUnit);
  EXPECT_RUNTIME_ERROR(ComboItemText(Value(Text("not a unit")), 0), errors::kMissingUnit);
  // A unit without a list answers as if the index were bad.
  EXPECT_EQ(ListAddItem(kWindow, 0, "x"), -1);
}

}  // namespace
}  // namespace tsx
