// The edit box on real widgets: the reading area's look, selections in GBK
// bytes, the content-changed event, input modes, the edit messages, the
// up-down control and the properties that rebuild the box.

#include "controls/EditBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "controls/SpinButton.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "runtime/core/LogFont.h"
#include "tests/support/UnitWindowTest.h"

namespace tsx {
namespace {

// Ids of the loaded window and of its six units; the same unit ids key the event journal counts
// and the property reads and writes below.
constexpr WindowId kWindow = 0x52000031;
constexpr UnitId kWindowRecord = 0x06000031;
constexpr UnitId kReading = 0x16000001;
constexpr UnitId kField = 0x16000002;
constexpr UnitId kOther = 0x16000003;
constexpr UnitId kSpin = 0x16000004;
constexpr UnitId kMulti = 0x16000005;
constexpr UnitId kDefaultButton = 0x16000006;

using namespace edit_box_properties;

using testing::Bind;
using testing::event_journal;
using testing::TestUnit;

// The field's content as its focus-lost handler read it.
Text content_at_focus_lost;

// Reads the field's content inside its focus-lost handler, so a test can see whether settling
// happened before the handler ran; every event, including this one, is still passed to RecordEvent
// so counts stay complete.
HandlerResult RecordFieldEvent(const EventArgs& e) {
  if (e.event == events::kFocusLost && e.unit == kField) {
    content_at_focus_lost = ToText(ReadProperty(kWindow, kField, kContent));
  }
  return testing::RecordEvent(e);
}

// The reading area is multi-line, keeps its selection shown without focus, and uses input mode 1,
// which later tests show blocks typing. The spin box starts at "7" with its minimum above its
// maximum, and the button is the one a single-line Enter is expected to press.
WindowTemplate MakeWindow() {
  // A 14-pixel normal-weight record in its byte form, the form the font property is written in.
  const Bytes song14 = MakeLogFont("宋体", 14, kNormalWeight).ToBytes();
  std::vector<UnitTemplate> units = {
      TestUnit(kReading, unit_types::kEditBox, "编辑框1", {16, 64, 464, 272},
               {{kBorder, 5},
                {kFont, song14},
                {kHideSel, false},
                {kAllowMultiLines, true},
                {kInputMode, 1}},
               Bind({events::kOwnFirst})),
      TestUnit(kField, unit_types::kEditBox, "编辑框2", {16, 10, 200, 24}, {},
               Bind({events::kOwnFirst, events::kFocusLost}, &RecordFieldEvent)),
      TestUnit(kOther, unit_types::kEditBox, "编辑框3", {240, 10, 100, 24}),
      TestUnit(kSpin, unit_types::kEditBox, "编辑框4", {360, 10, 60, 24},
               {{kContent, Text("7")}, {kSpinButton, 1}, {kSpinMin, 10}, {kSpinMax, 5}},
               Bind({events::kOwnFirst})),
      TestUnit(kMulti, unit_types::kEditBox, "编辑框5", {490, 64, 100, 100},
               {{kAllowMultiLines, true}}, Bind({events::kOwnFirst})),
      TestUnit(kDefaultButton, unit_types::kButton, "按钮1", {490, 200, 80, 24},
               {{9, 1}, {10, Text("确定")}}, Bind({events::kOwnFirst})),
  };
  WindowTemplate window = testing::TestWindow(kWindow, 600, 420, std::move(units));
  // The template's window record gets its own id, while the tests keep addressing the loaded
  // window through kWindow.
  window.window.id = kWindowRecord;
  return window;
}

class EditBoxTest : public testing::UnitWindowTest {
 protected:
  // content_at_focus_lost is a global, so it is cleared for each test; pending events from
  // creating the window are processed before the journal is cleared, so every count starts at
  // zero.
  void SetUp() override {
    UnitWindowTest::SetUp();
    content_at_focus_lost.clear();
    ASSERT_TRUE(LoadTestWindow(MakeWindow()));
    QApplication::processEvents();
    event_journal.Clear();
  }

