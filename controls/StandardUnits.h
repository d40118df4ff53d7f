#pragma once

namespace tsx {

// Registers the window unit and the standard unit types with the runtime.
void RegisterStandardUnitTypes();

}  // namespace tsx
