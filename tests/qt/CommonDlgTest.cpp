// The common dialog unit and CommonDlgOpen: file dialogs with their filters,
// the font dialog's round trip, help files through the desktop, and the real
// Qt dialogs driven through their shown hook.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <filesystem>

#include "controls/CommonDlg.h"
#include "controls/QtCommonDialogs.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "runtime/core/DialogOperations.h"
#include "tests/support/FakeCommonDialogs.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/RuntimeErrorCatcher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000032;
constexpr UnitId kDialog = 0x16000002;
constexpr UnitId kLabel = 0x16000003;

using namespace common_dlg_properties;

WindowTemplate MakeWindow() {
  std::vector<UnitTemplate> units = {
      testing::TestUnit(
          kDialog, unit_types::kCommonDlg, "通用对话框1", {0, 0, 32, 32},
          {{kFilter, Text("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*")}, {kFileName, Text("旧.txt")}},
          {}, /*flags=*/0),
      testing::TestUnit(kLabel, unit_types::kLabel, "标签1", {40, 0, 80, 20}, {}, {},
                        unit_flags::kVisible),
  };
  return testing::TestWindow(kWindow, 200, 100, std::move(units));
}

Value DialogRef() {
  return UnitRef{unit_types::kCommonDlg, kWindow, kDialog};
}

class CommonDlgTest : public testing::UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
  }
  void TearDown() override {
    ToolkitCommonDialogs().SetDialogShownHook(nullptr);
    UnitWindowTest::TearDown();
  }
  // Shorthands that write and read the dialog unit's properties by index, so each test can set up
  // inputs and check what CommonDlgOpen wrote back.
  static void Set(int index, const Value& value) { WriteProperty(kWindow, kDialog, index, value); }
  static Text TextOf(int index) { return ReadText(kWindow, kDialog, index); }
  static std::int32_t IntOf(int index) { return ReadInteger(kWindow, kDialog, index); }
};

// ParseFileFilter reads alternating description|pattern pieces into pairs. One or two trailing
// separators add nothing. A description with no pattern gives no pair. At the first empty pattern
// the whole list stops, so "a||b|*.b" gives an empty list even though a complete pair follows.
TEST_F(CommonDlgTest, FilterTextsBecomePairs) {
  using Filters = std::vector<FileFilter>;
  const Filters text_only = {{"文本文件(*.txt)", "*.txt"}};
  struct Case {
    const char* filter;
    Filters expected;
  };
  const Case cases[] = {
      {"文本文件(*.txt)|*.txt", text_only},
      {"文本文件(*.txt)|*.txt||", text_only},
      {"文本文件(*.txt)|*.txt|", text_only},
      {"文本|*.txt;*.text|全部|*.*", {{"文本", "*.txt;*.text"}, {"全部", "*.*"}}},
      // 0x7C is the second byte of "亅": not a separator there.
      {"亅文件|*.j", {{"亅文件", "*.j"}}},
      {"", {}},
      {"只有说明", {}},
      {"a||b|*.b", {}},  // the list ends at the empty pattern
  };
  // The filter text is streamed into the failure message, so a failing case names its input.
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter), c.expected) << c.filter;
}