  static EditBox& Box(UnitId id) { return UnitAs<EditBox>(kWindow, id); }
  static QWidget* WidgetOf(UnitId id) { return Box(id).widget(); }
  static Value Read(UnitId id, int index) { return ReadProperty(kWindow, id, index); }
  static void Write(UnitId id, int index, const Value& value) {
    WriteProperty(kWindow, id, index, value);
  }
  static Text ContentOf(UnitId id) { return ToText(Read(id, kContent)); }
  static int Count(UnitId unit, int event) { return event_journal.Count(unit, event); }
  static MessageParam Send(UnitId id, std::uint32_t message, MessageParam wparam = 0,
                           MessageParam lparam = 0) {
    // Dispatches a window message to the box's handle through the application and returns its
    // result, the way the program's own message calls would.
    return Application::Instance().SendWindowMessage(Box(id).handle(), message, wparam, lparam);
  }
  // Types each character as a key with that text (QTest only types ASCII).
  static void Type(UnitId id, const char16_t* text) {
    // Iterates UTF-16 units, so each BMP character becomes one key event carrying its text.
    for (const QChar c : QString::fromUtf16(text)) {
      QTest::sendKeyEvent(QTest::Click, WidgetOf(id), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
  static void SetClipboard(const char16_t* text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf16(text));
  }
};

// --- look ---------------------------------------------------------------

bool IsNear(QColor a, QColor b) {
  // Each colour channel must differ by less than 8; alpha is ignored.
  return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
         std::abs(a.blue() - b.blue()) < 8;
}

int CountPixels(const QImage& image, const std::function<bool(QColor)>& match) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += match(image.pixelColor(x, y)) ? 1 : 0;
  }
  return n;
}

// Appends the sentence until the page holds at least `characters * 2` bytes, two GBK bytes per
// Chinese character.
Text ChinesePage(int characters) {
  static constexpr TextView kSentence = "春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。";
  Text page;
  while (static_cast<int>(page.size()) < characters * 2) {
    page += kSentence;
    if (page.size() % 240 == 0) page += "\r\n";
  }
  return page;
}

TEST_F(EditBoxTest, ReadOnlyReadingAreaShowsItsOwnColoursAndAWrappedPage) {
  // Colour values are 0x00BBGGRR, so 0x000000 is black text and 0xFFFFFF a white background.
  Write(kReading, kTextColor, 0x000000);
  Write(kReading, kBackColor, 0xFFFFFF);
  Write(kReading, kContent, ChinesePage(600));
  QWidget* area = WidgetOf(kReading);
  ASSERT_TRUE(static_cast<QPlainTextEdit*>(area)->isReadOnly());
  const QImage shot = area->grab().toImage();
  shot.save(QStringLiteral("/tmp/editbox_reading_area.png"));
  Write(kField, kContent, Text("单行输入框"));
  SaveScreenshot(kWindow, "/tmp/editbox_window.png");

  EXPECT_TRUE(IsNear(shot.pixelColor(0, 0), Qt::black));  // single-line border
  EXPECT_TRUE(IsNear(shot.pixelColor(1, 1), Qt::white));  // white, not the grey of read-only
  EXPECT_TRUE(IsNear(shot.pixelColor(area->width() - 2, area->height() - 2), Qt::white));
  // Counting pixels with lightness below 80 stands for rendered glyphs; over 5000 of them means
  // the page was drawn, and no horizontal scroll bar means the lines wrap.
  const int dark = CountPixels(shot, [](QColor c) { return c.lightness() < 80; });
  EXPECT_GT(dark, 5000);  // a page of glyphs
  EXPECT_FALSE(static_cast<QPlainTextEdit*>(area)->horizontalScrollBar()->isVisible());

  // Other colours on a read-only box are kept as well.
  Write(kReading, kTextColor, 0x0000FF);  // red (0x00BBGGRR)
  // In 0x00BBGGRR order, 0xFFE0C0 is red C0, green E0, blue FF, which is the QColor expected at
  // the inner corner.
  Write(kReading, kBackColor, 0xFFE0C0);  // light blue
  const QImage tinted = area->grab().toImage();
  EXPECT_TRUE(IsNear(tinted.pixelColor(1, 1), QColor(0xC0, 0xE0, 0xFF)));
  // Red glyphs from 0x0000FF must make up a page's worth of pixels, not just the border.
  EXPECT_GT(CountPixels(tinted,
                        [](QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }),
            5000);
}

TEST_F(EditBoxTest, ReadingAreaKeepsItsSelectionVisibleWithoutTheFocus) {
  // The window must be active for setFocus to move the focus and for the Active highlight colour
  // to be the one painted.
  ASSERT_TRUE(ActivateWindow(kWindow));
  Write(kReading, kContent, ChinesePage(100));
  Write(kReading, kSelStart, 0);
  Write(kReading, kSelLength, 40);
  WidgetOf(kField)->setFocus();
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QImage shot = WidgetOf(kReading)->grab().toImage();
  shot.save(QStringLiteral("/tmp/editbox_reading_selection.png"));
  EXPECT_GT(CountPixels(shot, [&](QColor c) { return IsNear(c, highlight); }), 100);

  // A box that hides its selection shows none without the focus.
  Write(kField, kContent, Text("选择的文字"));
  // A length of -1 selects the whole content.
  Write(kField, kSelLength, -1);
  WidgetOf(kOther)->setFocus();
  const QImage field = WidgetOf(kField)->grab().toImage();
  EXPECT_EQ(CountPixels(field, [&](QColor c) { return IsNear(c, highlight); }), 0);
  // The selected text still reads back even though none of it is painted.
  EXPECT_EQ(ToText(Read(kField, kSelText)), "选择的文字");  // hidden, not lost
}

TEST_F(EditBoxTest, SingleLineBoxIsAtLeastOneLineAndTwoEdgesHigh) {
  const Bytes big = MakeLogFont("宋体", 30, kNormalWeight).ToBytes();
  Write(kField, kFont, big);
  const int line = QFontMetrics(ToQFont(big)).height();
  // The box must hold a 30-pixel font line plus 4 pixels of edges, and even writing a height of 10
  // may not shrink it below that.
  EXPECT_GE(WidgetOf(kField)->height(), line + 4);
  Write(kField, common_properties::kHeight, 10);
  EXPECT_GE(WidgetOf(kField)->height(), line + 4);
}

// --- selection in bytes -------------------------------------------------

TEST_F(EditBoxTest, SelStartMinusOneIsTheEndAndSelLengthMinusOneIsAll) {
  // "ab中文" is 1 + 1 + 2 + 2 = 6 GBK bytes but 4 characters, so the end is byte 6 for the program
  // and cursor position 4 for the QLineEdit.
  Write(kField, kContent, Text("ab中文"));
  Write(kField, kSelStart, -1);
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 6);
  EXPECT_EQ(ToInteger(Read(kField, kSelLength)), 0);
  EXPECT_EQ(static_cast<QLineEdit*>(WidgetOf(kField))->cursorPosition(), 4);

