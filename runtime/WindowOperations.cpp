// Window and unit operations on the live widgets of the window runtime.

#include "runtime/core/WindowOperations.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <set>

#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

// Template units destroyed by DestroyUnit, by handle. The window keeps their
// objects (hidden) until it goes; to these operations they no longer exist.
std::set<WindowHandle>& DestroyedUnits() {
  static std::set<WindowHandle> destroyed;
  return destroyed;
}

// The one unit whose drawing is suspended, and whether its updates were on.
struct RedrawLock {
  WindowHandle unit = 0;
  QPointer<QWidget> widget;
  bool updates_were_enabled = true;
};
RedrawLock& CurrentRedrawLock() {
  static RedrawLock lock;
  return lock;
}

bool IsWindowUnit(const Unit& unit) {
  return &unit == unit.window().window_unit();
}

Unit* FindLiveUnit(WindowId window_id, UnitId unit_id) {
  WindowObject* window = Application::Instance().FindWindow(window_id);
  if (window == nullptr) return nullptr;
  Unit* unit = unit_id == 0 ? window->window_unit() : window->FindUnit(unit_id);
  if (unit == nullptr || DestroyedUnits().count(unit->handle()) != 0) return nullptr;
  return unit;
}

Unit& RequireLiveUnit(WindowId window, UnitId unit) {
  Unit* found = FindLiveUnit(window, unit);
  if (found == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return *found;
}

// Whether the unit is still there for these operations.
bool IsLive(WindowHandle handle) {
  const Unit* unit = Application::Instance().UnitOfHandle(handle);
  return unit != nullptr && DestroyedUnits().count(handle) == 0 &&
         Application::Instance().FindWindow(unit->window().id()) == &unit->window();
}

const UnitRef* RefOf(const Value& value) {
  return value.As<UnitRef>();
}

Unit& RequireLiveUnit(const Value& reference) {
  const UnitRef* ref = RefOf(reference);
  if (ref == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return RequireLiveUnit(ref->window, ref->unit);
}

// The widget child windows and units are placed in: a window's client area.
QWidget* HostWidget(Unit& unit) {
  if (IsWindowUnit(unit)) return unit.window().widget()->client();
  return unit.widget();
}

// Windows marked closing by these operations whose close is still to come,
// by the handle of their window unit.
std::set<WindowHandle>& PendingCloses() {
  static std::set<WindowHandle> pending;
  return pending;
}

void MarkClosing(WindowObject& window) {
  if (!window.closing()) PendingCloses().insert(window.window_unit()->handle());
  window.set_closing(true);
}

bool IsLoaded(WindowId id) {
  const WindowObject* window = Application::Instance().FindWindow(id);
  return window != nullptr && !window->closing();
}

// Closes a window now: its units are told, event 2 is raised and it leaves
// the loaded windows before this returns. It is not asked whether it may
// close.
void CloseWindowAtOnce(WindowObject& window) {
  // A window that is closing without our mark has closed already and only
  // waits for its destruction.
  const bool closed =
      window.closing() && PendingCloses().erase(window.window_unit()->handle()) == 0;
  window.set_closing(true);
  if (!closed) {
    WindowWidget* widget = window.widget();
    // A window placed inside another closes as a window of its own.
    if (!widget->isWindow()) widget->setParent(nullptr);
    widget->close();
  }
  // The window finishes its destruction in a call it queued on itself.
  QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
}

// A template unit's widget goes out of sight for good.
void DestroyTemplateUnit(Unit& unit) {
  if (QWidget* w = unit.widget()) {
    w->hide();
    w->setEnabled(false);
  }
  DestroyedUnits().insert(unit.handle());
}

void DestroyNow(Unit& unit) {
  if (IsWindowUnit(unit)) {
    CloseWindowAtOnce(unit.window());
  } else {
    DestroyTemplateUnit(unit);
  }
}

// Posts the deferred-destruction message to the unit: it acts when the loop
// handles it, provided the unit is still there.
void PostDeferredDestroy(WindowHandle handle) {
  Application& app = Application::Instance();
  QMetaObject::invokeMethod(
      &app,
      [handle] {
        if (IsLive(handle)) DestroyNow(*Application::Instance().UnitOfHandle(handle));
      },
      Qt::QueuedConnection);
}

void Destroy(Unit& unit, bool at_once) {
  if (IsWindowUnit(unit)) MarkClosing(unit.window());
  if (at_once) {
    DestroyNow(unit);
  } else {
    PostDeferredDestroy(unit.handle());
  }
}

// Takes a unit placed inside another window's widgets back out when that
// window or widget goes, before Qt would delete the unit's widget with it. A
// window is closed with its host, as child windows are; a unit returns,
// hidden and destroyed, to its own window.
void RescueWhenHostGoes(Unit& unit, Unit& host_unit, QWidget* host) {
  QWidget* guest = unit.widget();
  const WindowHandle handle = unit.handle();
  // The host window is destroyed: the guest goes with it, at once.
  QWidget* host_window = host_unit.window().widget();
  QObject::connect(&host_unit.window(), &WindowObject::Destroyed, guest,
                   [handle, guest, host_window] {
                     Unit* unit = Application::Instance().UnitOfHandle(handle);
                     if (unit == nullptr || unit->window().widget() == host_window ||
                         !host_window->isAncestorOf(guest)) {
                       return;
                     }
                     if (IsWindowUnit(*unit)) {
                       CloseWindowAtOnce(unit->window());
                     } else {
                       guest->setParent(unit->window().widget()->client());
                       DestroyTemplateUnit(*unit);
                     }
                   });
  // The host widget is deleted some other way (the host unit is rebuilt, or
  // the runtime drops every window): no events now, the guest is only saved.
  QObject::connect(host, &QObject::destroyed, guest, [handle, guest](QObject* gone) {
    if (guest->parent() != gone) return;
    Unit* unit = Application::Instance().UnitOfHandle(handle);
    if (unit == nullptr) return;
    if (IsWindowUnit(*unit)) {
      guest->setParent(nullptr);
      MarkClosing(unit->window());
      PostDeferredDestroy(handle);
    } else {
      guest->setParent(unit->window().widget()->client());
      DestroyTemplateUnit(*unit);
    }
    guest->hide();
  });
}

void MoveInto(Unit& unit, Unit& parent) {
  QWidget* guest = unit.widget();
  QWidget* host = HostWidget(parent);
  if (guest == nullptr || host == nullptr || unit.handle() == parent.handle()) return;
  // A widget cannot live inside itself.
  if (guest == host || guest->isAncestorOf(host)) return;
  if (guest->parentWidget() == host) return;
  const QPoint position = guest->pos();
  const bool visible = !guest->isHidden();
  guest->setParent(host);
  guest->move(position);
  guest->setVisible(visible);
  RescueWhenHostGoes(unit, parent, host);
}

bool IsWindowUnitType(std::uint32_t type) {
  constexpr std::uint32_t kUnitTypeFamily = 0xFFFF0000;
  if (type == unit_types::kMenuItem) return false;
  if (type == static_cast<std::uint32_t>(TypeCode::kComObject) ||
      type == static_cast<std::uint32_t>(TypeCode::kVariant)) {
    return false;
  }
  return (type & kUnitTypeFamily) != 0 && (type & 0x80000000) == 0;
}

void SetStaysOnTop(QWidget* window, bool on) {
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == window->windowFlags()) return;
  if (QWindow* native = window->windowHandle()) {
    // Tell the window system without re-creating (and so hiding) the window.
    window->overrideWindowFlags(flags);
    native->setFlags(flags);
  } else {
    window->setWindowFlags(flags);
  }
}

QSize ClientSize(const Unit& unit) {
  if (IsWindowUnit(unit)) return unit.window().widget()->client()->size();
  const QWidget* w = unit.widget();
  if (w == nullptr) return unit.Geometry().size();
  if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(w)) {
    return scroll->viewport()->size();
  }
  return w->contentsRect().size();
}

