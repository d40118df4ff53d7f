#pragma once
// Window templates: what the runtime reads to build a window, as plain data.
// The reader's ten windows are tables of these in windows/.

#include <span>
#include <vector>

#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"

namespace tsx {

// One property that differs from its unit type's default.
struct PropertySetting {
  int index = 0;  // full index: 8 and up for the type's own properties
  Value value;
};

struct EventBinding {
  int event = 0;
  Handler handler = nullptr;
};

struct UnitTemplate {
  UnitId id = 0;
  UnitTypeCode type = 0;
  TextView name;  // unique within the window (GBK)
  int left = 0, top = 0, width = 0, height = 0;
  TextView container;  // name of the group box or drawing panel holding it; empty: the window
  std::uint32_t flags = unit_flags::kVisible | unit_flags::kTabStop;
  std::vector<PropertySetting> properties;
  std::vector<EventBinding> events;
};

struct MenuItemTemplate {
  UnitId id = 0;
  TextView name;
  TextView caption;         // "-" makes a separator; "&" marks the mnemonic
  int shortcut = 0;         // 0 none, 1-76 (see MenuShortcuts.h)
  int level = 0;            // depth in the menu tree, 0 for the menu bar's entries
  std::uint32_t flags = 0;  // menu_flags
  Handler handler = nullptr;
};

struct WindowTemplate {
  WindowId id = 0;
  TextView name;
  UnitTemplate window;              // the window's own record: type unit_types::kWindow
  std::vector<UnitTemplate> units;  // in template order
  std::vector<MenuItemTemplate> menu;
};

}  // namespace tsx
