/*
 * Implements the single application object, which owns loaded windows keyed by id, dispatches
 * events to the handlers listed in window templates, maps integer handles to units, runs idle
 * processing and ends the program. LoadWindow builds a WindowObject from a template with events
 * blocked, raises its created, moved and resized events, then shows it, running a nested loop when
 * it is modal. WindowDestroyed removes a window and quits the Qt loop once none is left. The
 * counter that BlockEvents raises silences every handler, and Terminate is the path by which the
 * program ends.
 */
#include "runtime/Application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "commands/DialogCommands.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/audio/SoundService.h"
#include "runtime/QtDialogService.h"
#include "runtime/WindowObject.h"
#include "runtime/core/DialogService.h"
#include "runtime/core/OpenFiles.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

constexpr TextView kStartupWindowFailed = "载入启动窗口失败";
constexpr TextView kEventWindowMissing = "未找到引发事件的窗口";
constexpr TextView kEventUnitMissing = "未找到引发事件的窗口组件";

class XdgOpener final : public DesktopOpener {
 public:
  bool Open(const std::string& target) override {
    const QString text = QString::fromUtf8(target.c_str());
    // A target containing "://" is opened as a URL; anything else, such as "/home/u/help.chm", is
    // taken as a local file path.
    const QUrl url = text.contains(u"://") ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
  }
};

// Shows a runtime error in the "错误" box and ends the program.
class RuntimeErrorBox final : public RuntimeErrorReporter {
 public:
  // Events are blocked first, so no handler runs while the error is handled. When the
  // application's error handler answers true, the program ends at once without a box. Otherwise
  // the box is shown only on the UI thread with a QApplication, and in any other case the text
  // goes to stderr as UTF-8.
  void Report(TextView message, int code) override {
    Application& app = Application::Instance();
    app.BlockEvents();
    if (app.CallErrorHandler(code, message)) app.EndAfterRuntimeError();
    const Text text = RuntimeErrorText(message, code);
    if (qApp != nullptr && app.is_main_thread()) {
      constexpr std::uint32_t kErrorIcon = 16, kTaskModal = 0x2000;
      CurrentDialogService().ShowMessageBox(text, "错误", kErrorIcon | kTaskModal, 0);
    } else {
      const std::string utf8 = GbkToUtf8(text);
      std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    }
    app.EndAfterRuntimeError();
  }
};

}  // namespace

Application& Application::Instance() {
  // Allocated on the heap and never deleted, so no destructor runs at process end; the first call
  // fixes main_thread_, so it has to come from the UI thread.
  static Application* app = new Application();  // lives until the process ends
  return *app;
}

Application::Application() : main_thread_(std::this_thread::get_id()) {
  if (qApp != nullptr) {
    // Sees every event in the application; eventFilter hands widget events to their window's
    // PreTranslate.
    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
      // Idle processing starts each time the loop is about to wait, and the awake signal is what
      // ends an idle period.
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
              &Application::OnAboutToBlock);
      connect(dispatcher, &QAbstractEventDispatcher::awake, this, &Application::OnAwake);
    }
  }
  // Focus events belong to units as a whole: moving between the parts of
  // one unit (a combo box's edit field) is not a change of focus.
  if (qApp != nullptr) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      Unit* lost = UnitOfWidget(old);
      Unit* gained = UnitOfWidget(now);
      if (lost == gained) return;
      if (lost != nullptr) {
        lost->BeforeFocusLost();
        lost->Raise(events::kFocusLost);
      }
      // The focus-lost handlers may move the focus again, so the gain is raised only if the focus
      // is still inside the gaining unit.
      if (gained != nullptr && UnitOfWidget(QApplication::focusWidget()) == gained) {
        gained->Raise(events::kFocusGained);
      }
    });
  }
  static RuntimeErrorBox error_box;
  SetRuntimeErrorReporter(&error_box);

  // Message and input boxes: owned by the window a handle stands for.
  static QtDialogService dialogs;
  // A dialog is parented to the widget of the unit that owns the handle, and gets no owner when
  // the handle is unknown.
  dialogs.SetOwnerResolver([](std::intptr_t handle) -> QWidget* {
    Unit* unit = Instance().UnitOfHandle(static_cast<WindowHandle>(handle));
    return unit ? unit->widget() : nullptr;
  });
  SetDialogService(&dialogs);
  // Gives 0 for a window or unit that is not loaded.
  SetWindowHandleResolver([](const UnitRef& window) -> std::intptr_t {
    Unit* unit = Instance().FindUnit(window.window, window.unit);
    return unit ? unit->handle() : 0;
  });
}

bool Application::is_main_thread() const {
  return std::this_thread::get_id() == main_thread_;
}

