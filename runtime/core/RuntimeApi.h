#pragma once
// The runtime's entry points as the reader's handlers call them. Declared
// without Qt so that handlers and window templates compile without it; the
// window runtime (runtime/) implements them.

#include <optional>
#include <span>

#include "runtime/core/UnitModel.h"
#include "runtime/core/Value.h"
#include "runtime/core/WindowTemplate.h"

namespace tsx {

// Font properties can be read and written whole (kWholeFont) or field by field.
inline constexpr int kWholeFont = -2;

// Starts the program: the toolkit, the application object, the program
// folder as the current directory; then runs `start` (which loads the
// start-up window and runs the message loop) and ends the program normally.
// A start routine that returns false ends the process at once.
[[noreturn]] void RunProgram(int argc, char** argv, bool (*start)());

void SetWindowTemplates(std::span<const WindowTemplate> templates);
void LoadStartupWindow(WindowId window);
int RunMessageLoop();
[[noreturn]] void EndProgram(int exit_code);

Value ReadProperty(WindowId window, UnitId unit, int index, int font_field = kWholeFont);
void WriteProperty(WindowId window, UnitId unit, int index, const Value& value,
                   int font_field = kWholeFont);

// Lets the messages waiting in the queue run, then returns (a request to
// end the message loop stays pending).
void ProcessEvents();
// Shows the wait cursor at once, until the program is idle again.
void SetWaitCursor();

// The window or unit that raised the event being handled.
std::pair<WindowId, UnitId> CurrentEventSource();

}  // namespace tsx
