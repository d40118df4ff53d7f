/*
 * Keeps the installed dialogs in one atomic pointer; installing returns the pointer it replaced,
 * nullptr meaning none.
 */
#include "runtime/core/CommonDialogService.h"

#include <atomic>

namespace tsx {
namespace {

std::atomic<CommonDialogs*> g_installed{nullptr};

}  // namespace

CommonDialogs* SetCommonDialogs(CommonDialogs* dialogs) {
  return g_installed.exchange(dialogs);
}

CommonDialogs* InstalledCommonDialogs() {
  return g_installed.load();
}

}  // namespace tsx
