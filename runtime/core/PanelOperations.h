#pragma once
// Drawing-panel and picture operations: clearing a panel, pixels, pictures
// and text drawn on it, the picture of any unit's client area, and pictures
// loaded into memory under a number.
//
// A panel or unit is named by a `Value` holding a `UnitRef`, as handlers
// receive it, or by its window and unit identifiers. A window or unit that
// does not exist or is not loaded raises the runtime error
// errors::kMissingUnit. The panel operations on a unit that is no drawing
// panel do nothing (PanelGetPixel gives -1). Coordinates are the panel's
// logical coordinates (its CoordinateUnit; pixels by default). Everything
// drawn goes to the panel's kept image when it keeps one, and shows on the
// panel.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "runtime/core/Text.h"
#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"

namespace tsx {

using OptionalInt = std::optional<std::int32_t>;

// Erases a rectangle with the panel's background (colour and picture) and
// moves the write position to its top-left corner. By default the whole
// client area; a given left or top replaces that edge, a given width or
// height puts the right or bottom edge that far from the left or top.
void PanelClear(const Value& panel, OptionalInt left = std::nullopt, OptionalInt top = std::nullopt,
                OptionalInt width = std::nullopt, OptionalInt height = std::nullopt);
void PanelClear(WindowId window, UnitId panel, OptionalInt left = std::nullopt,
                OptionalInt top = std::nullopt, OptionalInt width = std::nullopt,
                OptionalInt height = std::nullopt);

// Sets one pixel to `color` (0x00BBGGRR).
void PanelDrawPixel(const Value& panel, std::int32_t x, std::int32_t y, std::int32_t color);
void PanelDrawPixel(WindowId window, UnitId panel, std::int32_t x, std::int32_t y,
                    std::int32_t color);

// The colour (0x00BBGGRR) of a pixel: from the kept image when the panel
// keeps one, otherwise as the panel shows now; -1 outside its client area.
std::int32_t PanelGetPixel(const Value& panel, std::int32_t x, std::int32_t y);
std::int32_t PanelGetPixel(WindowId window, UnitId panel, std::int32_t x, std::int32_t y);

// Draws a picture loaded by LoadPicture with its top-left corner at x, y,
// stretched to width and height when given. `raster_operation` (1 when left
// out): 1 copy, 2 inverted copy, 3 exclusive-or, 4 or, 5 and; any other value
// is a raster-operation code itself (0xCC0020 copy, 0x660046 exclusive-or...).
// Codes that use a brush pattern, and unknown picture numbers, draw nothing.
void PanelDrawPicture(const Value& panel, std::int32_t picture, std::int32_t x, std::int32_t y,
                      OptionalInt width = std::nullopt, OptionalInt height = std::nullopt,
                      OptionalInt raster_operation = std::nullopt);
void PanelDrawPicture(WindowId window, UnitId panel, std::int32_t picture, std::int32_t x,
                      std::int32_t y, OptionalInt width = std::nullopt,
                      OptionalInt height = std::nullopt,
                      OptionalInt raster_operation = std::nullopt);

// Sets the given coordinates of the write position; a left-out one stays.
void PanelSetWritePosition(const Value& panel, OptionalInt x = std::nullopt,
                           OptionalInt y = std::nullopt);
void PanelSetWritePosition(WindowId window, UnitId panel, OptionalInt x = std::nullopt,
                           OptionalInt y = std::nullopt);

// Writes the values as text at the write position in the panel's font and
// text colours. Values print as ToText prints them; byte sets, arrays,
// units and left-out values are skipped. Text is cut into lines at CR, LF or
// CR LF: after a line break the position moves down by the line's height plus
// 2 pixels and back to where the text began; after the last line it moves
// right by that line's width.
void PanelWrite(const Value& panel, std::span<const Value> values);
void PanelWrite(const Value& panel, std::initializer_list<Value> values);
void PanelWrite(WindowId window, UnitId panel, std::span<const Value> values);

// The client area of a window or unit (a panel's kept image when it keeps
// one) as the bytes of a Windows bitmap file, 24 bits per pixel. A width or
// height of 0 or left out is the natural one; a negative one is that
// percentage of it (at least 10). A size of 0 or less, or a unit without a
// client area, gives the empty byte set.
Bytes GetUnitPicture(const Value& unit, OptionalInt width = std::nullopt,
                     OptionalInt height = std::nullopt);
Bytes GetUnitPicture(WindowId window, UnitId unit, OptionalInt width = std::nullopt,
                     OptionalInt height = std::nullopt);

// Loads a picture from a file (a text names it) or from a byte set, and
// gives its picture number; 0 for an empty argument, a file that cannot be
// read, or bytes that are no picture. The picture stays loaded until
// UnloadPicture or the end of the program.
std::int32_t LoadPicture(const Value& file_or_bytes);

// Forgets a loaded picture; an unknown number does nothing.
void UnloadPicture(std::int32_t picture);

}  // namespace tsx
