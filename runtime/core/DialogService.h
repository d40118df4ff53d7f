#pragma once
// The seam between the dialog commands and the toolkit that shows the
// dialogs. The window runtime installs the real service; tests install a fake.
// Without one, every dialog answers as if it could not be shown (0, cancelled),
// so commands never crash in a program without windows.

#include <cstdint>
#include <optional>

#include "runtime/core/Text.h"

namespace tsx {

// The system's button numbers a message box answers with.
namespace dialog_buttons {
inline constexpr int kFailed = 0;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAbort = 3;
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
}  // namespace dialog_buttons

// Message-box style bits, as the reader passes them.
namespace message_box_flags {
inline constexpr std::uint32_t kButtonsMask = 0x0000000F;
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kOkCancel = 1;
inline constexpr std::uint32_t kAbortRetryIgnore = 2;
inline constexpr std::uint32_t kYesNoCancel = 3;
inline constexpr std::uint32_t kYesNo = 4;
inline constexpr std::uint32_t kRetryCancel = 5;
inline constexpr std::uint32_t kIconMask = 0x000000F0;
inline constexpr std::uint32_t kIconError = 16;
inline constexpr std::uint32_t kIconQuestion = 32;
inline constexpr std::uint32_t kIconWarning = 48;
inline constexpr std::uint32_t kIconInformation = 64;
inline constexpr std::uint32_t kDefaultButtonMask = 0x00000F00;
inline constexpr std::uint32_t kDefaultButton2 = 256;
inline constexpr std::uint32_t kDefaultButton3 = 512;
inline constexpr std::uint32_t kSystemModal = 0x1000;
inline constexpr std::uint32_t kTaskModal = 0x2000;
}  // namespace message_box_flags

// Input-box modes: any text, an integer, a decimal number, a password.
namespace input_modes {
inline constexpr int kText = 1;
inline constexpr int kInteger = 2;
inline constexpr int kDecimal = 3;
inline constexpr int kPassword = 4;
}  // namespace input_modes

class DialogService {
 public:
  virtual ~DialogService() = default;

  // Shows a message box and returns the system number of the pressed button,
  // or 0 when the box could not be shown. `owner_handle` 0 means no owner.
  virtual int ShowMessageBox(TextView text, TextView title, std::uint32_t flags,
                             std::intptr_t owner_handle) = 0;

  // Shows the modal input box; the entered text when confirmed, nullopt when
  // cancelled or not shown. An empty title keeps the box's own "请输入：";
  // an empty prompt chooses the smaller box without a prompt.
  virtual std::optional<Text> ShowInputBox(TextView prompt, TextView title, TextView initial,
                                           int mode, std::intptr_t owner_handle) = 0;
};

// Installs `service` (nullptr restores the default that shows nothing) and
// returns the one it replaces.
DialogService* SetDialogService(DialogService* service);
DialogService& CurrentDialogService();

}  // namespace tsx
