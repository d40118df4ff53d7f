/*
 * Builds and drives one loaded window. Build creates the window unit, the optional menu and every
 * template unit, then fixes parents, stacking, tab order and visibility, and sets built_ last. The
 * application sends widget events through PreTranslate, which maps the receiving widget back to
 * its unit and raises mouse, wheel, key and character events; a handler answer of 0 swallows the
 * event. HandleKey adds the window-level keyboard rules: default button, Enter moving focus, Esc,
 * arrow keys, F1 and Alt mnemonics. HandleWindowEvent turns events of the window's own widget into
 * window events, and on close it defers destruction to a queued call. built_ stops translation
 * while the window is built or destroyed.
 */
#include "runtime/WindowObject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cctype>

#include "commands/ConversionCommands.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "runtime/Application.h"
#include "runtime/KeyCodes.h"
#include "runtime/MenuBar.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

namespace wp = window_properties;

bool TypeHas(const Unit& unit, std::uint32_t bit) {
  return (unit.type().state & bit) != 0;
}

// Whether a handler's answer lets the message through: no answer, or true.
bool PassesOn(const HandlerResult& result) {
  // For example, a handler answering 0 gives false, and the caller swallows the event; no answer,
  // or 1, lets the event through.
  return !result || *result != 0;
}

bool BoolOf(const Value& value) {
  return ToInteger(value) != 0;
}

}  // namespace

WindowObject::WindowObject(const WindowTemplate& record) : template_(record) {}

WindowObject::~WindowObject() {
  // Once built_ is false, UnitOfWidget and PreTranslate ignore events that arrive while the
  // widgets below are deleted.
  built_ = false;  // no more translation while the widgets go
  menu_.reset();
  units_.clear();
  if (window_unit_) {
    delete window_unit_->widget();
    window_unit_.reset();
  }
}

WindowWidget* WindowObject::widget() const {
  // The window type's unit is expected to create a WindowWidget as its widget.
  return window_unit_ ? static_cast<WindowWidget*>(window_unit_->widget()) : nullptr;
}

