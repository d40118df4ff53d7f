#include "controls/StandardUnits.h"

#include "controls/Button.h"
#include "controls/Label.h"
#include "controls/Timer.h"
#include "controls/WindowUnit.h"

namespace tsx {

void RegisterStandardUnitTypes() {
  UnitTypeRegistry& registry = UnitTypes();
  registry.Register(WindowUnit::Type());
  registry.Register(Label::Type());
  registry.Register(Button::Type());
  registry.Register(Timer::Type());
}

}  // namespace tsx
