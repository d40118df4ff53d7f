// Reading and writing unit properties by index: the eight common ones here,
// a type's own through its unit.

#include <QWidget>

#include "commands/ConversionCommands.h"
#include "platform/qt/FontMapping.h"
#include "runtime/Application.h"
#include "runtime/MenuBar.h"
#include "runtime/WindowObject.h"
#include "runtime/core/LogFont.h"
#include "runtime/core/RuntimeApi.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

// The first message is raised when the window itself is addressed, the second when a unit inside
// an unloaded window is.
constexpr TextView kWindowNotLoaded = "指定窗口尚未载入";
constexpr TextView kUnitWindowNotLoaded = "未载入欲访问窗口组件所在的窗口";

namespace cp = common_properties;

// The unit, or the runtime error that fits a window that is not loaded.
Unit& UnitFor(WindowId window_id, UnitId unit_id) {
  Application& app = Application::Instance();
  WindowObject* window = app.FindWindow(window_id);
  if (window == nullptr) {
    // A unit id of 0, or one whose top byte is the window-record tag, counts as addressing the
    // window itself.
    RaiseRuntimeError(unit_id == 0 || (unit_id & 0xFF000000) == kWindowRecordTag
                          ? kWindowNotLoaded
                          : kUnitWindowNotLoaded);
  }
  // Id 0 is the window's own unit; every other id must name a live unit of that window.
  if (unit_id == 0) return *window->window_unit();
  return app.RequireUnit(window_id, unit_id);
}

bool IsFontProperty(const Unit& unit, int own_index) {
  // An own index outside the type's property list is simply not a font, so no out-of-range lookup
  // happens.
  return own_index >= 0 && own_index < static_cast<int>(unit.type().properties.size()) &&
         unit.type().properties[own_index].kind == PropertyKind::kFont;
}

// The menu of the window that has the item, or the runtime error.
MenuBarModel& MenuFor(WindowId window_id, UnitId item) {
  WindowObject* window = Application::Instance().FindWindow(window_id);
  if (window == nullptr) RaiseRuntimeError(kUnitWindowNotLoaded);
  MenuBarModel* menu = window->menu();
  // A loaded window without a menu, or without this item, is the missing-unit error rather than
  // the not-loaded one.
  if (menu == nullptr || !menu->HasItem(item)) RaiseRuntimeError(errors::kMissingUnit);
  return *menu;
}

}  // namespace

void SetWindowTemplates(std::span<const WindowTemplate> templates) {
  Application::Instance().SetTemplates(templates);
}

void LoadStartupWindow(WindowId window) {
  Application::Instance().LoadStartupWindow(window);
}

int RunMessageLoop() {
  return Application::Instance().RunMessageLoop();
}

void EndProgram(int exit_code) {
  Application::Instance().EndProgram(exit_code);
}

std::pair<WindowId, UnitId> CurrentEventSource() {
  return Application::Instance().current_event_source();
}

Value ReadProperty(WindowId window, UnitId unit_id, int index, int font_field) {
  // Menu-item ids skip the common properties; the index goes to the menu as one of its own four
  // item properties.
  if (IsMenuItemId(unit_id)) return MenuFor(window, unit_id).GetItemProperty(unit_id, index);
  Unit& unit = UnitFor(window, unit_id);
  const QRect geometry = unit.Geometry();
  switch (index) {
    case cp::kLeft:
      return geometry.x();
    case cp::kTop:
      return geometry.y();
    case cp::kWidth:
      return geometry.width();
    case cp::kHeight:
      return geometry.height();
    case cp::kTag:
      return unit.tag();
    case cp::kVisible:
      // Without a widget the answer comes from the flags in the unit's record.
      return unit.widget() ? unit.widget()->isVisible()
                           : (unit.record().flags & unit_flags::kVisible) != 0;
    case cp::kDisable:
      return unit.widget() ? !unit.widget()->isEnabled()
                           : (unit.record().flags & unit_flags::kDisabled) != 0;
    case cp::kMousePointer:
      return unit.cursor();
    default:
      break;
  }
  // Own properties are numbered after the common ones: index kFirstOwn is own property 0.
  const int own = index - cp::kFirstOwn;
  Value value = unit.GetProperty(own);
  // With a font field chosen, only that field is read out of the font's bytes; a value that is not
  // bytes is read as an empty font.
  if (font_field != kWholeFont && IsFontProperty(unit, own)) {
    const Bytes* bytes = value.As<Bytes>();
    return ReadFontField(bytes ? BytesView(*bytes) : BytesView(), font_field, ScreenDpiY());
  }
  return value;
}

void WriteProperty(WindowId window, UnitId unit_id, int index, const Value& value, int font_field) {
  if (IsMenuItemId(unit_id)) {
    MenuFor(window, unit_id).SetItemProperty(unit_id, index, value);
    return;
  }
  Unit& unit = UnitFor(window, unit_id);
  switch (index) {
    case cp::kLeft:
    case cp::kTop:
    case cp::kWidth:
    case cp::kHeight: {
      // Each index changes one edge only: a rect of (10, 20, 100, 50) written with width 80
      // becomes (10, 20, 80, 50), while a new left keeps the width.
      QRect rect = unit.Geometry();
      const int v = ToInteger(value);
      if (index == cp::kLeft) rect.moveLeft(v);
      if (index == cp::kTop) rect.moveTop(v);
      if (index == cp::kWidth) rect.setWidth(v);
      if (index == cp::kHeight) rect.setHeight(v);
      unit.SetGeometry(rect);
      return;
    }
    case cp::kTag:
      unit.set_tag(ToText(value));
      return;
    case cp::kVisible:
      // For a unit without a widget the write to visible or disable is dropped; for disable, any
      // nonzero value disables.
      if (unit.widget()) unit.widget()->setVisible(ToInteger(value) != 0);
      return;
    case cp::kDisable:
      if (unit.widget()) unit.widget()->setEnabled(ToInteger(value) == 0);
      return;
    case cp::kMousePointer:
      unit.set_cursor(ToBytes(value));
      return;
    default:
      break;
  }
  const int own = index - cp::kFirstOwn;
  Value stored = value;
  if (font_field != kWholeFont && IsFontProperty(unit, own)) {
    // Writing one font field reads the whole current font, replaces that field and stores the
    // whole font back.
    const Value current = unit.GetProperty(own);
    const Bytes* bytes = current.As<Bytes>();
    stored =
        WriteFontField(bytes ? BytesView(*bytes) : BytesView(), font_field, value, ScreenDpiY());
  }
  // When the unit reports that the change needs it, its window rebuilds the unit.
  if (unit.PropertyChanged(own, stored)) unit.window().RebuildUnit(unit);
}

}  // namespace tsx
