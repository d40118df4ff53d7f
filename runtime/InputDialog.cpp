/*
 * Builds the modal input box from one of two templates, chosen by whether the prompt is empty,
 * converting every control's place from dialog units to pixels at the dialog font. Both line edits
 * are created in the same place and only one is shown, so `entry_` is the single source of
 * `EnteredText`. In the integer and decimal modes the dialog filters its own entry's key presses
 * and input-method commits, dropping any event that carries a character `AcceptsTypedCharacter`
 * rejects. The buttons end the dialog through `accept` and `reject`, so callers read the text
 * after the modal run returns.
 */
#include "runtime/InputDialog.h"

#include <QFontMetrics>
#include <QFrame>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/FontMapping.h"
#include "runtime/core/LogFont.h"

namespace tsx {
namespace {

// The places of the controls of one input-box template, in dialog units.
struct InputBoxTemplate {
  // The template number, kept as the dialog's `template_id_`.
  int id;
  QSize size;
  bool has_prompt;
  QRect frame;
  QRect prompt;  // text 1128
  QRect entry;   // entries 1001 and 1002 share the place
  QRect confirm_button;
  QRect cancel_button;
};

// Rectangles are x, y, width, height in dialog units; the template without a prompt leaves frame
// and prompt empty, which is harmless because `has_prompt` keeps them from being placed.
constexpr InputBoxTemplate kWithPrompt{
    kInputBoxWithPromptTemplate, QSize(252, 92),         true,
    QRect(7, 7, 238, 35),        QRect(12, 11, 229, 27), QRect(7, 45, 238, 12),
    QRect(63, 66, 55, 19),       QRect(134, 66, 55, 19)};
constexpr InputBoxTemplate kWithoutPrompt{
    kInputBoxTemplate,     QSize(214, 56),        false, QRect(), QRect(), QRect(7, 7, 200, 12),
    QRect(82, 30, 55, 19), QRect(151, 30, 55, 19)};

void Place(QWidget* widget, const QRect& units, const QFont& font) {
  widget->setGeometry(DialogUnitsToPixels(units, font));
}

}  // namespace

QFont InputDialogFont() {
  // The negative height follows the logical-font rule of asking for a character height rather than
  // a cell height: 9 points at the screen's vertical dpi.
  return ToQFont(MakeLogFont("宋体", -PointsToHeight(9, ScreenDpiY()), kNormalWeight));
}

QRect DialogUnitsToPixels(const QRect& units, const QFont& font) {
  // The dialog manager's base units: the average width of the 52 Latin
  // letters, and the character height.
  const QFontMetrics metrics(font);
  const int letters_width = metrics.horizontalAdvance(
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  // `letters_width / 26` is twice the average width of the 52 letters, so adding 1 and halving
  // rounds that average to the nearest pixel: 364 gives 14, then 7; 390 gives 15, then 8 (7.5
  // rounded up).
  const int base_x = (letters_width / 26 + 1) / 2;
  const int base_y = metrics.height();
  // With base_x 7 and base_y 16, a button of 55 by 19 units becomes MulDiv(55,7,4) = 96 by
  // MulDiv(19,16,8) = 38 pixels.
  return QRect(MulDiv(units.x(), base_x, 4), MulDiv(units.y(), base_y, 8),
               MulDiv(units.width(), base_x, 4), MulDiv(units.height(), base_y, 8));
}

InputDialog::InputDialog(const QString& prompt, const QString& title, const QString& initial,
                         int mode, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      mode_(std::clamp(mode, 1, 4)) {
  const InputBoxTemplate& layout = prompt.isEmpty() ? kWithoutPrompt : kWithPrompt;
  template_id_ = layout.id;
  const QFont font = InputDialogFont();
  setFont(font);
  setWindowTitle(title.isEmpty() ? QStringLiteral("请输入：") : title);
  // The whole box is the template size converted at the same font, e.g. 252 units at base_x 7
  // makes 441 pixels wide, and the user cannot resize it.
  setFixedSize(DialogUnitsToPixels(QRect(QPoint(0, 0), layout.size), font).size());

  if (layout.has_prompt) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("promptFrame"));
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Place(frame, layout.frame, font);
    auto* text = new QLabel(prompt, this);
    text->setObjectName(QStringLiteral("prompt1128"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(text, layout.prompt, font);
  }

  auto* plain_entry = new QLineEdit(this);
  plain_entry->setObjectName(QStringLiteral("entry1001"));
  auto* password_entry = new QLineEdit(this);
  password_entry->setObjectName(QStringLiteral("passwordEntry1002"));
  password_entry->setEchoMode(QLineEdit::Password);
  // The two entries overlap exactly; hiding the unused one leaves one visible field whatever the
  // mode.
  for (QLineEdit* e : {plain_entry, password_entry}) Place(e, layout.entry, font);
  const bool password = mode_ == 4;
  entry_ = password ? password_entry : plain_entry;
  (password ? plain_entry : password_entry)->hide();

  auto* confirm = new QPushButton(QStringLiteral("确认输入(&O)"), this);
  confirm->setObjectName(QStringLiteral("confirmButton1"));
  confirm->setDefault(true);
  Place(confirm, layout.confirm_button, font);
  connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName(QStringLiteral("cancelButton2"));
  Place(cancel, layout.cancel_button, font);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Only integer and decimal modes get the filter; plain text and password take any input.
  if (mode_ == 2 || mode_ == 3) {
    // Numbers are typed key by key; a composing input method would bypass
    // the key filter.
    entry_->setAttribute(Qt::WA_InputMethodEnabled, false);
    entry_->installEventFilter(this);
  }
  // The initial text is set directly, not typed, so the key filter never checks it; selecting it
  // lets the first keystroke replace it.
  entry_->setText(initial);
  entry_->selectAll();
  entry_->setFocus();
}

QString InputDialog::EnteredText() const {
  return entry_->text();
}

bool InputDialog::AcceptsTypedCharacter(char16_t c) const {
  // Control characters pass so that editing shortcuts keep working; keys such as arrows carry no
  // text at all and pass the loop without a check.
  if (c < 32 || c == 127) return true;  // editing keys: Backspace, Ctrl+V, Delete...
  if (c == u'-' || (c >= u'0' && c <= u'9')) return true;
  // Characters are checked one by one, not by position or count, so a minus or a point is accepted
  // anywhere in the entry.
  return mode_ == 3 && c == u'.';
}

bool InputDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only typed characters are filtered; pasted text goes in whole.
  if (watched == entry_) {
    QString typed;
    if (event->type() == QEvent::KeyPress) {
      typed = static_cast<QKeyEvent*>(event)->text();
    } else if (event->type() == QEvent::InputMethod) {
      // The input method is disabled on the entry in these modes, but a commit that still arrives
      // is checked the same way.
      typed = static_cast<QInputMethodEvent*>(event)->commitString();
    }
    for (const QChar c : typed) {
      // Returning true swallows the whole event, so one rejected character drops everything typed
      // with it.
      if (!AcceptsTypedCharacter(c.unicode())) return true;
    }
  }
  // Events of other objects, and accepted events, go on to the base handling.
  return QDialog::eventFilter(watched, event);
}

}  // namespace tsx