  Write(kField, kSelLength, -1);
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 0);
  EXPECT_EQ(ToInteger(Read(kField, kSelLength)), 6);
  EXPECT_EQ(ToText(Read(kField, kSelText)), "ab中文");

  Write(kField, kSelStart, -7);  // other negatives count as 0
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 0);
  EXPECT_EQ(ToInteger(Read(kField, kSelLength)), 0);
  // 99 is past the 6 bytes, so the start becomes 6.
  Write(kField, kSelStart, 99);  // past the end: the end
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 6);
}

TEST_F(EditBoxTest, ByteOffsetsCountGbkBytesOfMixedText) {
  // a (1 byte) 中 (2) À (4: not in GBK) 😀 (4: outside the BMP) b (1).
  const Text mixed = "a中À😀b";
  // 1 + 2 + 4 + 4 + 1 = 12 bytes.
  ASSERT_EQ(mixed.size(), 12u);
  for (UnitId id : {kField, kMulti}) {
    SCOPED_TRACE(id);
    Write(id, kContent, mixed);
    EXPECT_EQ(ContentOf(id), mixed);
    // Bytes 3..10 are À (3–6) and 😀 (7–10).
    Write(id, kSelStart, 3);
    Write(id, kSelLength, 8);
    EXPECT_EQ(ToText(Read(id, kSelText)), "À😀");
    // kSetSel takes a start and an end byte: 1..7 covers 中 (1–2) and À (3–6).
    Send(id, edit_messages::kSetSel, 1, 7);
    EXPECT_EQ(ToText(Read(id, kSelText)), "中À");
    Write(id, kSelStart, 2);  // inside 中: its start
    EXPECT_EQ(ToInteger(Read(id, kSelStart)), 1);
  }
  // What the user selects reads back in bytes.
  static_cast<QLineEdit*>(WidgetOf(kField))->setSelection(2, 3);  // À and the pair
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 3);
  EXPECT_EQ(ToInteger(Read(kField, kSelLength)), 8);
}

