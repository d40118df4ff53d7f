/*
 * Shows the runtime's message box and input box with Qt Widgets. Each Show call first returns a
 * preset answer if one is set, and then gives the failure answer unless a QApplication exists and
 * the call runs on its thread. Otherwise it resolves an owner window from a handle, builds the
 * dialog, and runs it through RunModal, which attaches the shown hook. A scope guard deletes the
 * dialog on every return path, and a QPointer tracks it in case its owner deletes it during the
 * modal loop. For message boxes, the style bits choose the icon, buttons, default, escape
 * behaviour and modality, and the clicked button is mapped back to its system number.
 */
#include "runtime/QtDialogService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "runtime/InputDialog.h"

namespace tsx {
namespace {

namespace flags = message_box_flags;

// Message and prompt texts break lines with "\r\n" or a lone "\r" or "\n".
QString DisplayText(TextView text) {
  QString shown = ToQString(text);
  // Pairs are replaced before lone '\r', so each "\r\n" becomes one break and not two.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  return shown;
}

// Widgets need a full QApplication, not a bare QCoreApplication, and must be created on its
// thread; otherwise the callers give their failure answers.
bool CanShowDialogs() {
  const QCoreApplication* app = QCoreApplication::instance();
  return qobject_cast<const QApplication*>(app) != nullptr &&
         QThread::currentThread() == app->thread();
}

// Ties a Qt standard button to the system button number it answers and to the caption that
// replaces the text Qt gives that standard button.
struct BoxButton {
  QMessageBox::StandardButton standard;
  int id;  // the system button number
  const char16_t* text;
};

constexpr BoxButton kOk{QMessageBox::Ok, dialog_buttons::kOk, u"确定"};
constexpr BoxButton kCancel{QMessageBox::Cancel, dialog_buttons::kCancel, u"取消"};
constexpr BoxButton kAbort{QMessageBox::Abort, dialog_buttons::kAbort, u"中止(&A)"};
constexpr BoxButton kRetry{QMessageBox::Retry, dialog_buttons::kRetry, u"重试(&R)"};
constexpr BoxButton kIgnore{QMessageBox::Ignore, dialog_buttons::kIgnore, u"忽略(&I)"};
constexpr BoxButton kYes{QMessageBox::Yes, dialog_buttons::kYes, u"是(&Y)"};
constexpr BoxButton kNo{QMessageBox::No, dialog_buttons::kNo, u"否(&N)"};

// Each array lists its buttons first to last, which is the order the default-button index counts
// in.
constexpr std::array<BoxButton, 1> kOkButtons{kOk};
constexpr std::array<BoxButton, 2> kOkCancelButtons{kOk, kCancel};
constexpr std::array<BoxButton, 3> kAbortRetryIgnoreButtons{kAbort, kRetry, kIgnore};
constexpr std::array<BoxButton, 3> kYesNoCancelButtons{kYes, kNo, kCancel};
constexpr std::array<BoxButton, 2> kYesNoButtons{kYes, kNo};
constexpr std::array<BoxButton, 2> kRetryCancelButtons{kRetry, kCancel};

// The buttons of a box, first to last; unknown kinds show OK alone.
std::span<const BoxButton> ButtonsOf(std::uint32_t style) {
  // Only the button bits are compared, so icon, default and modality bits in the same style don't
  // change the choice.
  switch (style & flags::kButtonsMask) {
    case flags::kOkCancel:
      return kOkCancelButtons;
    case flags::kAbortRetryIgnore:
      return kAbortRetryIgnoreButtons;
    case flags::kYesNoCancel:
      return kYesNoCancelButtons;
    case flags::kYesNo:
      return kYesNoButtons;
    case flags::kRetryCancel:
      return kRetryCancelButtons;
    default:
      return kOkButtons;
  }
}

// Styles without icon bits, or with bits not listed here, get no icon.
QMessageBox::Icon IconOf(std::uint32_t style) {
  switch (style & flags::kIconMask) {
    case flags::kIconError:
      return QMessageBox::Critical;
    case flags::kIconQuestion:
      return QMessageBox::Question;
    case flags::kIconWarning:
      return QMessageBox::Warning;
    case flags::kIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A message box that, like the system's, can be escaped or closed only when
// it has a Cancel button or is a lone OK; Qt would let No or Abort escape.
class SystemMessageBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  void set_escapable(bool escapable) { escapable_ = escapable; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The Cancel key sequence is swallowed here before QMessageBox can pick an escape button of
    // its own.
    if (!escapable_ && event->matches(QKeySequence::Cancel)) return event->accept();
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the close event keeps the box open when the title-bar close or the window manager
    // asks it to close.
    if (!escapable_) return event->ignore();
    QMessageBox::closeEvent(event);
  }

 private:
  bool escapable_ = true;
};

// Hands the dialog to the shown hook once it is on screen.
class ShownNotifier final : public QObject {
 public:
  // Parenting the notifier to the dialog means it is deleted with the dialog and needs no separate
  // clean-up.
  ShownNotifier(QDialog* dialog, QtDialogService::ShownHook hook)
      : QObject(dialog), dialog_(dialog), hook_(std::move(hook)) {
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // This runs on every Show event of the dialog, not only the first; the event is never filtered
    // out.
    if (watched == dialog_ && event->type() == QEvent::Show && hook_) hook_(dialog_);
    return QObject::eventFilter(watched, event);
  }

 private:
  QDialog* dialog_;
  QtDialogService::ShownHook hook_;
};

}  // namespace

QWidget* QtDialogService::OwnerWidget(std::intptr_t handle) const {
  // Handle 0 means no owner. The widget's top-level window is used so that the dialog belongs to a
  // window and not to a child control.
  if (handle == 0 || !owner_resolver_) return nullptr;
  QWidget* widget = owner_resolver_(handle);
  return widget ? widget->window() : nullptr;
}

bool QtDialogService::RunModal(QPointer<QDialog> dialog) const {
  // The notifier is installed before exec() so that the hook sees the Show event that exec()
  // causes.
  if (shown_hook_) new ShownNotifier(dialog, shown_hook_);
  dialog->exec();
  // The QPointer becomes null if the dialog was deleted during exec(), for example together with
  // its owner; callers must not touch the dialog then.
  return !dialog.isNull();
}

int QtDialogService::ShowMessageBox(TextView text, TextView title, std::uint32_t style,
                                    std::intptr_t owner_handle) {
  if (next_message_box_answer_) {
    // std::exchange clears the preset, so it answers exactly one box.
    return std::exchange(next_message_box_answer_, std::nullopt).value();
  }
  if (!CanShowDialogs()) return dialog_buttons::kFailed;

  QWidget* owner = OwnerWidget(owner_handle);
  QPointer<SystemMessageBox> box = new SystemMessageBox(owner);
  // The guard deletes through the QPointer; if the owner has already destroyed the box, it deletes
  // null, which does nothing.
  const auto destroy = qScopeGuard([&box] { delete box.data(); });
  box->setWindowTitle(ToQString(title));
  // Plain text keeps markup-like message text from being interpreted as rich text.
  box->setTextFormat(Qt::PlainText);
  box->setText(DisplayText(text));
  box->setIcon(IconOf(style));

  const std::span<const BoxButton> buttons = ButtonsOf(style);
  std::vector<QPushButton*> pushed;
  for (const BoxButton& b : buttons) {
    QPushButton* button = box->addButton(b.standard);
    button->setText(QString::fromUtf16(b.text));
    pushed.push_back(button);
  }
  // The default-button bits are shifted down by 8 to give an index. For example, 0x200 gives index
  // 2, the third button. An index past the last button falls back to the first button.
  const std::size_t default_index = (style & flags::kDefaultButtonMask) >> 8;
  box->setDefaultButton(pushed[default_index < pushed.size() ? default_index : 0]);
  // Cancel escapes when it is present, and a lone OK escapes as OK. Other sets, such as Yes/No or
  // Abort/Retry/Ignore, lose both Esc and the close button, so the user must pick a button.
  if (QAbstractButton* cancel = box->button(QMessageBox::Cancel)) {
    box->setEscapeButton(cancel);
  } else if (buttons.size() == 1) {
    box->setEscapeButton(pushed.front());
  } else {
    box->set_escapable(false);
    box->setWindowFlag(Qt::WindowCloseButtonHint, false);
  }

  // System-modal and task-modal boxes block the whole application. Otherwise the box blocks only
  // its owner window, or the whole application when there is no owner. System-modal boxes also
  // stay on top.
  if (style & (flags::kSystemModal | flags::kTaskModal)) {
    box->setWindowModality(Qt::ApplicationModal);
  } else {
    box->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  }
  if (style & flags::kSystemModal) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);

