/*
 * Keeps the active dialog service in an atomic pointer that starts at a fallback answering kFailed
 * and nullopt. SetDialogService maps nullptr back to that fallback, so CurrentDialogService never
 * dereferences null.
 */
#include "runtime/core/DialogService.h"

#include <atomic>

namespace tsx {
namespace {

class NoDialogService final : public DialogService {
 public:
  int ShowMessageBox(TextView, TextView, std::uint32_t, std::intptr_t) override {
    return dialog_buttons::kFailed;
  }
  std::optional<Text> ShowInputBox(TextView, TextView, TextView, int, std::intptr_t) override {
    return std::nullopt;
  }
};

NoDialogService g_no_dialogs;
std::atomic<DialogService*> g_service{&g_no_dialogs};

}  // namespace

DialogService* SetDialogService(DialogService* service) {
  return g_service.exchange(service ? service : &g_no_dialogs);
}

DialogService& CurrentDialogService() {
  return *g_service.load();
}

}  // namespace tsx