TEST_F(EditBoxTest, MultiLineBoxKeepsLineBreaksAsWrittenAndCountsThem) {
  // The bytes are a0 b1 \r2 \n3 中4–5 \n6 c7 \r8 d9 \r10 \n11. Each of \r\n, \n and \r ends a
  // block, so four breaks give five blocks.
  const Text text = "ab\r\n中\nc\rd\r\n";
  Write(kMulti, kContent, text);
  EXPECT_EQ(ContentOf(kMulti), text);
  EXPECT_EQ(static_cast<QPlainTextEdit*>(WidgetOf(kMulti))->document()->blockCount(), 5);
  Send(kMulti, edit_messages::kSetSel, 4, 6);
  EXPECT_EQ(ToText(Read(kMulti, kSelText)), "中");
  // Bytes 7..9 hold c, the lone \r and d.
  Send(kMulti, edit_messages::kSetSel, 7, 10);
  EXPECT_EQ(ToText(Read(kMulti, kSelText)), "c\rd");
  Write(kMulti, kSelText, Text("X"));
  // Only the selection is replaced; the other breaks keep their exact bytes.
  EXPECT_EQ(ContentOf(kMulti), "ab\r\n中\nX\r\n");
}

// --- content changed ----------------------------------------------------

TEST_F(EditBoxTest, ContentChangedOncePerWriteAndOncePerTypedChange) {
  Write(kField, kContent, Text("一"));
  EXPECT_EQ(Count(kField, events::kOwnFirst), 1);
  // A write raises content-changed even when the text is unchanged.
  Write(kField, kContent, Text("一"));  // the same text still counts as a write
  EXPECT_EQ(Count(kField, events::kOwnFirst), 2);
  Write(kReading, kContent, ChinesePage(300));
  EXPECT_EQ(Count(kReading, events::kOwnFirst), 1);

  event_journal.Clear();
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("abc"));
  // Each typed key is one change, so "abc" makes three events.
  EXPECT_EQ(Count(kField, events::kOwnFirst), 3);
  QTest::keyClick(WidgetOf(kField), Qt::Key_Backspace);
  EXPECT_EQ(Count(kField, events::kOwnFirst), 4);
  // The typed "abc" went before 一 and Backspace removed the c.
  EXPECT_EQ(ContentOf(kField), "ab一");  // a write leaves the caret at the start
}

// --- input modes --------------------------------------------------------