  // A box deleted during its loop answers kFailed and is not read.
  if (!RunModal(box.data())) return dialog_buttons::kFailed;
  const QAbstractButton* clicked = box->clickedButton();
  // The clicked button is matched by pointer against the buttons added above, which lie parallel
  // to the button list, so its index picks the system number.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (clicked == pushed[i]) return buttons[i].id;
  }
  return dialog_buttons::kFailed;
}

std::optional<Text> QtDialogService::ShowInputBox(TextView prompt, TextView title, TextView initial,
                                                  int mode, std::intptr_t owner_handle) {
  // The outer optional marks whether a preset exists; an inner nullopt answers as if the box had
  // been cancelled.
  if (next_input_box_answer_) return std::exchange(next_input_box_answer_, std::nullopt).value();
  if (!CanShowDialogs()) return std::nullopt;

  QWidget* owner = OwnerWidget(owner_handle);
  QPointer<InputDialog> dialog =
      new InputDialog(DisplayText(prompt), ToQString(title), ToQString(initial), mode, owner);
  const auto destroy = qScopeGuard([&dialog] { delete dialog.data(); });
  // Without an owner nothing else of the program may run under the box.
  dialog->setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  // Rejecting the dialog or closing it answers nullopt, the same as Cancel.
  if (!RunModal(dialog.data()) || dialog->result() != QDialog::Accepted) return std::nullopt;
  return FromQString(dialog->EnteredText());
}

}  // namespace tsx