std::unique_ptr<Unit> WindowObject::CreateUnit(const UnitTemplate& record, QWidget* parent,
                                               std::vector<Value> properties) {
  const UnitType* type = UnitTypes().Find(record.type);
  // An unknown type or a type without a factory yields nullptr, which Build treats as failure.
  if (type == nullptr || type->create == nullptr) return nullptr;
  UnitCreation creation{*this, record, parent, std::move(properties)};
  std::unique_ptr<Unit> unit = type->create(creation);
  if (unit == nullptr) return nullptr;
  // The window unit places its own top-level widget (its frame counts).
  if (QWidget* w = unit->widget(); w != nullptr && w != parent && !w->isWindow()) {
    w->setGeometry(record.left, record.top, record.width, record.height);
    w->setEnabled((record.flags & unit_flags::kDisabled) == 0);
    const bool tab_stop =
        (record.flags & unit_flags::kTabStop) && !TypeHas(*unit, state_bits::kNeverTabStop);
    // A unit that is not a tab stop keeps click focus but drops out of Tab order; NoFocus widgets
    // are left as they are.
    if (!tab_stop && w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
  }
  return unit;
}

bool WindowObject::Build(WindowObject* parent) {
  const UnitType* window_type = UnitTypes().Find(unit_types::kWindow);
  if (window_type == nullptr) return false;
  QWidget* owner = parent ? parent->widget() : nullptr;
  window_unit_ =
      CreateUnit(template_.window, owner, InitialProperties(*window_type, template_.window));
  if (!window_unit_ || widget() == nullptr) return false;

  if (!template_.menu.empty()) {
    menu_ = std::make_unique<MenuBarModel>(
        widget(), template_.menu, [this](const MenuItemTemplate& item) {
          // A menu click raises its item's event only while this window is still loaded.
          if (Application::Instance().FindWindow(id()) == this) {
            Application::Instance().RaiseEvent(id(), item.id, events::kOwnFirst, {});
          }
        });
    widget()->SetMenuBar(menu_->menu_bar());
  }

  // Units are created from the last record to the first, as the stacking
  // order then comes out right; containers are assigned afterwards.
  units_.resize(template_.units.size());
  // Counts down from the last record to 0. Any unknown type or failed creation aborts the build
  // with built_ still false.
  for (std::size_t i = template_.units.size(); i-- > 0;) {
    const UnitTemplate& record = template_.units[i];
    const UnitType* type = UnitTypes().Find(record.type);
    if (type == nullptr) return false;
    units_[i] = CreateUnit(record, widget()->client(), InitialProperties(*type, record));
    if (!units_[i]) return false;
  }
  for (const auto& unit : units_) {
    QWidget* w = unit->widget();
    if (w == nullptr) continue;
    // The widget is reparented into its named container with its geometry kept. setParent hides a
    // widget, so visibility is set only in the last loop below.
    if (QWidget* container = ContainerWidget(unit->record()); container && container != w) {
      const QRect geometry = w->geometry();
      w->setParent(container);
      w->setGeometry(geometry);
    }
  }
  // The first record lies on top.
  for (std::size_t i = units_.size(); i-- > 0;) {
    // Raising in reverse order leaves the first record raised last, so it ends up on top.
    if (QWidget* w = units_[i]->widget()) w->raise();
  }
  QWidget* previous = nullptr;
  // Tab order chains the StrongFocus widgets in template order; ClickFocus widgets from CreateUnit
  // are skipped.
  for (const auto& unit : units_) {
    QWidget* w = unit->widget();
    if (w == nullptr || w->focusPolicy() != Qt::StrongFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
  for (const auto& unit : units_) {
    // Bound data is refreshed before each widget takes its template visibility.
    unit->HandleMessage(messages::kDataBindingRefresh, 0, 0);
    if (QWidget* w = unit->widget()) w->setVisible(unit->record().flags & unit_flags::kVisible);
  }
  // Set last so that no events are translated for a half-built window.
  built_ = true;
  return true;
}

QWidget* WindowObject::ContainerWidget(const UnitTemplate& record) const {
  if (record.container.empty()) return nullptr;
  Unit* container = FindUnitByName(record.container);
  return container ? container->widget() : nullptr;
}

Unit* WindowObject::FindUnit(UnitId id) const {
  // 0 stands for the window itself, as does its own record's identifier.
  if (window_unit_ && (id == 0 || id == template_.window.id)) return window_unit_.get();
  for (const auto& unit : units_) {
    if (unit && unit->id() == id) return unit.get();
  }
  return nullptr;
}

Unit* WindowObject::FindUnitByName(TextView name) const {
  // The template's own name refers to the window unit.
  if (window_unit_ && name == template_.name) return window_unit_.get();
  for (const auto& unit : units_) {
    if (unit && unit->record().name == name) return unit.get();
  }
  return nullptr;
}

Unit* WindowObject::UnitOfWidget(const QWidget* widget) const {
  if (!built_) return nullptr;  // still being built, or being destroyed
  // Walks up the parent chain so that inner child widgets map to their unit. At each level the
  // units are checked before the window, and reaching the window widget or its client area gives
  // the window unit.
  for (; widget != nullptr; widget = widget->parentWidget()) {
    for (const auto& unit : units_) {
      if (unit && unit->widget() == widget) return unit.get();
    }
    if (widget == this->widget() || widget == this->widget()->client()) {
      return window_unit_.get();
    }
  }
  return nullptr;
}

void WindowObject::RebuildUnit(Unit& unit) {
  for (auto& slot : units_) {
    if (slot.get() != &unit) continue;
    QWidget* old = unit.widget();
    // A unit without a widget is rebuilt on the client area, hidden and enabled.
    QWidget* parent = old ? old->parentWidget() : widget()->client();
    const QRect geometry = old ? old->geometry() : QRect();
    const bool visible = old ? !old->isHidden() : false;
    const bool enabled = old ? old->isEnabled() : true;
    const UnitTemplate& record = unit.record();
    // The properties are copied before slot.reset() destroys the unit that `unit` refers to;
    // record refers to the template, so it stays valid.
    std::vector<Value> properties = unit.properties();
    slot.reset();
    slot = CreateUnit(record, parent, std::move(properties));
    if (slot && slot->widget()) {
      // CreateUnit applied the record's geometry; the old place, enabled state and visibility are
      // restored over it.
      slot->widget()->setGeometry(geometry);
      slot->widget()->setEnabled(enabled);
      slot->widget()->setVisible(visible);
    }
    return;
  }
}

bool WindowObject::PreTranslate(QObject* receiver, QEvent* event) {
  // Nothing is translated for a window still being built or already gone
  // from the loaded windows (its widgets live until the loop deletes them).
  if (!built_ || Application::Instance().FindWindow(id()) != this) return false;
  auto* receiving_widget = static_cast<QWidget*>(receiver);
  // Events of the window's own widget become window events, not unit events.
  if (receiver == widget()) return HandleWindowEvent(event);
  Unit* unit = UnitOfWidget(receiving_widget);
  if (unit == nullptr) return false;
  // The window unit measures mouse positions in its client area.
  QWidget* unit_widget = unit == window_unit_.get() ? widget()->client() : unit->widget();

  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return HandleKey(unit, receiving_widget, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The position comes from global coordinates, so events from a unit's inner child widgets
      // get the unit's coordinates.
      const QPoint at = unit_widget->mapFromGlobal(mouse->globalPosition().toPoint());
      const std::int32_t state = KeyStateOf(mouse->modifiers());
      const bool right = mouse->button() == Qt::RightButton;
      int number = events::kMouseMove;
      if (event->type() == QEvent::MouseButtonPress) {
        // With drag-anywhere set, a left press on the window or on a unit type that drags the
        // window starts a system move; the press event is still raised.
        if (mouse->button() == Qt::LeftButton &&
            BoolOf(window_unit_->GetProperty(wp::kDragAnywhere - 8)) &&
            (unit == window_unit_.get() || TypeHas(*unit, state_bits::kDragsWindow))) {
          if (QWindow* handle = widget()->windowHandle()) handle->startSystemMove();
        }
        number = right ? events::kRightDown : events::kLeftDown;
      } else if (event->type() == QEvent::MouseButtonRelease) {
        number = right ? events::kRightUp : events::kLeftUp;
      } else if (event->type() == QEvent::MouseButtonDblClick) {
        number = events::kDoubleClick;
      }
      return !PassesOn(unit->Raise(number, {at.x(), at.y(), state}));
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // One notch is 120: 240 gives 2, -120 gives -1, and less than a notch gives 0.
      const std::int32_t steps = wheel->angleDelta().y() / 120;
      return !PassesOn(unit->Raise(events::kWheel, {steps, KeyStateOf(wheel->modifiers())}));
    }
    default:
      return false;
  }
}

bool WindowObject::HandleKey(Unit* unit, QWidget* receiver, QKeyEvent* key) {
  const int code = VirtualKeyOf(key->key());
  const std::int32_t state = KeyStateOf(key->modifiers());
  if (key->type() == QEvent::KeyRelease) {
    return !PassesOn(unit->Raise(events::kKeyUp, {code, state}));
  }
  // A key-down answered with 0 stops every later rule, including the character event.
  if (!PassesOn(unit->Raise(events::kKeyDown, {code, state}))) return true;

  Unit& window = *window_unit_;
  // WantsKey lets a unit keep Enter, Esc or the arrow keys for itself.
  if (!unit->WantsKey(code)) {
    switch (code) {
      case vk::kReturn:
        // Enter is tried in this order: the focused unit when it is the default button, then
        // Enter-moves-focus, then the first enabled default button in template order.
        if (unit->IsDefaultButton()) {
          unit->Click();
          return true;
        }
        if (BoolOf(window.GetProperty(wp::kEnterMovesFocus - 8))) {
          widget()->focusNextPrevChild(true);
          return true;
        }
        for (const auto& candidate : units_) {
          if (candidate->IsDefaultButton() && candidate->widget() &&
              candidate->widget()->isEnabled()) {
            candidate->Click();
            return true;
          }
        }
        break;
      case vk::kEscape:
        if (BoolOf(window.GetProperty(wp::kEscCloses - 8))) {
          widget()->close();
          return true;
        }
        break;
      case vk::kLeft:
      case vk::kUp:
      case vk::kRight:
      case vk::kDown:
        // Arrow keys on radio and push buttons cycle focus among their siblings; other units keep
        // the arrow keys.
        if (unit != &window &&
            (TypeHas(*unit, state_bits::kRadioButton) || TypeHas(*unit, state_bits::kPushButton))) {
          MoveFocusAmongSiblings(unit, code == vk::kRight || code == vk::kDown);
          return true;
        }
        break;
      case vk::kF1:
        if (BoolOf(window.GetProperty(wp::kF1OpensHelp - 8))) {
          Text file = ToText(window.GetProperty(wp::kHelpFile - 8));
          // With no help file set, the program path with its extension replaced is used:
          // "/a/reader.bin" becomes "/a/reader.hlp", but in "/a.b/reader" the dot lies before the
          // last slash, so ".hlp" is appended.
          if (file.empty()) {
            file = Utf8ToGbk(QCoreApplication::applicationFilePath().toStdString());
            const auto dot = file.rfind('.');
            const auto slash = file.rfind('/');
            if (dot != Text::npos && (slash == Text::npos || dot > slash)) file.resize(dot);
            file += ".hlp";
          }
          Application::Instance().desktop().Open(GbkToUtf8(file));
          return true;
        }
        break;
      default:
        break;
    }
  }
  // Alt with a letter or digit activates the unit whose caption has it as
  // its mnemonic.
  if ((key->modifiers() & Qt::AltModifier) &&
      ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))) {
    for (const auto& candidate : units_) {
      QWidget* w = candidate->widget();
      if (w == nullptr || !w->isVisible() || !w->isEnabled()) continue;
      const Text caption = candidate->Caption();
      // The loop stops one byte early because '&' needs a following character. A lead byte skips
      // its trail byte, so a trail byte equal to '&' is not taken for a mnemonic.
      for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (IsLeadByte(caption[i])) {
          ++i;
          continue;
        }
        // Letter virtual-key codes are uppercase ASCII, so the mnemonic character is uppercased
        // before comparing.
        if (caption[i] == '&' && std::toupper(static_cast<unsigned char>(caption[i + 1])) == code) {
          // Radio buttons, check boxes and push buttons without the focus-only bit are clicked;
          // any other unit passes focus on from itself.
          if (TypeHas(*candidate, state_bits::kRadioButton) ||
              TypeHas(*candidate, state_bits::kCheckBox) ||
              (TypeHas(*candidate, state_bits::kPushButton) &&
               !TypeHas(*candidate, state_bits::kMnemonicFocusesOnly))) {
            candidate->Click();
          } else {
            FocusFrom(candidate.get());
          }
          return true;
        }
      }
    }
  }
  // Only text starting with a printable character raises the character event; control characters
  // below 32 do not.
  if (!key->text().isEmpty() && key->text().at(0).unicode() >= 32) {
    const Text gbk = FromQString(key->text());
    std::int32_t character = 0;
    // The text's bytes are packed high byte first: bytes 0x81 and 0x40 give 0x8140.
    for (unsigned char byte : gbk) character = (character << 8) | byte;
    const HandlerResult result = unit->Raise(events::kCharacter, {character});
    // An answer of 0 drops the character, and the same value lets it through. A different value is
    // unpacked high byte first and sent to the same widget as a substitute key press, and the
    // original press is dropped.
    if (result && *result == 0) return true;
    if (result && *result != character) {
      std::string replaced;
      for (std::int32_t c = *result; c != 0; c >>= 8)
        replaced.insert(replaced.begin(), static_cast<char>(c & 0xFF));
      QKeyEvent substitute(QEvent::KeyPress, 0, key->modifiers(), ToQString(replaced));
      QCoreApplication::sendEvent(receiver, &substitute);
      return true;
    }
  }
  return false;
}

