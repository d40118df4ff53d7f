#pragma once
// The message box and the input box, shown through the installed
// DialogService (runtime/core/DialogService.h).

#include <cstdint>
#include <optional>

#include "runtime/core/Value.h"

namespace tsx {

// The codes MessageBox answers with: the button the user pressed.
namespace message_box_results {
inline constexpr int kOk = 0;
inline constexpr int kCancel = 1;
inline constexpr int kAbort = 2;
inline constexpr int kRetry = 3;
inline constexpr int kIgnore = 4;
inline constexpr int kYes = 5;
inline constexpr int kNo = 6;
}  // namespace message_box_results

// Shows `prompt` (printed by the value-to-text rules) with the system's button
// and icon `flags` (default 0, OK only) under `title` (default "信息："). The
// box is task-modal unless the system-modal bit 4096 is set. `owner` is a
// window reference, an integer window handle, or anything else for no owner.
// Returns the pressed button's code; 0 when the box could not be shown.
int MessageBox(const Value& prompt, std::optional<std::uint32_t> flags = std::nullopt,
               std::optional<TextView> title = std::nullopt, const Value& owner = {});

// Shows the input box; on confirmation stores the entered text into `result`
// by the variable's type (text as is; byte, short, integer and long integer
// by the C library's decimal parse; float and double by its floating parse;
// other types untouched) and returns true. Cancelling leaves `result` as it
// was. `mode` (default 1) is clamped into 1-4: any text, integer, decimal,
// password.
bool InputBox(std::optional<TextView> prompt, std::optional<TextView> title,
              std::optional<TextView> initial, Value& result,
              std::optional<int> mode = std::nullopt, const Value& owner = {});

// Finds the handle of a loaded window; 0 when it is not loaded. The window
// runtime installs one; until then window references give no owner.
using WindowHandleResolver = std::intptr_t (*)(const UnitRef& window);
// Installs `resolver` (nullptr for none) and returns the one it replaces.
WindowHandleResolver SetWindowHandleResolver(WindowHandleResolver resolver);

// The owner handle an owner argument stands for: 0 for none.
std::intptr_t OwnerHandleOf(const Value& owner);

}  // namespace tsx
