/*
 * Shows a unit's system dialog, named by a reference value or by window and unit ids; false when
 * the unit is no common-dialog unit or the user did not confirm it.
 */
#include "runtime/core/DialogOperations.h"

#include "runtime/Application.h"
#include "runtime/CommonDialogUnit.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {

bool CommonDlgOpen(const Value& unit) {
  const UnitRef* ref = unit.As<UnitRef>();
  if (ref == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return CommonDlgOpen(ref->window, ref->unit);
}

bool CommonDlgOpen(WindowId window, UnitId unit) {
  auto* dialog =
      dynamic_cast<CommonDialogUnit*>(&Application::Instance().RequireUnit(window, unit));
  return dialog != nullptr && dialog->ShowCommonDialog();
}

}  // namespace tsx