void WindowObject::FocusFrom(Unit* unit) {
  // A unit that takes no focus (a label, a group box) hands it to the next
  // unit after it that does, as a mnemonic on a static text does.
  bool passed = false;
  for (const auto& candidate : units_) {
    // passed is set on the unit itself, so the unit keeps the focus when it can take it.
    if (candidate.get() == unit) passed = true;
    QWidget* w = candidate->widget();
    if (!passed || w == nullptr || !w->isVisible() || !w->isEnabled() ||
        w->focusPolicy() == Qt::NoFocus) {
      continue;
    }
    w->setFocus(Qt::ShortcutFocusReason);
    return;
  }
}

void WindowObject::LayOutDockedUnits() {
  // Docked units keep their height and left edge and are stacked from the
  // top edge down or from the bottom edge up, in template order.
  const int client_height = widget()->client()->height();
  // For example, with a client height of 300, a top unit 20 high, and then a bottom unit 30 high,
  // the first is moved to y 0 and the second to y 270.
  int top = 0;
  int bottom = client_height;
  for (const auto& unit : units_) {
    // Every unit gets the dock-layout message, docked or not; only docked units placed directly on
    // the client area are moved.
    unit->HandleMessage(messages::kDockLayout, 0, 0);
    QWidget* w = unit->widget();
    if (w == nullptr || !TypeHas(*unit, state_bits::kDocked) ||
        w->parentWidget() != widget()->client()) {
      continue;
    }
    const QRect rect = w->geometry();
    if (unit->dock_side() == Unit::DockSide::kTop) {
      w->move(rect.left(), top);
      top += rect.height();
    } else if (unit->dock_side() == Unit::DockSide::kBottom) {
      bottom -= rect.height();
      w->move(rect.left(), bottom);
    }
  }
}