void Application::SetTemplates(std::span<const WindowTemplate> templates) {
  templates_ = templates;
}

const WindowTemplate* Application::FindTemplate(WindowId id) const {
  // Linear search; when two templates share an id, the first one wins.
  for (const WindowTemplate& t : templates_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

WindowObject* Application::FindWindow(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

// Windows that are closing are left out; the order is by WindowId because windows_ is a std::map.
std::vector<WindowObject*> Application::LoadedWindows() const {
  std::vector<WindowObject*> loaded;
  for (const auto& [id, window] : windows_) {
    if (!window->closing()) loaded.push_back(window.get());
  }
  return loaded;
}

Unit* Application::FindUnit(WindowId window_id, UnitId unit_id) const {
  WindowObject* window = FindWindow(window_id);
  if (window == nullptr) return nullptr;
  return window->FindUnit(unit_id);
}

Unit& Application::RequireUnit(WindowId window, UnitId unit) const {
  Unit* found = FindUnit(window, unit);
  if (found == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return *found;
}

bool Application::LoadWindow(WindowId id, bool modal, std::optional<WindowId> parent_id) {
  // Loading a window that is already open does not build it again. It is restored or brought
  // forward and true is returned, except for a loaded modal window, which is left as it is.
  if (WindowObject* existing = FindWindow(id)) {
    if (!existing->closing()) {
      if (!existing->modal() || !existing->loaded()) {
        QWidget* widget = existing->widget();
        if (widget->isMinimized()) {
          widget->showNormal();
        } else {
          widget->activateWindow();
          widget->raise();
        }
      }
      return true;
    }
    // A window in the middle of closing is closed completely first.
    windows_.erase(id);
  }
  WindowObject* parent = nullptr;
  if (parent_id) {
    parent = FindWindow(*parent_id);
    if (parent == nullptr) return false;
  }
  const WindowTemplate* record = FindTemplate(id);
  if (record == nullptr) return false;

  // Units' handlers must not fire while the window is being built; UnblockEvents only decrements
  // the counter, so a block that was already in place stays.
  BlockEvents();
  auto window = std::make_unique<WindowObject>(*record);
  if (!window->Build(parent)) {
    UnblockEvents();
    return false;
  }
  WindowObject& loaded = *window;
  windows_[id] = std::move(window);
  UnblockEvents();

  // Any handler may close the window, or close it and load a new object under the same id, so the
  // object's identity is checked before each event, and loading counts as done when it has
  // changed.
  for (int event : {events::kCreated, events::kMoved, events::kResized}) {
    if (FindWindow(id) != &loaded) return true;
    RaiseEvent(id, record->window.id, event, {});
  }
  if (FindWindow(id) != &loaded) return true;

  if (modal) {
    // Every other top-level loaded window is disabled, and its previous enabled state is recorded
    // so that WindowDestroyed can restore it.
    for (WindowObject* other : LoadedWindows()) {
      QWidget* w = other->widget();
      if (other == &loaded || w->parentWidget() != nullptr) continue;
      loaded.disabled_windows().emplace_back(w, w->isEnabled());
      w->setEnabled(false);
    }
    loaded.set_modal(true);
  }
  for (const auto& unit : loaded.units()) {
    unit->HandleMessage(messages::kWindowLoaded, 0, 0);
  }
  loaded.set_loaded(true);
  if (record->window.flags & unit_flags::kVisible) return ShowWindow(loaded, modal);
  return true;
}

bool Application::ShowWindow(WindowObject& window, bool modal) {
  const WindowId id = window.id();
  QWidget* widget = window.widget();
  widget->show();

  // The nested loop runs until the window's Destroyed signal. It is skipped if showing the window
  // already removed it, since the signal would then never arrive.
  if (modal && FindWindow(id) == &window) {
    QEventLoop loop;
    connect(&window, &WindowObject::Destroyed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void Application::LoadStartupWindow(WindowId id) {
  if (!LoadWindow(id)) RaiseRuntimeError(kStartupWindowFailed);
}

int Application::RunMessageLoop() {
  loop_started_ = true;
  // If the startup window closed itself during its load events, nothing is left, so the result is
  // 0 without entering the Qt loop.
  if (LoadedWindows().empty()) return 0;
  return QApplication::exec();
}

HandlerResult Application::RaiseEvent(WindowId window_id, UnitId unit_id, int event,
                                      std::span<const std::int32_t> args) {
  // While events are blocked, no handler runs and the result is empty, as if no handler were
  // bound.
  if (event_block_ > 0) return std::nullopt;
  WindowObject* window = FindWindow(window_id);
  if (window == nullptr) RaiseRuntimeError(kEventWindowMissing);
  Handler handler = nullptr;
  if (IsMenuItemId(unit_id)) {
    for (const MenuItemTemplate& item : window->window_template().menu) {
      // The search does not stop at the first match, so the last matching entry's handler is used;
      // the unit loop below works the same way.
      if (item.id == unit_id) handler = item.handler;
    }
  } else {
    Unit* unit = window->FindUnit(unit_id);
    if (unit == nullptr) RaiseRuntimeError(kEventUnitMissing);
    for (const EventBinding& binding : unit->record().events) {
      if (binding.event == event) handler = binding.handler;
    }
  }
  if (handler == nullptr) return std::nullopt;

  EventArgs record;
  record.window = window_id;
  record.unit = unit_id;
  record.event = event;
  // Arguments beyond the record's fixed capacity are dropped silently.
  record.count = static_cast<int>(std::min<std::size_t>(args.size(), record.args.size()));
  std::copy_n(args.begin(), record.count, record.args.begin());
  // The source is saved and restored so that a nested event reports its own source, and the outer
  // handler sees its own source again afterwards.
  const auto previous = current_source_;
  current_source_ = {window_id, unit_id};
  const HandlerResult result = handler(record);
  current_source_ = previous;
  return result;
}

WindowHandle Application::RegisterHandle(Unit* unit) {
  std::lock_guard lock(mutex_);
  // Handles count up from 0x10000 and are never reused; the mutex is needed because worker threads
  // look handles up through SendWindowMessage.
  const WindowHandle handle = next_handle_++;
  handles_[handle] = unit;
  return handle;
}

void Application::UnregisterHandle(WindowHandle handle) {
  std::lock_guard lock(mutex_);
  handles_.erase(handle);
}

Unit* Application::UnitOfHandle(WindowHandle handle) const {
  std::lock_guard lock(mutex_);
  const auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second;
}

MessageParam Application::SendWindowMessage(WindowHandle handle, std::uint32_t message,
                                            MessageParam wparam, MessageParam lparam) {
  auto deliver = [this, handle, message, wparam, lparam]() -> MessageParam {
    Unit* unit = UnitOfHandle(handle);
    // No message reaches a unit whose window is closed, even before its
    // widgets are deleted.
    if (unit == nullptr || FindWindow(unit->window().id()) != &unit->window()) return 0;
    return unit->HandleMessage(message, wparam, lparam);
  };
  // A blocking queued call made from the UI thread itself would wait for itself, so on that thread
  // the message is delivered directly.
  if (is_main_thread()) return deliver();
  MessageParam result = 0;
  QMetaObject::invokeMethod(this, deliver, Qt::BlockingQueuedConnection, &result);
  return result;
}

void Application::AddIdleCallback(QWidget* window, IdleRoutine routine) {
  idle_callbacks_.emplace_back(window, std::move(routine));
}

void Application::AddExitRoutine(void (*routine)(int)) {
  if (std::find(exit_routines_.begin(), exit_routines_.end(), routine) == exit_routines_.end()) {
    exit_routines_.push_back(routine);
  }
}

void Application::OnAboutToBlock() {
  if (in_idle_ || shutting_down_) return;
  in_idle_ = true;
  // Routines whose widget has been destroyed are dropped; the loop then runs on a copy, so a
  // routine may add callbacks without disturbing the iteration.
  std::erase_if(idle_callbacks_, [](const auto& entry) { return entry.first.isNull(); });
  for (auto& [window, routine] : std::vector(idle_callbacks_)) {
    if (!window.isNull()) routine();
  }
  // An idle period begins at the first pass after activity; elapsed is measured in clock ticks
  // from that start.
  if (!idle_period_) {
    idle_period_ = true;
    idle_start_ = CurrentClock().TickCount();
    idle_done_.clear();
  }
  bool more = false;
  const std::int32_t elapsed = static_cast<std::int32_t>(CurrentClock().TickCount() - idle_start_);
  for (WindowObject* window : LoadedWindows()) {
    if (std::find(idle_done_.begin(), idle_done_.end(), window->id()) != idle_done_.end()) continue;
    const std::int32_t args[] = {elapsed};
    const HandlerResult result =
        RaiseEvent(window->id(), window->window_template().window.id, events::kIdle, args);
    // A window whose idle handler answers nonzero is asked again on the next pass. One answering
    // zero, or having no handler, rests until new activity ends the period: with A answering 1 and
    // B answering 0, only A is called again, with a larger elapsed value.
    if (result && *result != 0) {
      more = true;
    } else {
      idle_done_.push_back(window->id());
    }
  }
  if (more && !idle_wakeup_pending_) {
    // Another idle pass as soon as the queue is empty again.
    idle_wakeup_pending_ = true;
    // The zero-delay timer wakes the dispatcher so it blocks again and produces another pass;
    // while the flag is set, OnAwake does not count that wake-up as activity.
    QTimer::singleShot(0, this, [this] { idle_wakeup_pending_ = false; });
  }
  in_idle_ = false;
}

void Application::OnAwake() {
  // A message other than our own idle wake-up ends the idle period.
  if (!idle_wakeup_pending_) idle_period_ = false;
}

void Application::WindowDestroyed(WindowObject* window) {
  for (const auto& [widget, enabled] : window->disabled_windows()) {
    if (widget) widget->setEnabled(enabled);
  }
  const auto it = windows_.find(window->id());
  // Only the object still registered under that id is removed. release() comes before erase so the
  // map does not delete it, and deleteLater defers deletion because the window may still be on the
  // call stack.
  if (it != windows_.end() && it->second.get() == window) {
    it->second.release();
    windows_.erase(it);
    window->deleteLater();
  }
  // Closing the last window ends the loop only after RunMessageLoop has started, and not while
  // Terminate is clearing windows.
  if (windows_.empty() && loop_started_ && !shutting_down_) QApplication::quit();
}

void Application::EndProgram(int exit_code) {
  BlockEvents();
  // From a worker, the UI thread runs Terminate and the worker waits. If the call comes back and
  // no shutdown had begun before, the worker ends the process itself; otherwise it sleeps while
  // the shutdown already under way ends the process.
  if (!is_main_thread()) {
    const bool already = shutting_down_;
    QMetaObject::invokeMethod(
        this, [this, exit_code] { Terminate(exit_code, true); }, Qt::BlockingQueuedConnection);
    if (!already) std::_Exit(exit_code);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  Terminate(exit_code, true);
}

void Application::EndAfterRuntimeError() {
  Terminate(-1, false);
}

void Application::SetErrorHandler(ErrorHandler handler) {
  error_handler_ = handler;
}

bool Application::CallErrorHandler(int code, TextView message) {
  // The re-entry guard sends an error raised inside the handler straight to the error box.
  if (error_handler_ == nullptr || error_handler_running_) return false;
  error_handler_running_ = true;
  const bool handled = error_handler_(code, message);
  error_handler_running_ = false;
  return handled;
}

void Application::Terminate(int exit_code, bool run_exit_routines) {
  BlockEvents();
  shutting_down_ = true;
  idle_callbacks_.clear();
  // Windows are destroyed before exit routines run, and each routine receives its position in
  // registration order, starting at 0.
  windows_.clear();
  if (run_exit_routines) {
    const auto routines = exit_routines_;
    for (std::size_t i = 0; i < routines.size(); ++i) routines[i](static_cast<int>(i));
  }
  exit_routines_.clear();
  OpenFiles::Instance().CloseAll();
  StopAllSounds();
  WaitForSoundPlayers();
  if (exit_handler_) {
    exit_handler_(exit_code);  // tests unwind from here
  }
  // std::_Exit skips atexit routines and static destructors, so C streams are flushed here, and
  // files and sound players are dealt with beforehand.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

DesktopOpener& Application::desktop() const {
  static XdgOpener xdg;
  // With no opener set, the xdg opener is used.
  return desktop_ ? *desktop_ : xdg;
}

void Application::SetDesktopOpener(DesktopOpener* opener) {
  desktop_ = opener;
}

void Application::SetExitHandlerForTesting(std::function<void(int)> handler) {
  exit_handler_ = std::move(handler);
}

void Application::ResetForTesting() {
  BlockEvents();
  windows_.clear();
  idle_callbacks_.clear();
  exit_routines_.clear();
  // Reset after BlockEvents, so the counter ends at zero and events flow again.
  event_block_ = 0;
  current_source_ = {0, 0};
  loop_started_ = false;
  shutting_down_ = false;
  idle_period_ = false;
  error_handler_ = nullptr;
}

Unit* Application::UnitOfWidget(QWidget* widget) const {
  if (widget == nullptr) return nullptr;
  // Only widgets whose top-level window is a WindowWidget belong to units, and a window that is no
  // longer registered gives nullptr.
  auto* top = qobject_cast<WindowWidget*>(widget->window());
  if (top == nullptr) return nullptr;
  WindowObject& window = top->window_object();
  if (FindWindow(window.id()) != &window) return nullptr;
  Unit* unit = window.UnitOfWidget(widget);
  // The window's own client area is not a unit that takes the focus.
  return unit == window.window_unit() ? nullptr : unit;
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  auto* top = qobject_cast<WindowWidget*>(widget->window());
  if (top == nullptr) return false;
  // A true answer from PreTranslate stops Qt from delivering the event further.
  return top->window_object().PreTranslate(watched, event);
}

}  // namespace tsx