TEST_F(EditBoxTest, InputModesFilterTypedCharactersButNotPastedText) {
  struct Case {
    int mode;
    const char* typed;
    Text expected;
  };
  // What each input mode lets through when "a-1.5" is typed; modes 0 and 11 keep every character.
  const Case cases[] = {
      {0, "a-1.5", "a-1.5"}, {3, "a-1.5", "-15"},    {4, "a-1.5", "-1.5"}, {5, "a-1.5", "15"},
      {6, "a-1.5", "-15"},   {7, "a-1.5", "-15"},    {8, "a-1.5", "-15"},  {9, "a-1.5", "-1.5"},
      {10, "a-1.5", "-1.5"}, {11, "a-1.5", "a-1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Write(kField, kInputMode, c.mode);
    Write(kField, kContent, Text());
    QTest::keyClicks(WidgetOf(kField), QString::fromLatin1(c.typed));
    EXPECT_EQ(ContentOf(kField), c.expected);
  }
  Write(kField, kInputMode, 5);
  Write(kField, kContent, Text());
  SetClipboard(u"x1y\r\nsecond line");
  // Ctrl+V in mode 5 inserts the clipboard without the digit filter, and a single-line box keeps
  // only its first line.
  QTest::keyClick(WidgetOf(kField), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ContentOf(kField), "x1y");  // unfiltered, first line only
  // The paste message goes to the caret left after the first paste, so the same line is appended.
  Send(kField, edit_messages::kPaste);
  EXPECT_EQ(ContentOf(kField), "x1yx1y");
}

TEST_F(EditBoxTest, ReadOnlyAndPasswordModes) {
  Write(kField, kInputMode, 1);
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("abc"));
  // Mode 1 is read-only: typing leaves the content empty.
  EXPECT_EQ(ContentOf(kField), "");

  Write(kField, kInputMode, 2);
  // Only the first character of the password text, '#', becomes the masking character.
  Write(kField, kPasswordChar, Text("#?"));
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("abc"));
  auto* line = static_cast<QLineEdit*>(WidgetOf(kField));
  EXPECT_EQ(line->echoMode(), QLineEdit::Password);
  EXPECT_EQ(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), '#');
  EXPECT_EQ(ContentOf(kField), "abc");  // the program reads the real text

  Write(kField, kInputMode, 0);
  // Leaving mode 2 turns the masking off again.
  EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
}

TEST_F(EditBoxTest, TypedValueModesSettleTheTextWhenTheFocusGoes) {
  struct Case {
    int mode;
    Text text;
    Text expected;
  };
  // Settling, as the table shows: mode 5 clamps to 0..255, mode 6 to the 16-bit range, mode 7 to
  // the 32-bit range and mode 8 to the 64-bit range. Trailing non-digits are dropped, mode 9 keeps
  // six significant digits and mode 10 drops trailing zeros. Mode 11 rewrites dates in Chinese
  // form, and a zero result or an invalid date leaves the box empty.
  const Case cases[] = {
      {5, "300", "255"},
      {5, "-3", ""},  // clamped to 0, and zero is empty
      {5, "0", ""},
      {6, "-40000", "-32768"},
      {6, "12abc", "12"},
      {7, "99999999999", "2147483647"},
      {7, "000", ""},
      {8, "123456789012345678901", "9223372036854775807"},
      {8, "-42", "-42"},
      {9, "1.234567891", "1.23457"},
      {9, "0.0", ""},
      {10, "1.5000", "1.5"},
      {10, "-0", ""},
      {11, "2020-1-5", "2020年1月5日"},
      {11, "2020-1-5 8:30", "2020年1月5日8时30分"},
      {11, "2020-2-30", ""},  // not a date
      {11, "abc", ""},
      {11, "1899-12-30", ""},  // the zero date-time
      {3, "007", "007"},       // text modes keep their text
      {4, "1.50", "1.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(kField, kInputMode, c.mode);
    Write(kField, kContent, c.text);
    // Calls the settling step directly, so no focus change is needed.
    Box(kField).BeforeFocusLost();
    EXPECT_EQ(ContentOf(kField), c.expected);
  }
}

TEST_F(EditBoxTest, FocusLossSettlesBeforeTheFocusLostEventAndPutsTheCaretBack) {
  ASSERT_TRUE(ActivateWindow(kWindow));
  Write(kField, kInputMode, 5);
  WidgetOf(kField)->setFocus();
  // "4567" is typed in mode 5, beyond its 0..255 range.
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("4567"));
  Write(kField, kSelStart, 1);
  event_journal.Clear();
  WidgetOf(kOther)->setFocus();
  // The handler already saw the clamped "255", so settling runs before the focus-lost event is
  // raised.
  EXPECT_EQ(content_at_focus_lost, "255");
  // The journal was cleared after typing, so this one event is the settle's own write.
  EXPECT_EQ(Count(kField, events::kOwnFirst), 1);
  // After settling, the caret returns to byte 1, written before the focus moved, with nothing
  // selected.
  EXPECT_EQ(ToInteger(Read(kField, kSelStart)), 1);
  EXPECT_EQ(ToInteger(Read(kField, kSelLength)), 0);
}