// QtNameFilters turns each pair into "description (patterns)". Semicolon-separated patterns become
// space-separated, and "*.*" becomes "*", so the all-files entry also matches names without a dot.
TEST_F(CommonDlgTest, QtNameFiltersAndDialogSetUp) {
  const std::vector<FileFilter> filters = {{"文本文件(*.txt)", "*.txt; *.text"},
                                           {"所有文件(*.*)", "*.*"}};
  const QStringList expected = {QString::fromUtf8(u8"文本文件(*.txt) (*.txt *.text)"),
                                QString::fromUtf8(u8"所有文件(*.*) (*)")};
  EXPECT_EQ(QtNameFilters(filters), expected);

  testing::TempFolder folder;
  FileDialogRequest request;
  request.title = "选择小说";
  request.filters = filters;
  // filter_index is zero-based: 1 selects the second entry, which the selected-filter check below
  // confirms.
  request.filter_index = 1;
  request.default_ext = "txt";
  // The request holds the directory in GBK, as the unit's properties do; ConfigureFileDialog must
  // turn it back into the native path for the directory comparison to match.
  request.initial_dir = Utf8ToGbk(folder.path().string());
  request.file_must_exist = true;
  QFileDialog open;
  ConfigureFileDialog(open, request, /*save=*/false);
  EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
  // Because file_must_exist is set, the open dialog only accepts an existing file.
  EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(open.nameFilters(), expected);
  // The list shows the descriptions alone.
  EXPECT_EQ(open.selectedNameFilter(), QString::fromUtf8(u8"所有文件(*.*)"));
  EXPECT_EQ(open.defaultSuffix(), u"txt");
  EXPECT_EQ(open.windowTitle(), QString::fromUtf8(u8"选择小说"));
  EXPECT_EQ(open.directory().absolutePath(), QString::fromStdString(folder.path().string()));

  request.filter_index = 7;  // out of range: the first
  // The same request is reused for save, and its filter index is now 7. Save mode gives AnyFile,
  // and overwrite_prompt decides DontConfirmOverwrite.
  request.overwrite_prompt = true;
  QFileDialog save;
  ConfigureFileDialog(save, request, /*save=*/true);
  EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
  EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(save.selectedNameFilter(), QString::fromUtf8(u8"文本文件(*.txt)"));
  request.overwrite_prompt = false;
  // Configuring the same dialog a second time with the prompt off must turn the option on, so
  // ConfigureFileDialog sets it both ways rather than only adding it.
  ConfigureFileDialog(save, request, /*save=*/true);
  EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(CommonDlgTest, OpenAndSaveTakeThePropertiesAndKeepTheChoice) {
  // The fake records every request and answers with file_answer or font_answer instead of showing
  // a window; std::nullopt acts as a cancel.
  testing::FakeCommonDialogs dialogs;
  Set(kTitle, Text("打开小说"));
  Set(kFilterIndex, 1);
  Set(kInitDir, Text("/书库"));
  // The default extension is given with a leading dot; the request must carry it without one.
  Set(kDefaultExt, Text(".txt"));
  Set(kFileMustExist, true);
  Set(kNoChangeDir, true);

  dialogs.file_answer = Text("/书库/第一卷.txt");
  // kDlgType keeps the template's value, and this call produces one open request.
  EXPECT_TRUE(CommonDlgOpen(DialogRef()));
  ASSERT_EQ(dialogs.open_requests.size(), 1u);
  const FileDialogRequest& asked = dialogs.open_requests[0];
  EXPECT_EQ(asked.title, "打开小说");
  // The file name comes from the template's preset property, because nothing here sets it.
  EXPECT_EQ(asked.file_name, "旧.txt");
  EXPECT_EQ(asked.filters.size(), 2u);
  EXPECT_EQ(asked.filter_index, 1);
  EXPECT_EQ(asked.initial_dir, "/书库");
  EXPECT_EQ(asked.default_ext, "txt");  // without its dot
  EXPECT_TRUE(asked.file_must_exist);
  EXPECT_TRUE(asked.no_change_dir);
  EXPECT_FALSE(asked.overwrite_prompt);
  EXPECT_EQ(TextOf(kFileName), "/书库/第一卷.txt");

  // The last choice is the next initial name; a cancel changes nothing.
  Set(kDlgType, 1);
  dialogs.file_answer = std::nullopt;
  EXPECT_FALSE(CommonDlgOpen(kWindow, kDialog));
  ASSERT_EQ(dialogs.save_requests.size(), 1u);
  EXPECT_EQ(dialogs.save_requests[0].file_name, "/书库/第一卷.txt");
  EXPECT_EQ(TextOf(kFileName), "/书库/第一卷.txt");
}

// The hook only queues its work, so it runs from the event loop once the dialog is running rather
// than inside the hook call itself.
TEST_F(CommonDlgTest, TheRealSaveDialogAddsTheExtensionAndGivesAGbkPath) {
  testing::TempFolder base;
  // A folder with a non-ASCII name checks that the path survives the GBK round trip in both
  // directions.
  const std::filesystem::path folder = base.path() / u8"我的书";
  std::filesystem::create_directory(folder);
  Set(kDlgType, 1);
  Set(kInitDir, Text(Utf8ToGbk(folder.string())));
  Set(kFileName, Text());
  Set(kDefaultExt, Text("txt"));
  Set(kFilter, Text("文本文件(*.txt)|*.txt"));
  ToolkitCommonDialogs().SetDialogShownHook([](QDialog* dialog) {
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
          // The typed name has no extension; the dialog adds the default suffix "txt" to it.
          static_cast<QFileDialog*>(dialog)->selectFile(QString::fromUtf8(u8"笔记"));
          dialog->accept();
        },
        Qt::QueuedConnection);
  });
  EXPECT_TRUE(CommonDlgOpen(DialogRef()));
  // The stored result is the full path in the chosen folder, converted to GBK.
  EXPECT_EQ(TextOf(kFileName), Utf8ToGbk((folder / u8"笔记.txt").string()));

  ToolkitCommonDialogs().SetDialogShownHook([](QDialog* dialog) {
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
  });
  // After a reject the call returns false, and kFileName keeps the earlier choice.
  EXPECT_FALSE(CommonDlgOpen(DialogRef()));
  EXPECT_EQ(TextOf(kFileName), Utf8ToGbk((folder / u8"笔记.txt").string()));
}