void Move(Unit& unit, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
          std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  const QRect old = unit.Geometry();
  QRect rect = old;
  if (left) rect.moveLeft(*left);
  if (top) rect.moveTop(*top);
  if (width && *width != -1) rect.setWidth(std::max(0, *width));
  if (height && *height != -1) rect.setHeight(std::max(0, *height));
  if (rect == old) return;
  unit.SetGeometry(rect);
  if (QWidget* w = unit.widget()) w->update();
}

std::int32_t SendToUnit(Unit& unit, std::int32_t message, std::int32_t first, std::int32_t second) {
  return static_cast<std::int32_t>(Application::Instance().SendWindowMessage(
      unit.handle(), static_cast<std::uint32_t>(message), first, second));
}

void Focus(Unit& unit) {
  QWidget* w = unit.widget();
  if (w == nullptr) return;
  if (IsWindowUnit(unit)) {
    w->activateWindow();
    QWidget* inside = w->focusWidget();
    (inside ? inside : w)->setFocus(Qt::OtherFocusReason);
    return;
  }
  w->setFocus(Qt::OtherFocusReason);
}

void Stack(Unit& unit, std::optional<std::int32_t> level) {
  const std::int32_t clamped = std::clamp(level.value_or(1), 1, 4);
  QWidget* w = unit.widget();
  if (w == nullptr) return;
  if (!w->isWindow()) {
    // Units inside a window are never on top of other windows.
    if (clamped == 1 || clamped == 3) w->raise();
    if (clamped == 2) w->lower();
    return;
  }
  switch (clamped) {
    case 1:
      w->raise();
      break;
    case 2:
      SetStaysOnTop(w, false);
      w->lower();
      break;
    case 3:
      SetStaysOnTop(w, true);
      w->raise();
      break;
    default:
      SetStaysOnTop(w, false);
      break;
  }
}

