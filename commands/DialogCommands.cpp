/*
 * Shows message and input boxes through the current dialog service. The button the service reports
 * becomes a message-box result code, and the entered text is parsed into the caller's variable by
 * that variable's type. An owner argument becomes a native handle. A window reference is looked up
 * through a resolver function that the window runtime installs at run time; the resolver is kept
 * in an atomic pointer, so installing it and reading it can happen on different threads.
 */
#include "commands/DialogCommands.h"

#include <algorithm>
#include <atomic>

#include "commands/ValueText.h"
#include "platform/CNumber.h"
#include "runtime/core/DialogService.h"

namespace tsx {
namespace {

// Null until SetWindowHandleResolver installs one; while it is null, every window owner gives
// handle 0.
std::atomic<WindowHandleResolver> g_window_handle_resolver{nullptr};

// Any button value not listed here falls to kOk, which is 0, the same code a box that could not be
// shown answers with.
int ResultCodeOfButton(int button) {
  switch (button) {
    case dialog_buttons::kOk:
      return message_box_results::kOk;
    case dialog_buttons::kCancel:
      return message_box_results::kCancel;
    case dialog_buttons::kAbort:
      return message_box_results::kAbort;
    case dialog_buttons::kRetry:
      return message_box_results::kRetry;
    case dialog_buttons::kIgnore:
      return message_box_results::kIgnore;
    case dialog_buttons::kYes:
      return message_box_results::kYes;
    case dialog_buttons::kNo:
      return message_box_results::kNo;
    default:
      return message_box_results::kOk;
  }
}

// Stores the entered text into the variable the way its type reads it.
void StoreEnteredText(const Text& entered, Value& variable) {
  // Tried in this order; a variable of any other type, such as boolean or date-time, is left
  // unchanged. Byte and short keep only the low bits of the 32-bit parse: "300" stored into a byte
  // gives 44.
  if (variable.Is<Text>()) {
    *variable.As<Text>() = entered;
  } else if (auto* b = variable.As<std::uint8_t>()) {
    *b = static_cast<std::uint8_t>(CAtoi(entered));
  } else if (auto* s = variable.As<std::int16_t>()) {
    *s = static_cast<std::int16_t>(CAtoi(entered));
  } else if (auto* i = variable.As<std::int32_t>()) {
    *i = CAtoi(entered);
  } else if (auto* l = variable.As<std::int64_t>()) {
    *l = CAtoi64(entered);
  } else if (auto* f = variable.As<float>()) {
    *f = static_cast<float>(CAtof(entered));
  } else if (auto* d = variable.As<double>()) {
    *d = CAtof(entered);
  }
}

}  // namespace

WindowHandleResolver SetWindowHandleResolver(WindowHandleResolver resolver) {
  return g_window_handle_resolver.exchange(resolver);
}

std::intptr_t OwnerHandleOf(const Value& owner) {
  if (const auto* window = owner.As<UnitRef>()) {
    // Only references to window units give an owner; a reference to any other unit type gives
    // none.
    if (window->type != static_cast<std::uint32_t>(TypeCode::kWindow)) return 0;
    // Loaded once, so the null check and the call use the same resolver even if another thread
    // swaps it in between.
    const WindowHandleResolver resolve = g_window_handle_resolver.load();
    return resolve ? resolve(*window) : 0;
  }
  if (const auto* handle = owner.As<std::int32_t>()) return *handle;
  if (const auto* handle = owner.As<std::int64_t>()) return static_cast<std::intptr_t>(*handle);
  return 0;
}

int MessageBox(const Value& prompt, std::optional<std::uint32_t> flags,
               std::optional<TextView> title, const Value& owner) {
  std::uint32_t style = flags.value_or(0);
  // With the default flags of 0 the task-modal bit is added; flags of 4096 stay system-modal
  // without it.
  if ((style & message_box_flags::kSystemModal) == 0) style |= message_box_flags::kTaskModal;
  const int button = CurrentDialogService().ShowMessageBox(
      ValueToText(prompt), title.value_or("信息："), style, OwnerHandleOf(owner));
  return ResultCodeOfButton(button);
}

bool InputBox(std::optional<TextView> prompt, std::optional<TextView> title,
              std::optional<TextView> initial, Value& result, std::optional<int> mode,
              const Value& owner) {
  // Out-of-range modes are pulled to the nearest end: 0 becomes text (1), 9 becomes password (4).
  const int clamped_mode =
      std::clamp(mode.value_or(input_modes::kText), input_modes::kText, input_modes::kPassword);
  const std::optional<Text> entered = CurrentDialogService().ShowInputBox(
      prompt.value_or(TextView()), title.value_or(TextView()), initial.value_or(TextView()),
      clamped_mode, OwnerHandleOf(owner));
  // No text means the box was cancelled; `result` keeps its old value.
  if (!entered) return false;
  StoreEnteredText(*entered, result);
  return true;
}

}  // namespace tsx