TEST_F(CommonDlgTest, FontDialogRoundTripsEveryProperty) {
  testing::FakeCommonDialogs dialogs;
  // Heights are derived from points with the screen's vertical dpi, the same conversion used in
  // both directions, so sizes in points round-trip.
  const int dpi = ScreenDpiY();
  Set(kDlgType, 2);
  Set(kFontSize, 12);
  Set(kFontBold, true);
  Set(kFontItalic, true);
  Set(kFontStrikeOut, true);
  Set(kFontName, Text("黑体"));
  Set(kFontColor, 0x0000FF);

  FontChoice answer;
  answer.font.height = PointsToHeight(20, dpi);
  // Weight 400 reads back as not bold; a bold property is sent as 700.
  answer.font.weight = 400;
  answer.font.underline = 1;
  answer.font.face = "宋体";
  answer.color = 0x00FF00;
  dialogs.font_answer = answer;
  EXPECT_TRUE(CommonDlgOpen(DialogRef()));
  ASSERT_EQ(dialogs.font_requests.size(), 1u);
  const FontChoice& asked = dialogs.font_requests[0];
  EXPECT_EQ(asked.font.height, PointsToHeight(12, dpi));
  EXPECT_LT(asked.font.height, 0);
  EXPECT_EQ(asked.font.weight, 700);
  EXPECT_EQ(asked.font.italic, 1);
  EXPECT_EQ(asked.font.underline, 0);
  EXPECT_EQ(asked.font.strike_out, 1);
  EXPECT_EQ(asked.font.face, "黑体");
  EXPECT_EQ(asked.color, 0x0000FFu);

  // The accepted answer replaces every font property. Flags the answer left at their defaults,
  // italic and strike-out, come back as 0.
  EXPECT_EQ(IntOf(kFontSize), 20);
  EXPECT_EQ(IntOf(kFontBold), 0);
  EXPECT_EQ(IntOf(kFontItalic), 0);
  EXPECT_EQ(IntOf(kFontUnderline), 1);
  EXPECT_EQ(IntOf(kFontStrikeOut), 0);
  EXPECT_EQ(TextOf(kFontName), "宋体");
  EXPECT_EQ(IntOf(kFontColor), 0x00FF00);

  // Size 0 leaves the size to the dialog; a cancel changes nothing.
  Set(kFontSize, 0);
  dialogs.font_answer = std::nullopt;
  EXPECT_FALSE(CommonDlgOpen(DialogRef()));
  // The cancelled call still made a second request, and a size of 0 became height 0 in it.
  EXPECT_EQ(dialogs.font_requests[1].font.height, 0);
  EXPECT_EQ(TextOf(kFontName), "宋体");
  EXPECT_EQ(IntOf(kFontUnderline), 1);
}

