#pragma once
// Operations on loaded windows and the units inside them: loading and
// closing windows, placing, stacking and focusing them, their handles and
// messages, and suspending their drawing.
//
// A window or unit is named by a `Value` holding a `UnitRef` (unit 0 is the
// window itself), as handlers receive it, or by its window and unit
// identifiers. Every operation first finds the live object; a window or unit
// that does not exist or is not loaded raises the runtime error
// errors::kMissingUnit, except where a function says otherwise.

#include <cstdint>
#include <optional>

#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"

namespace tsx {

// Loads the window from its template, owned by `parent` when one is given,
// modally when `modal` is true; true when it is loaded. A loaded window is
// only brought forward (restored when minimised) and gives true; one in the
// middle of closing is closed completely first and loaded anew. A parent that
// is given but is not a loaded window gives false and loads nothing; so does
// a `window` that is not a window reference.
bool LoadWindow(const Value& window, const Value& parent = {},
                std::optional<bool> modal = std::nullopt);
bool LoadWindow(WindowId window, std::optional<WindowId> parent = std::nullopt, bool modal = false);

// Closes a window, or destroys a unit. By default the close waits for the
// deferred-destruction message 0x8065 to be handled by the message loop; with
// `at_once` true it happens before the call returns. A destroyed unit that
// its template placed stays hidden in its window until the window goes.
void DestroyUnit(const Value& unit, std::optional<bool> at_once = std::nullopt);
void DestroyUnit(WindowId window, UnitId unit, bool at_once = false);

// Whether the object behind the reference exists; never a runtime error.
bool IsUnitCreated(const Value& unit);
bool IsUnitCreated(WindowId window, UnitId unit);

// The handle standing for the unit's window (Application::UnitOfHandle maps
// it back); 0 when there is none.
std::int32_t UnitHandle(const Value& unit);
std::int32_t UnitHandle(WindowId window, UnitId unit);

// The size of the client area in pixels: a window's without its menu bar, a
// unit's inside its frame and scroll bars.
std::int32_t ClientWidth(const Value& unit);
std::int32_t ClientWidth(WindowId window, UnitId unit);
std::int32_t ClientHeight(const Value& unit);
std::int32_t ClientHeight(WindowId window, UnitId unit);

// Moves and resizes the unit in the coordinates its left and top properties
// use. A given left or top moves the unit keeping its size; a width or height
// other than -1 resizes it from its (new) left or top. Nothing happens, not
// even a repaint, when the result equals the present place.
void MoveUnit(const Value& unit, std::optional<std::int32_t> left = std::nullopt,
              std::optional<std::int32_t> top = std::nullopt,
              std::optional<std::int32_t> width = std::nullopt,
              std::optional<std::int32_t> height = std::nullopt);
void MoveUnit(WindowId window, UnitId unit, std::optional<std::int32_t> left = std::nullopt,
              std::optional<std::int32_t> top = std::nullopt,
              std::optional<std::int32_t> width = std::nullopt,
              std::optional<std::int32_t> height = std::nullopt);

// Makes the unit (or a whole window) a child of `new_parent`: a window (its
// client area) or a unit with a widget of its own. A parent of another kind
// (a menu item, an automation object, a unit without a widget, a value that is
// no reference) is ignored, and so is a parent inside the unit itself. The
// unit keeps its position numbers and its visibility. Should the new parent
// go away first, the unit is taken out of it: a window is then closed, a unit
// hidden and treated as destroyed.
void SetParentWindow(const Value& unit, const Value& new_parent);
void SetParentWindow(WindowId window, UnitId unit, WindowId parent_window, UnitId parent_unit);

// Sends a window message to the unit and gives its answer.
std::int32_t SendWindowMessage(const Value& unit, std::int32_t message, std::int32_t first,
                               std::int32_t second);
std::int32_t SendWindowMessage(WindowId window, UnitId unit, std::int32_t message,
                               std::int32_t first, std::int32_t second);

// Gives the keyboard focus to the unit; a window is activated.
void SetFocusTo(const Value& unit);
void SetFocusTo(WindowId window, UnitId unit);

// Changes the unit's place in the stacking order without moving, resizing or
// activating it. `level` is clamped into 1-4 (left out: 1): 1 top, 2 bottom,
// 3 stay on top of normal windows, 4 no longer on top. A window keeps its
// stay-on-top state in its window flags; putting it at the bottom ends that
// state. For a unit inside a window 3 acts as 1 and 4 does nothing.
void SetZOrder(const Value& unit, std::optional<std::int32_t> level = std::nullopt);
void SetZOrder(WindowId window, UnitId unit, std::optional<std::int32_t> level = std::nullopt);

// Suspends the drawing of the unit (and everything inside it) until
// UnlockRedraw. One unit at a time program-wide: while one is locked, locking
// another does nothing. UnlockRedraw resumes whichever is locked; its argument
// must still name an existing unit.
void LockRedraw(const Value& unit);
void LockRedraw(WindowId window, UnitId unit);
void UnlockRedraw(const Value& unit);
void UnlockRedraw(WindowId window, UnitId unit);

}  // namespace tsx
