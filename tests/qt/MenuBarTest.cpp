/*
 * Tests MenuBarModel on a plain QWidget. It covers building a QMenuBar tree from a flat list of
 * records whose level gives each record's depth, command numbering, check and greyed states,
 * accelerators, and property reads and writes. The fixture owns the window and the model, and the
 * model reports each chosen item through a callback that appends its id to chosen_. That call
 * arrives through the event loop, so PressKey and TakeChosen run processEvents before taking the
 * list. Tests that press keys call Activate first, because accelerators need the window to be the
 * active one.
 */
#include "runtime/MenuBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace tsx {
namespace {

using menu_flags::kChecked;
using menu_flags::kDisabled;
using menu_flags::kHidden;
namespace props = menu_item_properties;

constexpr UnitId kFile = 0x26000001, kOpen = 0x26000002, kSeparator = 0x26000003,
                 kHiddenItem = 0x26000004, kDelete = 0x26000005, kRecent = 0x26000006,
                 kRecentFirst = 0x26000007, kExit = 0x26000008, kHelp = 0x26000009,
                 kAbout = 0x2600000A, kHiddenMenu = 0x2600000B, kHiddenMenuItem = 0x2600000C;

// A menu with every kind of record: shortcuts from several groups, a
// separator, a hidden item, a checked item, a third level, a greyed item, a
// greyed and a hidden sub-menu entry.
const std::vector<MenuItemTemplate> kItems = {
    {.id = kFile, .name = "文件", .caption = "文件(&F)", .level = 0},
    {.id = kOpen, .name = "打开", .caption = "打开(&O)", .shortcut = 15, .level = 1},
    {.id = kSeparator, .name = "分隔", .caption = "-", .level = 1},
    {.id = kHiddenItem, .name = "隐藏项", .caption = "隐藏项", .level = 1, .flags = kHidden},
    {.id = kDelete,
     .name = "删除",
     .caption = "删除(&D)",
     .shortcut = 76,
     .level = 1,
     .flags = kChecked},
    {.id = kRecent, .name = "最近", .caption = "最近文件", .level = 1},
    {.id = kRecentFirst, .name = "第一", .caption = "第一", .shortcut = 63, .level = 2},
    {.id = kExit, .name = "退出", .caption = "退出(&X)", .level = 1, .flags = kDisabled},
    {.id = kHelp, .name = "帮助", .caption = "帮助(&H)", .level = 0, .flags = kDisabled},
    {.id = kAbout, .name = "关于", .caption = "关于(&A)", .shortcut = 27, .level = 1},
    {.id = kHiddenMenu, .name = "隐藏菜单", .caption = "隐藏菜单", .level = 0, .flags = kHidden},
    {.id = kHiddenMenuItem, .name = "里面", .caption = "里面", .shortcut = 3, .level = 1},
};

// What a menu (or the bar) shows: the texts of its visible actions, "-" for
// a separator.
QStringList ShownTexts(const QWidget* menu) {
  // QWidget::actions gives a bar's entries or a menu's items. Hidden actions are skipped, which is
  // how the tests see hidden records as left out.
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action->isVisible())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

class MenuBarTest : public ::testing::Test {
 protected:
  // window_ is declared before model_, so the window exists when the model receives window_.get().
  // The callback records only the chosen item's id.
  MenuBarTest()
      : window_(std::make_unique<QWidget>()),
        model_(std::make_unique<MenuBarModel>(
            window_.get(), kItems,
            [this](const MenuItemTemplate& item) { chosen_.push_back(item.id); })) {
    window_->resize(400, 300);
  }

  // Makes the window the active one, as accelerators need.
  void Activate() {
    window_->show();
    window_->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), window_.get());
  }

  // Sends a key press to the window and lets the chosen item's call arrive.
  std::vector<UnitId> PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Press and release are sent straight to the window with sendEvent rather than through the
    // platform's input.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(window_.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(window_.get(), &release);
    return TakeChosen();
  }

  // std::exchange empties chosen_, so each call returns only what was chosen since the previous
  // one.
  std::vector<UnitId> TakeChosen() {
    QApplication::processEvents();
    return std::exchange(chosen_, {});
  }

  std::unique_ptr<QWidget> window_;
  std::unique_ptr<MenuBarModel> model_;
  std::vector<UnitId> chosen_;
};

