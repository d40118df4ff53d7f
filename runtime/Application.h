#pragma once
// The application object: loaded windows, event dispatch with its block
// counter and current event source, handles, idle and exit routines, the
// message loop and the end of the program.

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "runtime/Unit.h"
#include "runtime/core/WindowTemplate.h"

namespace tsx {

class WindowObject;

// Opens help files and web pages with the desktop's handler; tests replace it.
class DesktopOpener {
 public:
  virtual ~DesktopOpener() = default;
  virtual bool Open(const std::string& native_path_or_url) = 0;
};

class Application : public QObject {
  Q_OBJECT

 public:
  static Application& Instance();

  // The templates of every window the program may load.
  void SetTemplates(std::span<const WindowTemplate> templates);
  const WindowTemplate* FindTemplate(WindowId id) const;

  // Loading (steps 1 to 9); false when the window cannot be loaded.
  bool LoadWindow(WindowId id, bool modal = false, std::optional<WindowId> parent = {});
  void LoadStartupWindow(WindowId id);
  // Runs the message loop until the last window is gone; returns the exit code.
  int RunMessageLoop();
  bool message_loop_started() const { return loop_started_; }

  WindowObject* FindWindow(WindowId id) const;
  Unit* FindUnit(WindowId window, UnitId unit) const;
  // As FindUnit, but a missing window or unit is a runtime error.
  Unit& RequireUnit(WindowId window, UnitId unit) const;
  std::vector<WindowObject*> LoadedWindows() const;

  HandlerResult RaiseEvent(WindowId window, UnitId unit, int event,
                           std::span<const std::int32_t> args);
  void BlockEvents() { ++event_block_; }
  void UnblockEvents() {
    if (event_block_ > 0) --event_block_;
  }
  int event_block() const { return event_block_; }
  std::pair<WindowId, UnitId> current_event_source() const { return current_source_; }

  // Handles: stable integers standing for units' windows.
  WindowHandle RegisterHandle(Unit* unit);
  void UnregisterHandle(WindowHandle handle);
  Unit* UnitOfHandle(WindowHandle handle) const;
  // The unit a widget belongs to in a loaded window, or nullptr.
  Unit* UnitOfWidget(QWidget* widget) const;
  // Sends a message to a unit's window and returns its answer. From another
  // thread the call waits until the user-interface thread has handled it.
  MessageParam SendWindowMessage(WindowHandle handle, std::uint32_t message, MessageParam wparam,
                                 MessageParam lparam);

  using IdleRoutine = std::function<void()>;
  void AddIdleCallback(QWidget* window, IdleRoutine routine);
  // Exit routines run once, in the order registered, when the program ends
  // normally; a routine registered twice runs once.
  void AddExitRoutine(void (*routine)(int position));

  // Ends the program; from a worker thread the user-interface thread ends it.
  [[noreturn]] void EndProgram(int exit_code);
  // Ends the program after a runtime error: no exit routines.
  [[noreturn]] void EndAfterRuntimeError();

  // An application routine called with (code, message) before the runtime
  // error box; answering true suppresses the box. It is not called again
  // while it runs.
  using ErrorHandler = bool (*)(int code, TextView message);
  void SetErrorHandler(ErrorHandler handler);
  bool CallErrorHandler(int code, TextView message);

  DesktopOpener& desktop() const;
  void SetDesktopOpener(DesktopOpener* opener);  // nullptr restores xdg-open

  // Called by a window when it is gone.
  void WindowDestroyed(WindowObject* window);
  bool is_main_thread() const;

  // For tests: closes every window and forgets all state without ending
  // the process.
  void ResetForTesting();
  // The exit code the loop returned with, for tests that end a program.
  void SetExitHandlerForTesting(std::function<void(int)> handler);

 private:
  Application();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnAboutToBlock();
  void OnAwake();
  [[noreturn]] void Terminate(int exit_code, bool run_exit_routines);
  bool ShowWindow(WindowObject& window, bool modal);

  std::span<const WindowTemplate> templates_;
  std::map<WindowId, std::unique_ptr<WindowObject>> windows_;
  int event_block_ = 0;
  std::pair<WindowId, UnitId> current_source_{0, 0};
  std::map<WindowHandle, Unit*> handles_;
  WindowHandle next_handle_ = 0x10000;
  std::vector<std::pair<QPointer<QWidget>, IdleRoutine>> idle_callbacks_;
  std::vector<void (*)(int)> exit_routines_;
  bool loop_started_ = false;
  bool shutting_down_ = false;
  // Idle processing.
  bool in_idle_ = false;
  bool idle_period_ = false;
  bool idle_wakeup_pending_ = false;
  std::uint32_t idle_start_ = 0;
  std::vector<WindowId> idle_done_;
  std::thread::id main_thread_;
  DesktopOpener* desktop_ = nullptr;
  std::function<void(int)> exit_handler_;
  ErrorHandler error_handler_ = nullptr;
  bool error_handler_running_ = false;
  mutable std::recursive_mutex mutex_;
};

}  // namespace tsx
