#pragma once
// The live object of one unit inside a loaded window. Each unit type in
// controls/ derives from it; the runtime talks to units only through this
// interface.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/UnitType.h"

namespace tsx {

// A stable integer standing for a unit's window, as window handles do.
using WindowHandle = std::int32_t;
using MessageParam = std::intptr_t;

class Unit {
 public:
  Unit(UnitCreation& creation, const UnitType& type);
  virtual ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // The unit's widget; units that never show (timers, dialogs) have none.
  virtual QWidget* widget() const = 0;

  // Own properties by 0-based own index (property index - 8). A write
  // returns true when the unit must be rebuilt from its property data.
  virtual bool PropertyChanged(int own_index, const Value& value);
  virtual Value GetProperty(int own_index) const;

  // Keyboard navigation asks before it acts on Enter and Tab.
  virtual bool WantsKey(int virtual_key) const;
  virtual bool IsDefaultButton() const { return false; }
  // Activation by the default-button rule, a mnemonic or the arrow keys.
  virtual void Click() {}
  // The arrow keys moved the focus onto the unit: a radio button checks
  // itself without raising its click event.
  virtual void CheckByFocus() {}
  // The focus is leaving: the unit may settle its content before the
  // runtime raises the focus-lost event.
  virtual void BeforeFocusLost() {}

  // Where a docked type (state bit 0x100000) keeps the unit when the
  // window is resized.
  enum class DockSide { kNone, kTop, kBottom };
  virtual DockSide dock_side() const { return DockSide::kNone; }
  // The caption a mnemonic is looked up in and the window-text messages
  // read and write; empty, and ignored, for units without one.
  virtual Text Caption() const { return {}; }
  virtual void SetCaption(TextView) {}

  // A window message sent to the unit's handle. The base answers the
  // messages every unit has (text, close) and 0 to the others.
  virtual MessageParam HandleMessage(std::uint32_t message, MessageParam wparam,
                                     MessageParam lparam);

  // Called once when the window is destroyed, for types with the clean-up bit.
  virtual void CleanUp() {}

  // Position and size as the common properties 0-3 see them: relative to
  // the container's client area (screen coordinates and outer size for a
  // window). Units without a widget keep them as stored values.
  virtual QRect Geometry() const;
  virtual void SetGeometry(const QRect& rect);

  HandlerResult Raise(int event, std::initializer_list<std::int32_t> args = {});

  const UnitType& type() const { return type_; }
  const UnitTemplate& record() const { return record_; }
  UnitId id() const { return record_.id; }
  WindowObject& window() const { return window_; }
  WindowHandle handle() const { return handle_; }
  const std::vector<Value>& properties() const { return properties_; }
  Text tag() const { return tag_; }
  void set_tag(Text tag) { tag_ = std::move(tag); }
  Bytes cursor() const { return cursor_; }
  void set_cursor(Bytes cursor) { cursor_ = std::move(cursor); }

 protected:
  // Stores a normalised value; returns it.
  const Value& Store(int own_index, const Value& value);
  std::int32_t IntProperty(int own_index) const;
  bool BoolProperty(int own_index) const;
  Text TextProperty(int own_index) const;
  Bytes BytesProperty(int own_index) const;

  std::vector<Value> properties_;

 private:
  WindowObject& window_;
  const UnitTemplate& record_;
  const UnitType& type_;
  WindowHandle handle_ = 0;
  Text tag_;
  Bytes cursor_;
  QRect stored_geometry_;
};

// Window messages the runtime and the units understand; the numbers are the
// ones stored data and other programs speak.
namespace messages {
inline constexpr std::uint32_t kSetText = 0x000C;
inline constexpr std::uint32_t kGetText = 0x000D;
inline constexpr std::uint32_t kGetTextLength = 0x000E;
inline constexpr std::uint32_t kClose = 0x0010;
inline constexpr std::uint32_t kDockLayout = 0x8004;
inline constexpr std::uint32_t kDeferredDestroy = 0x8065;
inline constexpr std::uint32_t kDataBindingRefresh = 0x806F;
inline constexpr std::uint32_t kSpeechFeedback = 0x8075;
inline constexpr std::uint32_t kWindowLoaded = 0x8076;
inline constexpr std::uint32_t kPaintBackground = 0x8389;
inline constexpr std::uint32_t kEndProgram = 0x83E7;
inline constexpr MessageParam kPaintBackgroundAnswer = 20141111;
}  // namespace messages

}  // namespace tsx