TEST_F(MenuBarTest, BuildsTheTreeFromLevelsLeavingHiddenItemsOut) {
  QMenuBar* bar = model_->menu_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parentWidget(), window_.get());
  // The hidden level-0 record 隐藏菜单 is absent from the bar, while the greyed 帮助 entry is still
  // shown.
  EXPECT_EQ(ShownTexts(bar), (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("帮助(&H)")}));

  QMenu* file = model_->SubMenu(kFile);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->menuAction(), model_->ItemAction(kFile));
  // A shortcut appears after a tab in the item text. The expected texts pair 15 with Ctrl+O and 76
  // with Del, and further down 63 with Ctrl+Shift+F1 and 27 with F1.
  EXPECT_EQ(ShownTexts(file),
            (QStringList{QStringLiteral("打开(&O)\tCtrl+O"), QStringLiteral("-"),
                         QStringLiteral("删除(&D)\tDel"), QStringLiteral("最近文件"),
                         QStringLiteral("退出(&X)")}));
  QMenu* recent = model_->SubMenu(kRecent);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(ShownTexts(recent), QStringList{QStringLiteral("第一\tCtrl+Shift+F1")});
  ASSERT_NE(model_->SubMenu(kHelp), nullptr);
  EXPECT_EQ(ShownTexts(model_->SubMenu(kHelp)), QStringList{QStringLiteral("关于(&A)\tF1")});

  EXPECT_EQ(model_->SubMenu(kOpen), nullptr) << "a command opens no sub-menu";
  EXPECT_EQ(model_->SubMenu(0x26000999), nullptr);
}

// Only items flagged as checked are made checkable, and a greyed sub-menu entry's own action is
// disabled.
TEST_F(MenuBarTest, ShowsCheckMarksAndGreysDisabledItemsAndEntries) {
  EXPECT_TRUE(model_->ItemAction(kDelete)->isChecked());
  EXPECT_FALSE(model_->ItemAction(kOpen)->isCheckable()) << "no empty check box on plain items";
  EXPECT_FALSE(model_->ItemAction(kExit)->isEnabled());
  EXPECT_FALSE(model_->ItemAction(kHelp)->isEnabled()) << "a greyed sub-menu entry";
  EXPECT_TRUE(model_->ItemAction(kOpen)->isEnabled());
}

// Records are numbered in list order from 20000, hidden ones included. kHiddenItem is the fourth
// record, so 20003, and kHiddenMenuItem the twelfth and last, so 20011; 20012 and 19999 map to no
// item.
TEST_F(MenuBarTest, NumbersEveryRecordFrom20000HiddenOnesIncluded) {
  EXPECT_EQ(model_->CommandId(kFile), 20000);
  EXPECT_EQ(model_->CommandId(kHiddenItem), 20003);
  EXPECT_EQ(model_->CommandId(kHiddenMenuItem), 20011);
  EXPECT_FALSE(model_->CommandId(0x26000999).has_value());
  ASSERT_NE(model_->ItemOfCommand(20004), nullptr);
  EXPECT_EQ(model_->ItemOfCommand(20004)->id, kDelete);
  EXPECT_EQ(model_->ItemOfCommand(19999), nullptr);
  EXPECT_EQ(model_->ItemOfCommand(20012), nullptr);
}

TEST_F(MenuBarTest, AcceleratorsChooseTheirItemsWhileTheWindowIsActive) {
  Activate();
  EXPECT_EQ(PressKey(Qt::Key_O, Qt::ControlModifier), std::vector<UnitId>{kOpen});
  EXPECT_EQ(PressKey(Qt::Key_Delete), std::vector<UnitId>{kDelete});
  EXPECT_EQ(PressKey(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier),
            std::vector<UnitId>{kRecentFirst});
  // The model does not toggle the check mark on its own, and GetItemProperty reports the same
  // state as the action.
  EXPECT_TRUE(model_->ItemAction(kDelete)->isChecked())
      << "choosing a checked item leaves its check mark to the program";
  EXPECT_EQ(model_->GetItemProperty(kDelete, props::kChecked), Value(true));

  // Items in a greyed or hidden sub-menu, and plain keys without the
  // modifiers, choose nothing.
  EXPECT_TRUE(PressKey(Qt::Key_F1).empty());
  // F1 belongs to an item under the greyed 帮助 entry, and O without Control matches no shortcut.
  EXPECT_TRUE(PressKey(Qt::Key_C, Qt::ControlModifier).empty());
  EXPECT_TRUE(PressKey(Qt::Key_O).empty());

  // However the window places its bar, even hidden, the accelerators work.
  model_->menu_bar()->hide();
  // Hiding the bar widget does not stop the shortcuts.
  EXPECT_EQ(PressKey(Qt::Key_O, Qt::ControlModifier), std::vector<UnitId>{kOpen});

  // Enabling 帮助 makes F1 reach 关于. Hiding 打开 or greying 删除 stops their keys.
  model_->SetItemProperty(kHelp, props::kDisabled, Value(false));
  EXPECT_EQ(PressKey(Qt::Key_F1), std::vector<UnitId>{kAbout});
  model_->SetItemProperty(kOpen, props::kVisible, Value(false));
  EXPECT_TRUE(PressKey(Qt::Key_O, Qt::ControlModifier).empty()) << "a hidden item";
  model_->SetItemProperty(kDelete, props::kDisabled, Value(true));
  EXPECT_TRUE(PressKey(Qt::Key_Delete).empty()) << "a greyed item";
}