TEST_F(EditBoxTest, MaxAllowLengthCountsBytesAndANegativeLimitIsNoLimit) {
  struct Case {
    int limit;
    const char16_t* typed;
    Text expected;
  };
  // The limit is in GBK bytes; 0 and negative limits allow anything.
  const Case cases[] = {
      {0, u"abcdef", "abcdef"}, {-5, u"abcdef", "abcdef"}, {2, u"123", "12"},
      {3, u"中文", "中"},  // the second character would need bytes 4 and 5
      {3, u"ab中", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    Write(kField, kMaxAllowLength, c.limit);
    Write(kField, kContent, Text());
    Type(kField, c.typed);
    EXPECT_EQ(ContentOf(kField), c.expected);
  }
  // Writing the content is not limited; a paste fills what is left.
  Write(kField, kMaxAllowLength, 4);
  Write(kField, kContent, Text("123456"));
  EXPECT_EQ(ContentOf(kField), "123456");
  Write(kField, kContent, Text("1"));
  // Moves the caret to the end so the paste appends after "1".
  Write(kField, kSelStart, -1);
  SetClipboard(u"中文字");
  Send(kField, edit_messages::kPaste);
  // With a limit of 4, "1" leaves 3 bytes: 中 (2 bytes) fits and 文 would need 2 more.
  EXPECT_EQ(ContentOf(kField), "1中");
}

TEST_F(EditBoxTest, CaseConversionAppliesToTypedAndWrittenText) {
  Write(kField, kCaseConversion, 2);  // rebuilds the box
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("ab"));
  Write(kField, kSelText, Text("cD中"));
  // Both the typed "ab" and the written selection come out upper-case; 中 is unchanged, and the
  // written text lands at the caret after the typed text.
  EXPECT_EQ(ContentOf(kField), "ABCD中");
}

// --- keys -----------------------------------------------------------------

TEST_F(EditBoxTest, EnterMakesANewLineInAMultiLineBoxAndPressesTheDefaultButtonInASingleLine) {
  ASSERT_TRUE(ActivateWindow(kWindow));
  WidgetOf(kMulti)->setFocus();
  QTest::keyClicks(WidgetOf(kMulti), QStringLiteral("a"));
  QTest::keyClick(WidgetOf(kMulti), Qt::Key_Return);
  QTest::keyClicks(WidgetOf(kMulti), QStringLiteral("b"));
  // A typed Return is stored as \r\n in the content.
  EXPECT_EQ(ContentOf(kMulti), "a\r\nb");
  EXPECT_EQ(Count(kDefaultButton, events::kOwnFirst), 0);

  WidgetOf(kField)->setFocus();
  QTest::keyClick(WidgetOf(kField), Qt::Key_Return);
  // In a single-line box Return presses the window's default button once.
  EXPECT_EQ(Count(kDefaultButton, events::kOwnFirst), 1);
}

// --- edit messages --------------------------------------------------------

