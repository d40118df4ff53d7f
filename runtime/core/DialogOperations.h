#pragma once
// Operations on the units that stand for system dialogs.
//
// A unit is named by a `Value` holding a `UnitRef`, as handlers receive it, or
// by its window and unit identifiers. A unit that does not exist or is not
// loaded raises the runtime error errors::kMissingUnit.

#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"

namespace tsx {

// Shows the dialog the common dialog unit is set to (open file, save file,
// font, help) and gives true when the user confirmed it (for help: when the
// help viewer was called). A unit of another type gives false.
bool CommonDlgOpen(const Value& unit);
bool CommonDlgOpen(WindowId window, UnitId unit);

}  // namespace tsx
