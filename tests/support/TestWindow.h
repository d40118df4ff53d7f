#pragma once
// Window templates for tests, written as one call per unit:
//
//   TestWindow(kWindow, 360, 200,
//              {TestUnit(kLabel, unit_types::kLabel, "标签1", {10, 10, 60, 20},
//                        {{8, Text("里面")}}, {}, unit_flags::kVisible)});
//
// Everything a test does not name takes the common value: a visible window
// record 0x06000001 named "窗口1" at (40, 40); units visible and tab stops,
// placed in the window itself.

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/core/WindowTemplate.h"

namespace tsx::testing {

inline constexpr UnitId kTestWindowRecord = 0x06000001;
inline constexpr std::uint32_t kVisibleTabStop = unit_flags::kVisible | unit_flags::kTabStop;

// A unit's rectangle inside its container, as the template gives it.
struct UnitPlace {
  int left = 0, top = 0, width = 0, height = 0;
};

inline UnitTemplate TestUnit(UnitId id, UnitTypeCode type, TextView name, UnitPlace place,
                             std::vector<PropertySetting> properties = {},
                             std::vector<EventBinding> events = {},
                             std::uint32_t flags = kVisibleTabStop, TextView container = {}) {
  return {.id = id,
          .type = type,
          .name = name,
          .left = place.left,
          .top = place.top,
          .width = place.width,
          .height = place.height,
          .container = container,
          .flags = flags,
          .properties = std::move(properties),
          .events = std::move(events)};
}

inline WindowTemplate TestWindow(WindowId id, int width, int height,
                                 std::vector<UnitTemplate> units,
                                 std::vector<PropertySetting> window_properties = {},
                                 std::vector<EventBinding> window_events = {}) {
  constexpr TextView kName = "窗口1";
  return {.id = id,
          .name = kName,
          .window = TestUnit(kTestWindowRecord, unit_types::kWindow, kName, {40, 40, width, height},
                             std::move(window_properties), std::move(window_events),
                             unit_flags::kVisible),
          .units = std::move(units),
          .menu = {}};
}

}  // namespace tsx::testing
