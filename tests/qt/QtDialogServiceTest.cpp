/*
 * Drives the service's real message and input dialogs and checks what they return and how they
 * look: answer codes, titles, icons, default and escape buttons, owners, queued answers that skip
 * the dialog, per-mode input filtering, and the input template's layout in dialog units. Each
 * ShowMessageBox or ShowInputBox call blocks in the dialog's modal loop. WhenShown must be set
 * before the call, so that a shown-hook can act on the dialog from inside that loop and close it.
 * Test strings are GBK and are turned into QString before they are compared with widget text.
 */
#include "runtime/QtDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <functional>

#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "runtime/InputDialog.h"

namespace tsx {
namespace {

// Turns GBK test text into a QString for comparison with what the widgets hold.
QString Q(TextView gbk) {
  return QString::fromStdU16String(GbkToUtf16(gbk));
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Press and release both go through sendEvent, so the target has handled the key before this
  // returns.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QCoreApplication::sendEvent(target, &release);
}

// Types `text` key by key, as a keyboard would.
void Type(QWidget* target, const QString& text) {
  // For ASCII letters, digits, '-', '.' and space, the upper-case code point equals Qt's key code;
  // the event text keeps the character as typed.
  for (const QChar c : text) SendKey(target, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

void Paste(QWidget* target, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  // Ctrl+V carrying control character 0x16 as its text; the pasted text arrives through the
  // clipboard, not as typed characters.
  SendKey(target, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
}

// Shows the real dialogs; `act` runs on each one from its modal loop, once it
// is on screen. A watchdog closes a dialog the action left open.
class QtDialogServiceTest : public ::testing::Test {
 protected:
  // Replaces any earlier hook and counts every dialog shown. The zero timer queues the action to
  // run inside the dialog's modal loop after it is shown. The 10-second timer fails the test and
  // ends a dialog that is still open. Both timers use the dialog as context, so Qt drops them if
  // the dialog is destroyed first.
  void WhenShown(std::function<void(QDialog*)> act) {
    service_.SetDialogShownHook([this, act](QDialog* dialog) {
      ++shown_;
      QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
      QTimer::singleShot(10000, dialog, [dialog] {
        ADD_FAILURE() << "the dialog was left open";
        dialog->done(0);
      });
    });
  }

  QtDialogService service_;
  int shown_ = 0;
};

// Entries and buttons are found by object name; findChild gives null if the dialog has no such
// child.
QLineEdit* PlainEntry(QDialog* d) {
  return d->findChild<QLineEdit*>("entry1001");
}
QLineEdit* PasswordEntry(QDialog* d) {
  return d->findChild<QLineEdit*>("passwordEntry1002");
}

TEST_F(QtDialogServiceTest, MessageBoxAnswersThePressedButton) {
  const struct {
    std::uint32_t flags;
    QMessageBox::StandardButton press;
    int answer;
  } cases[] = {
      {0x2000 | 0, QMessageBox::Ok, 1},     {0x2000 | 1, QMessageBox::Cancel, 2},
      {0x2000 | 2, QMessageBox::Abort, 3},  {0x2000 | 2, QMessageBox::Retry, 4},
      {0x2000 | 2, QMessageBox::Ignore, 5}, {0x2000 | 4, QMessageBox::Yes, 6},
      {0x2000 | 4, QMessageBox::No, 7},     {0x2000 | 3, QMessageBox::No, 7},
      {0x2000 | 5, QMessageBox::Retry, 4},
  };
  for (const auto& c : cases) {
    QStringList texts;
    // The action captures c and texts by reference; both outlive the blocking call that runs it.
    WhenShown([&](QDialog* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      box->button(c.press)->click();
    });
    // The button texts go into the failure message so that a wrong button set shows up.
    EXPECT_EQ(service_.ShowMessageBox("确定要删除吗？", "听书匣", c.flags, 0), c.answer)
        << "flags " << c.flags << " buttons " << texts.join(u',').toStdString();
  }
  // Each call showed exactly one dialog.
  EXPECT_EQ(shown_, static_cast<int>(std::size(cases)));
}

TEST_F(QtDialogServiceTest, MessageBoxShowsTitleTextIconAndDefaultButton) {
  QString title, text;
  QMessageBox::Icon icon{};
  QAbstractButton* default_button = nullptr;
  QAbstractButton* no_button = nullptr;
  Qt::WindowModality modality{};
  bool on_top = true;
  WhenShown([&](QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    default_button = box->defaultButton();
    no_button = box->button(QMessageBox::No);
    modality = box->windowModality();
    on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    box->button(QMessageBox::Yes)->click();
  });
  // 3 gives Yes, No and Cancel, 48 the warning icon, and 256 the second button as default;
  // pressing Yes answers 6.
  EXPECT_EQ(service_.ShowMessageBox("第一行\r\n<b>第二行</b>", "信息：", 0x2000 | 3 | 48 | 256, 0),
            6);
  EXPECT_EQ(title, Q("信息："));
  // \r\n reaches the box as \n, and the <b> tags are passed on unchanged.
  EXPECT_EQ(text, Q("第一行\n<b>第二行</b>"));
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(default_button, no_button) << "256 makes the second button the default";
  EXPECT_EQ(modality, Qt::ApplicationModal);
  // A 0x2000 box is not kept on top. The 0x1000 box below is, and both are application modal.
  EXPECT_FALSE(on_top);

  WhenShown([&](QDialog* dialog) {
    on_top = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    modality = dialog->windowModality();
    qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(service_.ShowMessageBox("系统", "", 0x1000 | 64, 0), 1);
  EXPECT_TRUE(on_top) << "a system-modal box stays on top";
  EXPECT_EQ(modality, Qt::ApplicationModal);
}

TEST_F(QtDialogServiceTest, EscapeAnswersOnlyWhereTheSystemBoxWould) {
  // Escape and a close request first; a box still open then gets `fallback`.
  const struct {
    std::uint32_t flags;
    QMessageBox::StandardButton fallback;
    int answer;
  } cases[] = {
      {0, QMessageBox::Ok, 1},      // a lone OK is escaped as OK
      {1, QMessageBox::Ok, 2},      // escaped as Cancel
      {3, QMessageBox::Yes, 2},     // escaped as Cancel
      {4, QMessageBox::Yes, 6},     // Yes/No cannot be escaped (Qt would answer No)
      {2, QMessageBox::Ignore, 5},  // nor Abort/Retry/Ignore (Qt would answer Abort)
  };
  // Escape is sent first, then close(). The fallback button is clicked only if both left the box
  // visible, so for flags 4 and 2 the answer shows Escape and close did nothing.
  for (const auto& c : cases) {
    WhenShown([&c](QDialog* dialog) {
      SendKey(dialog, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
      dialog->close();
      if (dialog->isVisible()) qobject_cast<QMessageBox*>(dialog)->button(c.fallback)->click();
    });
    EXPECT_EQ(service_.ShowMessageBox("x", "t", 0x2000 | c.flags, 0), c.answer)
        << "flags " << c.flags;
  }
}

TEST_F(QtDialogServiceTest, OwnerComesFromTheResolver) {
  QWidget window;
  window.show();
  // Handles reach the dialog's parent only through this resolver, and only 77 maps to the window
  // here.
  service_.SetOwnerResolver([&](std::intptr_t handle) { return handle == 77 ? &window : nullptr; });
  // Starts from a non-null dummy so that a null result is known to come from the dialog.
  QWidget* parent = reinterpret_cast<QWidget*>(1);
  const auto record_parent = [&](QDialog* dialog) {
    parent = dialog->parentWidget();
    dialog->reject();
  };
  WhenShown(record_parent);
  service_.ShowMessageBox("x", "t", 0x2000, 77);
  EXPECT_EQ(parent, &window);
  WhenShown(record_parent);
  // Input boxes take their owner through the same resolver.
  service_.ShowInputBox("", "", "", 1, 77);
  EXPECT_EQ(parent, &window);
  WhenShown(record_parent);
  service_.ShowMessageBox("x", "t", 0x2000, 78);
  EXPECT_EQ(parent, nullptr) << "an unknown handle gives no owner";
}

TEST_F(QtDialogServiceTest, NextAnswersShowNothing) {
  // Rejects any dialog that does appear, so a shown dialog would give its own answer instead of
  // the queued one.
  WhenShown([](QDialog* dialog) { dialog->reject(); });
  service_.SetNextMessageBoxAnswer(7);
  EXPECT_EQ(service_.ShowMessageBox("x", "t", 4, 0), 7);
  service_.SetNextInputBoxAnswer("书签");
  EXPECT_EQ(service_.ShowInputBox("名称", "", "", 1, 0), Text("书签"));
  // A queued nullopt is itself an answer: nothing is shown and nothing is returned.
  service_.SetNextInputBoxAnswer(std::nullopt);
  EXPECT_EQ(service_.ShowInputBox("名称", "", "", 1, 0), std::nullopt);
  EXPECT_EQ(shown_, 0);
  // Each answer is used once.
  EXPECT_EQ(service_.ShowInputBox("名称", "", "", 1, 0), std::nullopt);
  // With no answer queued, the dialog is shown and the hook's reject gives nullopt.
  EXPECT_EQ(shown_, 1);
}

TEST_F(QtDialogServiceTest, IntegerModeFiltersTypedCharactersButNotPastedOnes) {
  WhenShown([](QDialog* dialog) {
    QLineEdit* entry = PlainEntry(dialog);
    // Integer mode keeps only '-' and digits from typing, so "-1a2 ." leaves "-12". The paste
    // appends "x.5" unfiltered, and the typed "3" is then removed by Backspace.
    Type(entry, "-1a2 .");
    Paste(entry, "x.5");
    Type(entry, "3");
    SendKey(entry, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    SendKey(entry, Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
  });
  EXPECT_EQ(service_.ShowInputBox("页码", "", "", 2, 0), Text("-12x.5"));

  WhenShown([](QDialog* dialog) {
    // Decimal mode also keeps '.', so the same keys leave "-12.5", while text mode below keeps
    // every character.
    Type(PlainEntry(dialog), "-1a2 .5");
    SendKey(PlainEntry(dialog), Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
  });
  EXPECT_EQ(service_.ShowInputBox("", "", "", 3, 0), Text("-12.5")) << "decimal mode";

  WhenShown([](QDialog* dialog) {
    Type(PlainEntry(dialog), "a1 .");
    SendKey(PlainEntry(dialog), Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
  });
  EXPECT_EQ(service_.ShowInputBox("", "", "", 1, 0), Text("a1 .")) << "text mode";
}

TEST_F(QtDialogServiceTest, InitialTextIsSelectedAndReplacedByTyping) {
  QString selected;
  WhenShown([&](QDialog* dialog) {
    // The initial text is wholly selected when shown, so the typed "9" replaces it.
    selected = PlainEntry(dialog)->selectedText();
    Type(PlainEntry(dialog), "9");
    // Clicking the confirm button accepts the entry just as Return does.
    dialog->findChild<QPushButton*>("confirmButton1")->click();
  });
  EXPECT_EQ(service_.ShowInputBox("页码", "", "128", 2, 0), Text("9"));
  EXPECT_EQ(selected, "128");

  WhenShown([](QDialog* dialog) {
    SendKey(PlainEntry(dialog), Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
  });
  EXPECT_EQ(service_.ShowInputBox("书名", "", "红楼梦", 1, 0), Text("红楼梦"))
      << "Chinese text survives the round trip";
}

TEST_F(QtDialogServiceTest, EscapeAndCancelGiveNothing) {
  WhenShown([](QDialog* dialog) {
    Type(PlainEntry(dialog), "abc");
    // Escape discards both the typed text and the initial "old"; the answer is nullopt, not the
    // entry's text.
    SendKey(PlainEntry(dialog), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  });
  EXPECT_EQ(service_.ShowInputBox("名称", "", "old", 1, 0), std::nullopt);

  // Cancel likewise returns nullopt even though the entry still holds "old".
  WhenShown([](QDialog* dialog) { dialog->findChild<QPushButton*>("cancelButton2")->click(); });
  EXPECT_EQ(service_.ShowInputBox("名称", "", "old", 1, 0), std::nullopt);
}

// The template rectangle in pixels, from the dialog's own font.
QRect Pixels(const QRect& units, const QFont& font) {
  const QFontMetrics metrics(font);
  // Width of the 52 letters over 26 is twice the average letter width; adding 1 and halving rounds
  // it. For example, 312 pixels gives 312 / 26 = 12, then (12 + 1) / 2 = 6.
  const int base_x =
      (metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 26 + 1) /
      2;
  const int base_y = metrics.height();
  // A horizontal unit is a quarter of base_x and a vertical unit an eighth of base_y. With base_x
  // 6, 252 units give 252·6/4 = 378 pixels.
  const auto x = [&](int u) { return static_cast<int>(std::lround(u * base_x / 4.0)); };
  const auto y = [&](int u) { return static_cast<int>(std::lround(u * base_y / 8.0)); };
  return QRect(x(units.x()), y(units.y()), x(units.width()), y(units.height()));
}

TEST_F(QtDialogServiceTest, TemplatesAreLaidOutInDialogUnits) {
  struct Layout {
    int template_id = 0;
    QString title;
    QFont font;
    QSize size;
    QRect entry, confirm, cancel, frame, prompt;
    QString prompt_text, confirm_text, cancel_text;
    bool confirm_is_default = false;
  };
  const auto measure = [](Layout& out) {
    // Returns a hook action that fills the given Layout and rejects the dialog. The Layout is
    // captured by reference and must outlive the call it is used for.
    return [&out](QDialog* dialog) {
      out.template_id = qobject_cast<InputDialog*>(dialog)->template_id();
      out.title = dialog->windowTitle();
      out.font = dialog->font();
      out.size = dialog->size();
      out.entry = PlainEntry(dialog)->geometry();
      auto* confirm = dialog->findChild<QPushButton*>("confirmButton1");
      auto* cancel = dialog->findChild<QPushButton*>("cancelButton2");
      out.confirm = confirm->geometry();
      out.cancel = cancel->geometry();
      out.confirm_text = confirm->text();
      out.cancel_text = cancel->text();
      out.confirm_is_default = confirm->isDefault();
      if (auto* frame = dialog->findChild<QFrame*>("promptFrame")) out.frame = frame->geometry();
      if (auto* prompt = dialog->findChild<QLabel*>("prompt1128")) {
        out.prompt = prompt->geometry();
        out.prompt_text = prompt->text();
      }
      dialog->reject();
    };
  };

  Layout with_prompt;
  WhenShown(measure(with_prompt));
  service_.ShowInputBox("请输入书签名称：\r\n第二行", "添加书签", "", 1, 0);
  // A non-empty prompt selects template 1037. The empty prompt below selects 1150, which brings a
  // default title.
  EXPECT_EQ(with_prompt.template_id, 1037);
  EXPECT_EQ(with_prompt.title, Q("添加书签"));
  EXPECT_EQ(with_prompt.font.family(), InstalledFamilyFor(Q("宋体")));
  EXPECT_EQ(with_prompt.font.pixelSize(), MulDiv(9, ScreenDpiY(), 72)) << "9 points";
  const QFont& font = with_prompt.font;
  // Each rectangle is compared in pixels converted from the template's dialog units with the font
  // the dialog really uses.
  EXPECT_EQ(with_prompt.size, Pixels(QRect(0, 0, 252, 92), font).size());
  EXPECT_EQ(with_prompt.frame, Pixels(QRect(7, 7, 238, 35), font));
  EXPECT_EQ(with_prompt.prompt, Pixels(QRect(12, 11, 229, 27), font));
  EXPECT_EQ(with_prompt.entry, Pixels(QRect(7, 45, 238, 12), font));
  EXPECT_EQ(with_prompt.confirm, Pixels(QRect(63, 66, 55, 19), font));
  EXPECT_EQ(with_prompt.cancel, Pixels(QRect(134, 66, 55, 19), font));
  EXPECT_EQ(with_prompt.prompt_text, Q("请输入书签名称：\n第二行"));
  EXPECT_EQ(with_prompt.confirm_text, Q("确认输入(&O)"));
  EXPECT_EQ(with_prompt.cancel_text, Q("取消(&C)"));
  EXPECT_TRUE(with_prompt.confirm_is_default);

  Layout without_prompt;
  WhenShown(measure(without_prompt));
  service_.ShowInputBox("", "", "", 1, 0);
  EXPECT_EQ(without_prompt.template_id, 1150);
  EXPECT_EQ(without_prompt.title, Q("请输入："));
  EXPECT_EQ(without_prompt.size, Pixels(QRect(0, 0, 214, 56), font).size());
  EXPECT_EQ(without_prompt.entry, Pixels(QRect(7, 7, 200, 12), font));
  EXPECT_EQ(without_prompt.confirm, Pixels(QRect(82, 30, 55, 19), font));
  EXPECT_EQ(without_prompt.cancel, Pixels(QRect(151, 30, 55, 19), font));
  // Without a prompt neither the frame nor the label exists, so both rectangles keep their null
  // defaults.
  EXPECT_TRUE(without_prompt.frame.isNull());
  EXPECT_TRUE(without_prompt.prompt.isNull());
}

TEST_F(QtDialogServiceTest, PasswordModeHidesTheCharacters) {
  bool plain_visible = true, password_visible = false;
  QString shown;
  WhenShown([&](QDialog* dialog) {
    QLineEdit* entry = PasswordEntry(dialog);
    Type(entry, "s3cret");
    // Password mode types into a second entry and hides the plain one.
    plain_visible = PlainEntry(dialog)->isVisible();
    password_visible = entry->isVisible();
    shown = entry->displayText();
    SendKey(entry, Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
  });
  // Mode 9 above the highest mode is treated as 4, the password mode.
  EXPECT_EQ(service_.ShowInputBox("密码", "", "", 9, 0), Text("s3cret"))
      << "mode 9 is clamped to 4";
  EXPECT_FALSE(plain_visible);
  EXPECT_TRUE(password_visible);
  // The display shows six masking characters, one per typed letter, none of them the letter
  // itself.
  EXPECT_EQ(shown.size(), 6);
  EXPECT_FALSE(shown.contains(u's'));
}

}  // namespace
}  // namespace tsx
