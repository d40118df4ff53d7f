/*
 * Gives every unit its shared behaviour. On construction a unit takes its own property values and
 * its template record, and registers a handle with the application; the destructor removes that
 * handle. Geometry goes to the widget when there is one, and otherwise to values first taken from
 * the record. Writes pass through Store, which normalises them against the type's descriptor, and
 * the typed getters convert what is read. HandleMessage answers the text and close messages
 * through Caption and SetCaption. Raise forwards events only while the unit's window is still
 * loaded.
 */
#include "runtime/Unit.h"

#include <algorithm>
#include <cstring>

#include "commands/ConversionCommands.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"

namespace tsx {

Unit::Unit(UnitCreation& creation, const UnitType& type)
    : properties_(std::move(creation.properties)),
      window_(creation.window),
      record_(creation.record),
      type_(type),
      stored_geometry_(record_.left, record_.top, record_.width, record_.height) {
  handle_ = Application::Instance().RegisterHandle(this);
}

QRect Unit::Geometry() const {
  const QWidget* w = widget();
  // Units without a widget, such as timers, report and keep the stored rectangle.
  return w ? w->geometry() : stored_geometry_;
}

void Unit::SetGeometry(const QRect& rect) {
  if (QWidget* w = widget()) {
    w->setGeometry(rect);
  } else {
    stored_geometry_ = rect;
  }
}

Unit::~Unit() {
  Application::Instance().UnregisterHandle(handle_);
}

bool Unit::PropertyChanged(int own_index, const Value& value) {
  // The base stores the value and asks for no rebuild; derived types that must recreate their
  // widget return true instead.
  Store(own_index, value);
  return false;
}

Value Unit::GetProperty(int own_index) const {
  // An out-of-range index reads as an empty Value rather than failing.
  if (own_index < 0 || own_index >= static_cast<int>(properties_.size())) return {};
  return properties_[own_index];
}

bool Unit::WantsKey(int) const {
  return false;
}

MessageParam Unit::HandleMessage(std::uint32_t message, MessageParam wparam, MessageParam lparam) {
  switch (message) {
    case messages::kClose:
      if (QWidget* w = widget()) w->close();
      return 0;
    case messages::kSetText:
      // lParam: a zero-terminated GBK text.
      SetCaption(lparam ? TextView(reinterpret_cast<const char*>(lparam)) : TextView());
      return 1;
    case messages::kGetText: {
      // wParam: the buffer's size; lParam: the buffer. The copy is cut to
      // fit with its terminator; the answer is the number of bytes copied.
      if (wparam <= 0 || lparam == 0) return 0;
      const Text caption = Caption();
      // The length is counted in bytes. For example, with a size of 5 and the caption "abcdefg", n
      // is 4; "abcd" and a terminator are written, and the answer is 4.
      const std::size_t n = std::min(caption.size(), static_cast<std::size_t>(wparam - 1));
      char* buffer = reinterpret_cast<char*>(lparam);
      std::memcpy(buffer, caption.data(), n);
      buffer[n] = '\0';
      return static_cast<MessageParam>(n);
    }
    case messages::kGetTextLength:
      // The byte length, without the terminator.
      return static_cast<MessageParam>(Caption().size());
    default:
      return 0;
  }
}

HandlerResult Unit::Raise(int event, std::initializer_list<std::int32_t> args) {
  Application& app = Application::Instance();
  // A unit whose window has gone raises nothing while it waits to be deleted.
  if (app.FindWindow(window_.id()) != &window_) return std::nullopt;
  return app.RaiseEvent(window_.id(), record_.id, event, args);
}

const Value& Unit::Store(int own_index, const Value& value) {
  // A static empty value is returned so that the returned reference stays valid for an
  // out-of-range index.
  static const Value kNothing;
  if (own_index < 0 || own_index >= static_cast<int>(properties_.size())) return kNothing;
  // The value is normalised by the descriptor at the same own index in the type's table.
  properties_[own_index] = NormaliseProperty(type_.properties[own_index], value);
  return properties_[own_index];
}

std::int32_t Unit::IntProperty(int own_index) const {
  return ToInteger(GetProperty(own_index));
}
bool Unit::BoolProperty(int own_index) const {
  return ToInteger(GetProperty(own_index)) != 0;
}
Text Unit::TextProperty(int own_index) const {
  return ToText(GetProperty(own_index));
}
Bytes Unit::BytesProperty(int own_index) const {
  const Value value = GetProperty(own_index);
  // Values that are not Bytes read as empty; they are not converted.
  if (const Bytes* bytes = value.As<Bytes>()) return *bytes;
  return {};
}

}  // namespace tsx
