#pragma once
// The message box and the input box on Qt Widgets.
//
// Like the window runtime's other modal seams, it can be told the answer of
// the next box, so that tests of the reader run without showing anything,
// and it hands every dialog it shows to a hook, so that tests of the dialogs
// themselves can type into and click the real widgets.

#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/core/DialogService.h"

class QDialog;
class QWidget;

namespace tsx {

class QtDialogService final : public DialogService {
 public:
  using OwnerResolver = std::function<QWidget*(std::intptr_t handle)>;
  using ShownHook = std::function<void(QDialog* dialog)>;

  int ShowMessageBox(TextView text, TextView title, std::uint32_t flags,
                     std::intptr_t owner_handle) override;
  std::optional<Text> ShowInputBox(TextView prompt, TextView title, TextView initial, int mode,
                                   std::intptr_t owner_handle) override;

  // Finds the widget a window handle stands for; the window runtime installs
  // it. Without one, or when it finds nothing, dialogs have no owner.
  void SetOwnerResolver(OwnerResolver resolver) { owner_resolver_ = std::move(resolver); }

  // The next message box answers `button` (a system button number) without
  // showing; the next input box answers `text` (nullopt: cancelled).
  void SetNextMessageBoxAnswer(int button) { next_message_box_answer_ = button; }
  void SetNextInputBoxAnswer(std::optional<Text> text) { next_input_box_answer_ = std::move(text); }

  // Called with each dialog right after it is shown, before its modal loop
  // waits for the user; nullptr removes the hook.
  void SetDialogShownHook(ShownHook hook) { shown_hook_ = std::move(hook); }

 private:
  QWidget* OwnerWidget(std::intptr_t handle) const;
  // Runs the dialog's modal loop; false when it could not be shown or was
  // destroyed with its owner while it showed.
  bool RunModal(QPointer<QDialog> dialog) const;

  OwnerResolver owner_resolver_;
  ShownHook shown_hook_;
  std::optional<int> next_message_box_answer_;
  std::optional<std::optional<Text>> next_input_box_answer_;
};

}  // namespace tsx