TEST_F(EditBoxTest, EditMessagesRoundTrip) {
  namespace em = edit_messages;
  // The text pointer is passed in lparam; the message returns 1 and counts as one content change.
  EXPECT_EQ(Send(kField, messages::kSetText, 0, reinterpret_cast<MessageParam>("你好abc")), 1);
  EXPECT_EQ(Count(kField, events::kOwnFirst), 1);
  // 你好 is 4 bytes and abc 3, so the length is 7.
  EXPECT_EQ(Send(kField, messages::kGetTextLength), 7);
  char buffer[16] = {};
  // wparam is the buffer size; the result is the number of bytes copied, not counting the
  // terminator.
  EXPECT_EQ(Send(kField, messages::kGetText, sizeof buffer, reinterpret_cast<MessageParam>(buffer)),
            7);
  EXPECT_EQ(Text(buffer), "你好abc");

  Send(kField, em::kSetSel, 2, -1);  // to the end
  std::int32_t start = -1, end = -1;
  // The result packs start | end << 16, and the same two values are written through the pointers.
  EXPECT_EQ(Send(kField, em::kGetSel, reinterpret_cast<MessageParam>(&start),
                 reinterpret_cast<MessageParam>(&end)),
            2 | (7 << 16));
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 7);
  Send(kField, em::kSetSel, -1, 0);  // drops the selection
  // Dropping the selection leaves the caret at byte 7, so start and end are both 7.
  EXPECT_EQ(Send(kField, em::kGetSel), 7 | (7 << 16));

  // An undoable replacement, then one that cannot be undone.
  Send(kField, em::kSetSel, 0, 2);
  event_journal.Clear();
  // wparam 1 makes the replacement undoable, so one undo brings back 你.
  Send(kField, em::kReplaceSel, 1, reinterpret_cast<MessageParam>("您"));
  EXPECT_EQ(ContentOf(kField), "您好abc");
  EXPECT_EQ(Count(kField, events::kOwnFirst), 1);
  EXPECT_EQ(Send(kField, em::kCanUndo), 1);
  EXPECT_EQ(Send(kField, em::kUndo), 1);
  EXPECT_EQ(ContentOf(kField), "你好abc");
  Send(kField, em::kSetSel, 0, 0);
  // wparam 0 replaces without undo, so both kCanUndo and kUndo return 0 afterwards.
  Send(kField, em::kReplaceSel, 0, reinterpret_cast<MessageParam>("X"));
  EXPECT_EQ(ContentOf(kField), "X你好abc");
  EXPECT_EQ(Send(kField, em::kCanUndo), 0);
  EXPECT_EQ(Send(kField, em::kUndo), 0);

  // Clipboard messages.
  Send(kField, em::kSetSel, 1, 3);
  Send(kField, em::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(u8"你"));
  Send(kField, em::kCut);
  EXPECT_EQ(ContentOf(kField), "X好abc");
  // After the cut the content is 6 bytes, so 7 puts the caret at the end and the paste appends 你.
  Send(kField, em::kSetSel, 7, 7);
  Send(kField, em::kPaste);
  Send(kField, em::kSetSel, 0, 1);
  Send(kField, em::kClear);
  EXPECT_EQ(ContentOf(kField), "好abc你");

  // The modified flag follows the user's changes; a content write clears it.
  EXPECT_EQ(Send(kField, em::kGetModify), 1);
  Send(kField, em::kSetModify, 0);
  EXPECT_EQ(Send(kField, em::kGetModify), 0);
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("z"));
  EXPECT_EQ(Send(kField, em::kGetModify), 1);
  Write(kField, kContent, Text("new"));
  EXPECT_EQ(Send(kField, em::kGetModify), 0);

  // Read-only and the length limit by message.
  EXPECT_EQ(Send(kField, em::kSetReadOnly, 1), 1);
  // While read-only, neither typing nor cutting changes "new".
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("q"));
  Send(kField, em::kCut);
  EXPECT_EQ(ContentOf(kField), "new");
  Send(kField, em::kSetReadOnly, 0);
  Send(kField, em::kLimitText, 4);
  Write(kField, kSelStart, -1);
  // With a 4-byte limit, only "1" of "123" fits after "new".
  QTest::keyClicks(WidgetOf(kField), QStringLiteral("123"));
  EXPECT_EQ(ContentOf(kField), "new1");
  EXPECT_EQ(Send(kField, em::kScrollCaret), 1);
  EXPECT_EQ(Send(kField, 0x1234, 1, 2), 0);  // not an edit message
}

// --- up-down control -------------------------------------------------------