void Unlock() {
  RedrawLock& lock = CurrentRedrawLock();
  if (QWidget* w = lock.widget.data()) w->setUpdatesEnabled(lock.updates_were_enabled);
  lock = RedrawLock{};
}

void Lock(Unit& unit) {
  RedrawLock& lock = CurrentRedrawLock();
  // A locked unit that has gone no longer holds the lock.
  if (lock.unit != 0 && !IsLive(lock.unit)) Unlock();
  QWidget* w = unit.widget();
  if (w == nullptr || lock.unit != 0) return;
  lock.unit = unit.handle();
  lock.widget = w;
  lock.updates_were_enabled = w->updatesEnabled();
  w->setUpdatesEnabled(false);
}

}  // namespace

bool LoadWindow(WindowId window_id, std::optional<WindowId> parent, bool modal) {
  Application& app = Application::Instance();
  if (WindowObject* existing = app.FindWindow(window_id); existing && existing->closing()) {
    // Its destruction completes, with its events, before the new copy loads.
    CloseWindowAtOnce(*existing);
  }
  // A loaded window is only brought forward, whatever the parent.
  if (parent && !IsLoaded(window_id) && !IsLoaded(*parent)) return false;
  return app.LoadWindow(window_id, modal, parent);
}

bool LoadWindow(const Value& window, const Value& parent, std::optional<bool> modal) {
  const UnitRef* ref = RefOf(window);
  if (ref == nullptr) return false;
  std::optional<WindowId> owner;
  if (!parent.IsLeftOut()) {
    const UnitRef* parent_ref = RefOf(parent);
    if (parent_ref != nullptr && parent_ref->type == unit_types::kWindow) {
      owner = parent_ref->window;
    } else if (!IsLoaded(ref->window)) {
      return false;
    }
  }
  return LoadWindow(ref->window, owner, modal.value_or(false));
}