void WindowObject::MoveFocusAmongSiblings(Unit* unit, bool forward) {
  QWidget* parent = unit->widget() ? unit->widget()->parentWidget() : nullptr;
  std::vector<Unit*> group;
  // The group holds the visible, enabled radio and push buttons under the same parent, in template
  // order.
  for (const auto& candidate : units_) {
    QWidget* w = candidate->widget();
    if (w == nullptr || w->parentWidget() != parent || !w->isVisible() || !w->isEnabled()) continue;
    if (TypeHas(*candidate, state_bits::kRadioButton) ||
        TypeHas(*candidate, state_bits::kPushButton)) {
      group.push_back(candidate.get());
    }
  }
  const auto it = std::find(group.begin(), group.end(), unit);
  if (it == group.end() || group.size() < 2) return;
  const std::size_t index = static_cast<std::size_t>(it - group.begin());
  // The index wraps around: with 3 members, going backward from index 0 gives (0 + 2) % 3 = 2.
  Unit* next = group[(index + (forward ? 1 : group.size() - 1)) % group.size()];
  next->widget()->setFocus(Qt::TabFocusReason);
  // A radio button reached this way checks itself without raising its click event.
  if (TypeHas(*next, state_bits::kRadioButton)) next->CheckByFocus();
}

bool WindowObject::HandleWindowEvent(QEvent* event) {
  Unit& window = *window_unit_;
  switch (event->type()) {
    case QEvent::Close: {
      auto* close = static_cast<QCloseEvent*>(event);
      // Either query answering 0 cancels the close. Once closing_ is set, later close events are
      // accepted without asking again.
      if (!closing_) {
        if (!PassesOn(window.Raise(events::kCloseRequested)) ||
            !PassesOn(window.Raise(events::kQueryClose))) {
          close->ignore();
          return true;
        }
      }
      closing_ = true;
      close->accept();
      // Destruction happens once the close has finished.
      QMetaObject::invokeMethod(
          this,
          [this] {
            window_unit_->Raise(events::kDestroying);
            for (const auto& unit : units_) {
              if (TypeHas(*unit, state_bits::kNeedsCleanUp)) unit->CleanUp();
            }
            emit Destroyed(this);
            Application::Instance().WindowDestroyed(this);
          },
          Qt::QueuedConnection);
      return false;
    }
    case QEvent::Move:
      window.Raise(events::kMoved);
      return false;
    case QEvent::Resize:
      // The runtime sees the resize before the widget does: place the
      // client area first so that docking measures the new size.
      widget()->LayOutClient();
      LayOutDockedUnits();
      window.Raise(events::kResized);
      return false;
    case QEvent::Show:
      window.Raise(events::kShown);
      return false;
    case QEvent::Hide:
      window.Raise(events::kHidden);
      return false;
    case QEvent::ActivationChange:
      if (widget()->isActiveWindow()) {
        // The first-activation event is raised only once, before the first ordinary activation
        // event.
        if (!first_activation_done_) {
          first_activation_done_ = true;
          window.Raise(events::kFirstActivated);
        }
        window.Raise(events::kActivated);
      } else {
        window.Raise(events::kDeactivated);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace tsx