TEST_F(EditBoxTest, SpinButtonStepsTheNumberWithinItsOrderedRange) {
  // The spin button exists because the template sets kSpinButton to 1.
  SpinButton* spin = Box(kSpin).spin_button();
  ASSERT_NE(spin, nullptr);
  spin->Press(1);
  // One press adds 1 to "7" and raises one content-changed event.
  EXPECT_EQ(ContentOf(kSpin), "8");
  EXPECT_EQ(Count(kSpin, events::kOwnFirst), 1);
  // Five more presses would reach 13 but stop at 10.
  for (int i = 0; i < 5; ++i) spin->Press(1);
  EXPECT_EQ(ContentOf(kSpin), "10");  // SpinMin 10 and SpinMax 5 make the range 5..10
  Write(kSpin, kContent, Text("abc"));
  spin->Press(-1);
  // Content that is not a number steps to 5, the lower end of the range.
  EXPECT_EQ(ContentOf(kSpin), "5");
}

TEST_F(EditBoxTest, SpinButtonFollowsTheBox) {
  SpinButton* spin = Box(kSpin).spin_button();
  ASSERT_NE(spin, nullptr);
  QWidget* box = WidgetOf(kSpin);
  const auto beside = [&] {
    // The spin button sits just past the box's right edge, at the box's top, kWidth wide and as
    // tall as the box.
    return spin->geometry() ==
           QRect(box->geometry().right() + 1, box->y(), SpinButton::kWidth, box->height());
  };
  EXPECT_TRUE(beside());
  EXPECT_TRUE(spin->isVisible());
  Write(kSpin, common_properties::kLeft, 300);
  Write(kSpin, common_properties::kHeight, 40);
  EXPECT_TRUE(beside());
  Write(kSpin, common_properties::kVisible, false);
  EXPECT_FALSE(spin->isVisible());
  Write(kSpin, common_properties::kVisible, true);
  EXPECT_TRUE(spin->isVisible());
  Write(kSpin, common_properties::kDisable, true);
  EXPECT_FALSE(spin->isEnabled());
  Write(kSpin, common_properties::kDisable, false);
  EXPECT_TRUE(spin->isEnabled());
  // Directly behind the box.
  const QObjectList& siblings = box->parentWidget()->children();
  // Being adjacent in the parent's child list means the spin button comes immediately before the
  // box.
  EXPECT_EQ(siblings.indexOf(spin) + 1, siblings.indexOf(box));
}

// --- re-create --------------------------------------------------------------

TEST_F(EditBoxTest, RecreatePropertiesRebuildTheBoxWithItsContent) {
  Write(kField, kContent, Text("第一行"));
  Write(kField, kSelStart, 2);
  Write(kField, kSelLength, 2);
  QWidget* before = WidgetOf(kField);
  const QRect geometry = before->geometry();
  // Writing kAllowMultiLines replaces the QLineEdit with a QPlainTextEdit at the same place.
  Write(kField, kAllowMultiLines, true);
  QWidget* after = WidgetOf(kField);
  EXPECT_NE(qobject_cast<QPlainTextEdit*>(after), nullptr);
  EXPECT_EQ(after->geometry(), geometry);
  EXPECT_EQ(ContentOf(kField), "第一行");
  // The byte selection 2..3 of "第一行" is 一, carried over to the new widget.
  EXPECT_EQ(ToText(Read(kField, kSelText)), "一");
  EXPECT_TRUE(ToInteger(Read(kField, kAllowMultiLines)) != 0);

  // The rebuilt single-line box then takes alignment 2 as right alignment.
  Write(kField, kAlignment, 2);
  EXPECT_EQ(ContentOf(kField), "第一行");
  Write(kField, kAllowMultiLines, false);
  auto* line = qobject_cast<QLineEdit*>(WidgetOf(kField));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->alignment() & Qt::AlignRight);

  // Turning the spin button off removes it without touching the content.
  Write(kSpin, kSpinButton, 0);
  EXPECT_EQ(Box(kSpin).spin_button(), nullptr);
  EXPECT_EQ(ContentOf(kSpin), "7");
}

}  // namespace
}  // namespace tsx
