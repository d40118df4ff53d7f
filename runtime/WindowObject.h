#pragma once
// One loaded window: its template, its live units, its menu, and the
// translation of Qt events into the program's events.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "runtime/Unit.h"
#include "runtime/WindowWidget.h"

class QEvent;
class QKeyEvent;
class QMenuBar;

namespace tsx {

class MenuBarModel;

class WindowObject : public QObject {
  Q_OBJECT

 public:
  explicit WindowObject(const WindowTemplate& record);
  ~WindowObject() override;

  WindowId id() const { return template_.id; }
  const WindowTemplate& window_template() const { return template_; }

  // Builds the window and its units (loading steps 2 to 5); false when a
  // unit cannot be created.
  bool Build(WindowObject* parent);

  Unit* window_unit() const { return window_unit_.get(); }
  WindowWidget* widget() const;
  Unit* FindUnit(UnitId id) const;
  Unit* FindUnitByName(TextView name) const;
  const std::vector<std::unique_ptr<Unit>>& units() const { return units_; }
  // The window's menu, or nullptr when its template has no menu items.
  MenuBarModel* menu() const { return menu_.get(); }

  // Rebuilds a unit from its property data (a property that cannot change
  // on the live widget was written).
  void RebuildUnit(Unit& unit);

  // Translates an event for the window or one of its widgets; true stops it.
  bool PreTranslate(QObject* receiver, QEvent* event);

  bool modal() const { return modal_; }
  void set_modal(bool modal) { modal_ = modal; }
  bool loaded() const { return loaded_; }
  void set_loaded(bool loaded) { loaded_ = loaded; }
  bool closing() const { return closing_; }
  void set_closing(bool closing) { closing_ = closing; }
  std::vector<std::pair<QPointer<QWidget>, bool>>& disabled_windows() { return disabled_; }

  // The unit owning a widget of this window (the window unit for the
  // window itself), or nullptr.
  Unit* UnitOfWidget(const QWidget* widget) const;

 signals:
  void Destroyed(tsx::WindowObject* window);

 private:
  std::unique_ptr<Unit> CreateUnit(const UnitTemplate& record, QWidget* parent,
                                   std::vector<Value> properties);
  QWidget* ContainerWidget(const UnitTemplate& record) const;
  bool HandleKey(Unit* unit, QWidget* receiver, QKeyEvent* key);
  bool HandleWindowEvent(QEvent* event);
  void MoveFocusAmongSiblings(Unit* unit, bool forward);
  void LayOutDockedUnits();
  void FocusFrom(Unit* unit);

  const WindowTemplate& template_;
  std::unique_ptr<Unit> window_unit_;
  std::vector<std::unique_ptr<Unit>> units_;  // template order
  std::unique_ptr<MenuBarModel> menu_;
  std::vector<std::pair<QPointer<QWidget>, bool>> disabled_;
  bool modal_ = false;
  bool built_ = false;
  bool loaded_ = false;
  bool closing_ = false;
  bool first_activation_done_ = false;
};

}  // namespace tsx