TEST_F(CommonDlgTest, TheRealFontDialogGivesBackWhatItWasGiven) {
  Set(kDlgType, 2);
  // Qt's dialog offers only the styles a face has: no italic for the CJK
  // faces here, so italic is not part of this round trip.
  Set(kFontSize, 14);
  Set(kFontBold, true);
  Set(kFontUnderline, true);
  Set(kFontStrikeOut, true);
  Set(kFontName, Text("黑体"));
  // Colour is checked as well and comes back as it was set.
  Set(kFontColor, 0x123456);
  ToolkitCommonDialogs().SetDialogShownHook([](QDialog* dialog) {
    QMetaObject::invokeMethod(
        dialog, [dialog] { dialog->accept(); }, Qt::QueuedConnection);
  });
  EXPECT_TRUE(CommonDlgOpen(DialogRef()));
  EXPECT_EQ(IntOf(kFontSize), 14);
  EXPECT_EQ(IntOf(kFontItalic), 0);
  EXPECT_EQ(IntOf(kFontUnderline), 1);
  EXPECT_EQ(IntOf(kFontStrikeOut), 1);
  EXPECT_EQ(IntOf(kFontBold), 1);
  EXPECT_EQ(TextOf(kFontName), "黑体");  // the face keeps its Windows name
  EXPECT_EQ(IntOf(kFontColor), 0x123456);

  // A choice made in the dialog comes back.
  ToolkitCommonDialogs().SetDialogShownHook([](QDialog* dialog) {
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
          auto* fonts = static_cast<QFontDialog*>(dialog);
          // Starting from the dialog's current font keeps strike-out, which was set from the
          // properties; only size, style and underline change, as the checks after the call show.
          QFont font = fonts->currentFont();
          font.setPointSize(20);
          font.setStyleName(QStringLiteral("Regular"));  // as picked in the style list
          font.setUnderline(false);
          fonts->setCurrentFont(font);
          dialog->accept();
        },
        Qt::QueuedConnection);
  });
  EXPECT_TRUE(CommonDlgOpen(DialogRef()));
  EXPECT_EQ(IntOf(kFontSize), 20);
  EXPECT_EQ(IntOf(kFontBold), 0);
  EXPECT_EQ(IntOf(kFontUnderline), 0);
  EXPECT_EQ(IntOf(kFontStrikeOut), 1);
}

// With type 3, commands 0 to 3 open the help file through the desktop and return true; 4 and 5
// open nothing and return false.
TEST_F(CommonDlgTest, HelpOpensTheFileWithTheDesktop) {
  testing::RecordingDesktop desktop;
  testing::TempFolder folder;
  const std::filesystem::path help = folder.path() / u8"帮助.chm";
  // The file must exist: a missing file is never handed to the desktop, as the final checks show.
  testing::WriteNativeFile(help, "help");
  Set(kDlgType, 3);
  Set(kHelpFile, Text(Utf8ToGbk(help.string())));
  Set(kHelpContext, 12);

  struct Case {
    int command;
    bool called;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}};
  for (const Case& c : cases) {
    // The recording is cleared for each case, so each check sees only its own call.
    desktop.opened.clear();
    Set(kHelpCommand, c.command);
    EXPECT_EQ(CommonDlgOpen(DialogRef()), c.called) << c.command;
    if (c.called) {
      ASSERT_EQ(desktop.opened.size(), 1u) << c.command;
      // The desktop receives the native path, although the property holds it in GBK.
      EXPECT_EQ(desktop.opened[0], help.string());
    } else {
      EXPECT_TRUE(desktop.opened.empty()) << c.command;
    }
  }

  // A help file that is not there, or the program's own that does not exist.
  desktop.opened.clear();
  Set(kHelpCommand, 0);
  Set(kHelpFile, Text(Utf8ToGbk((folder.path() / "none.hlp").string())));
  EXPECT_FALSE(CommonDlgOpen(DialogRef()));
  Set(kHelpFile, Text());
  // An empty name opens nothing and returns false.
  EXPECT_FALSE(CommonDlgOpen(DialogRef()));
  EXPECT_TRUE(desktop.opened.empty());
}

// An unknown unit id, a value that is not a unit reference, or an unknown window raises
// kMissingUnit. A unit of another type returns false and makes no request.
TEST_F(CommonDlgTest, MissingUnitsAndOtherTypes) {
  testing::FakeCommonDialogs dialogs;
  EXPECT_RUNTIME_ERROR(CommonDlgOpen(kWindow, 0x16000099), errors::kMissingUnit);
  EXPECT_RUNTIME_ERROR(CommonDlgOpen(Value(5)), errors::kMissingUnit);
  EXPECT_RUNTIME_ERROR(CommonDlgOpen(0x52000099, kDialog), errors::kMissingUnit);
  EXPECT_FALSE(CommonDlgOpen(kWindow, kLabel));
  EXPECT_TRUE(dialogs.open_requests.empty());
}

}  // namespace
}  // namespace tsx