void DestroyUnit(WindowId window, UnitId unit, bool at_once) {
  Destroy(RequireLiveUnit(window, unit), at_once);
}

void DestroyUnit(const Value& unit, std::optional<bool> at_once) {
  Destroy(RequireLiveUnit(unit), at_once.value_or(false));
}

bool IsUnitCreated(WindowId window, UnitId unit) {
  return FindLiveUnit(window, unit) != nullptr;
}

bool IsUnitCreated(const Value& unit) {
  const UnitRef* ref = RefOf(unit);
  return ref != nullptr && IsUnitCreated(ref->window, ref->unit);
}

std::int32_t UnitHandle(WindowId window, UnitId unit) {
  return RequireLiveUnit(window, unit).handle();
}

std::int32_t UnitHandle(const Value& unit) {
  return RequireLiveUnit(unit).handle();
}

std::int32_t ClientWidth(WindowId window, UnitId unit) {
  return ClientSize(RequireLiveUnit(window, unit)).width();
}
std::int32_t ClientWidth(const Value& unit) {
  return ClientSize(RequireLiveUnit(unit)).width();
}
std::int32_t ClientHeight(WindowId window, UnitId unit) {
  return ClientSize(RequireLiveUnit(window, unit)).height();
}
std::int32_t ClientHeight(const Value& unit) {
  return ClientSize(RequireLiveUnit(unit)).height();
}

void MoveUnit(WindowId window, UnitId unit, std::optional<std::int32_t> left,
              std::optional<std::int32_t> top, std::optional<std::int32_t> width,
              std::optional<std::int32_t> height) {
  Move(RequireLiveUnit(window, unit), left, top, width, height);
}
void MoveUnit(const Value& unit, std::optional<std::int32_t> left, std::optional<std::int32_t> top,
              std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  Move(RequireLiveUnit(unit), left, top, width, height);
}

void SetParentWindow(WindowId window, UnitId unit, WindowId parent_window, UnitId parent_unit) {
  Unit& moved = RequireLiveUnit(window, unit);
  Unit& parent = RequireLiveUnit(parent_window, parent_unit);
  MoveInto(moved, parent);
}

void SetParentWindow(const Value& unit, const Value& new_parent) {
  Unit& moved = RequireLiveUnit(unit);
  const UnitRef* parent_ref = RefOf(new_parent);
  if (parent_ref == nullptr || !IsWindowUnitType(parent_ref->type)) return;
  MoveInto(moved, RequireLiveUnit(parent_ref->window, parent_ref->unit));
}

std::int32_t SendWindowMessage(WindowId window, UnitId unit, std::int32_t message,
                               std::int32_t first, std::int32_t second) {
  return SendToUnit(RequireLiveUnit(window, unit), message, first, second);
}
std::int32_t SendWindowMessage(const Value& unit, std::int32_t message, std::int32_t first,
                               std::int32_t second) {
  return SendToUnit(RequireLiveUnit(unit), message, first, second);
}

void SetFocusTo(WindowId window, UnitId unit) {
  Focus(RequireLiveUnit(window, unit));
}
void SetFocusTo(const Value& unit) {
  Focus(RequireLiveUnit(unit));
}

void SetZOrder(WindowId window, UnitId unit, std::optional<std::int32_t> level) {
  Stack(RequireLiveUnit(window, unit), level);
}
void SetZOrder(const Value& unit, std::optional<std::int32_t> level) {
  Stack(RequireLiveUnit(unit), level);
}

void LockRedraw(WindowId window, UnitId unit) {
  Lock(RequireLiveUnit(window, unit));
}
void LockRedraw(const Value& unit) {
  Lock(RequireLiveUnit(unit));
}
void UnlockRedraw(WindowId window, UnitId unit) {
  RequireLiveUnit(window, unit);
  Unlock();
}
void UnlockRedraw(const Value& unit) {
  RequireLiveUnit(unit);
  Unlock();
}

}  // namespace tsx