// trigger() does not run the callback at once. The call is delivered once processEvents runs
// inside TakeChosen.
TEST_F(MenuBarTest, ChoosingFromTheMenuCallsBackOnceTheMenuHasClosed) {
  model_->ItemAction(kOpen)->trigger();
  EXPECT_TRUE(chosen_.empty()) << "the call arrives through the event loop";
  EXPECT_EQ(TakeChosen(), std::vector<UnitId>{kOpen});

  model_->ItemAction(kRecent)->trigger();
  model_->ItemAction(kExit)->trigger();
  EXPECT_TRUE(TakeChosen().empty()) << "a sub-menu entry and a greyed item are not chosen";
}

// Alt+F follows the (&F) mnemonic in 文件's caption and pops the File menu up.
TEST_F(MenuBarTest, AltAndTheMnemonicOpenABarEntry) {
  Activate();
  PressKey(Qt::Key_F, Qt::AltModifier);
  QMenu* file = model_->SubMenu(kFile);
  EXPECT_TRUE(file->isVisible());
  // The popup is closed before the test ends.
  file->close();
}

TEST_F(MenuBarTest, PropertiesReadAndWriteTheLiveMenu) {
  EXPECT_EQ(model_->GetItemProperty(kOpen, props::kCaption), Value("打开(&O)"));
  EXPECT_EQ(model_->GetItemProperty(kOpen, props::kChecked), Value(false));
  EXPECT_EQ(model_->GetItemProperty(kExit, props::kDisabled), Value(true));
  EXPECT_EQ(model_->GetItemProperty(kHiddenItem, props::kVisible), Value(false));
  // An unknown property index or an unknown item reads as an empty Value.
  EXPECT_EQ(model_->GetItemProperty(kOpen, 4), Value()) << "no such property";
  EXPECT_EQ(model_->GetItemProperty(0x26000999, props::kCaption), Value());

  model_->SetItemProperty(kOpen, props::kCaption, Value("打开小说(&O)"));
  EXPECT_EQ(model_->GetItemProperty(kOpen, props::kCaption), Value("打开小说(&O)"));
  EXPECT_EQ(model_->ItemAction(kOpen)->text(), QStringLiteral("打开小说(&O)\tCtrl+O"));

  // A non-zero integer is accepted for checked, like true.
  model_->SetItemProperty(kOpen, props::kChecked, Value(1));
  EXPECT_TRUE(model_->ItemAction(kOpen)->isChecked());
  model_->SetItemProperty(kDelete, props::kChecked, Value(false));
  EXPECT_FALSE(model_->ItemAction(kDelete)->isChecked());
  EXPECT_EQ(model_->GetItemProperty(kDelete, props::kChecked), Value(false));

  model_->SetItemProperty(kExit, props::kDisabled, Value(false));
  EXPECT_TRUE(model_->ItemAction(kExit)->isEnabled());
  EXPECT_EQ(model_->GetItemProperty(kExit, props::kDisabled), Value(false));

  // Showing a hidden item puts it back at its place; hiding takes it out.
  model_->SetItemProperty(kHiddenItem, props::kVisible, Value(true));
  // Showing 隐藏项 puts it back between 打开 and 删除, where its record sits, and hiding the separator
  // removes the "-".
  model_->SetItemProperty(kSeparator, props::kVisible, Value(false));
  EXPECT_EQ(model_->GetItemProperty(kHiddenItem, props::kVisible), Value(true));
  EXPECT_EQ(ShownTexts(model_->SubMenu(kFile)),
            (QStringList{QStringLiteral("打开小说(&O)\tCtrl+O"), QStringLiteral("隐藏项"),
                         QStringLiteral("删除(&D)\tDel"), QStringLiteral("最近文件"),
                         QStringLiteral("退出(&X)")}));
  // A hidden bar entry shown again appears last, after 帮助, following its record's place.
  model_->SetItemProperty(kHiddenMenu, props::kVisible, Value(true));
  EXPECT_EQ(ShownTexts(model_->menu_bar()).last(), QStringLiteral("隐藏菜单"));

  // The caption "-" turns an item into a separator and back.
  model_->SetItemProperty(kHiddenItem, props::kCaption, Value("-"));
  // Setting the caption to "-" makes the action a separator; any other caption turns it back into
  // an item.
  EXPECT_TRUE(model_->ItemAction(kHiddenItem)->isSeparator());
  model_->SetItemProperty(kHiddenItem, props::kCaption, Value("又一项"));
  EXPECT_FALSE(model_->ItemAction(kHiddenItem)->isSeparator());

  // Writes to an unknown item change nothing.
  model_->SetItemProperty(0x26000999, props::kVisible, Value(false));  // ignored
  EXPECT_FALSE(model_->HasItem(0x26000999));
  EXPECT_TRUE(model_->HasItem(kHiddenMenuItem));
}

// The shortcut of an enabled item is taken before the focused QLineEdit gets the key, while the
// key of a greyed item passes through to it.
TEST(MenuBarModel, AcceleratorsComeBeforeTheFocusedEditBox) {
  const std::vector<MenuItemTemplate> items = {
      {.id = 1, .name = "编辑", .caption = "编辑(&E)", .level = 0},
      {.id = 2, .name = "全选", .caption = "全选(&A)", .shortcut = 1, .level = 1},
      {.id = 3, .name = "删除", .caption = "删除", .shortcut = 76, .level = 1, .flags = kDisabled},
  };
  QWidget window;
  QLineEdit* edit = new QLineEdit(QStringLiteral("abc"), &window);
  std::vector<UnitId> chosen;
  MenuBarModel model(&window, items,
                     [&](const MenuItemTemplate& item) { chosen.push_back(item.id); });
  window.show();
  window.activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);

  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(edit, &event);
    QApplication::processEvents();
  };
  // Ctrl+A chooses 全选, and the edit box selects nothing because it never saw the key.
  press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(chosen, std::vector<UnitId>{2});
  EXPECT_FALSE(edit->hasSelectedText()) << "the edit box did not see the key";

  // The key of a greyed item stays with the edit box.
  edit->setCursorPosition(0);
  // Delete belongs to a greyed item, so the edit box handles it and removes the a after the
  // cursor, leaving bc.
  press(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("bc"));
  EXPECT_EQ(chosen.size(), 1u);
}

// With no records, no QMenuBar is created under the window, and reads of any item give an empty
// Value.
TEST(MenuBarModel, AWindowWithoutMenuItemsHasNoMenuBar) {
  QWidget window;
  MenuBarModel model(&window, {}, nullptr);
  EXPECT_EQ(model.menu_bar(), nullptr);
  EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
  EXPECT_FALSE(model.HasItem(0x26000001));
  EXPECT_EQ(model.GetItemProperty(0x26000001, props::kCaption), Value());
}

// A level more than one step below the previous record is taken as one step below, so 乙 at level 3
// nests under 甲. A negative level is taken as 0, so 丙 becomes a bar entry.
TEST(MenuBarModel, LevelsThatSkipAStepNestUnderThePreviousItem) {
  const std::vector<MenuItemTemplate> items = {
      {.id = 1, .name = "甲", .caption = "甲", .level = 0},
      {.id = 2, .name = "乙", .caption = "乙", .level = 3},   // taken as level 1
      {.id = 3, .name = "丙", .caption = "丙", .level = -2},  // taken as level 0
  };
  QWidget window;
  MenuBarModel model(&window, items, nullptr);
  ASSERT_NE(model.SubMenu(1), nullptr);
  EXPECT_EQ(ShownTexts(model.SubMenu(1)), QStringList{QStringLiteral("乙")});
  EXPECT_EQ(ShownTexts(model.menu_bar()),
            (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
}

TEST(MenuBarModel, OutlivesItsWindow) {
  auto window = std::make_unique<QWidget>();
  MenuBarModel model(window.get(), kItems, nullptr);
  // Destroying the window takes the bar with it. Afterwards menu_bar() returns null and no item is
  // known.
  window.reset();
  EXPECT_EQ(model.menu_bar(), nullptr);
  EXPECT_FALSE(model.HasItem(kOpen));
}

}  // namespace
}  // namespace tsx
