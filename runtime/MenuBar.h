#pragma once
// The menu of a window, built from its template's menu-item records: the menu
// bar with its sub-menus, and the accelerators of the items' shortcut keys.
//
// Items keep their template order. An item's level places it in the tree: an
// item one level deeper than the item before it is that item's first child,
// and an item with children is a sub-menu entry. Every record is given a
// command identifier, 20000 for the first and one more for each record after
// it, hidden records included, so that an item keeps its number when it is
// shown or hidden at run time. Hidden items are left out of the menu, the
// caption "-" makes a separator, and a checked item shows a check mark.
//
// Choosing an item, by mouse, keyboard or its accelerator, reaches the
// runtime's callback once the menu has closed (the toolkit's event loop
// delivers it), like the command message a menu posts. An item that is
// hidden, greyed, or inside a hidden or greyed sub-menu cannot be chosen.
// Sub-menu entries open their sub-menu and are not chosen themselves, unless
// they carry a shortcut key of their own. While the window is active its
// accelerators come before the focused unit, which never sees their keys.

#include <QKeyCombination>
#include <QPointer>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/core/WindowTemplate.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tsx {

inline constexpr int kFirstMenuCommandId = 20000;

// Menu-item properties by index.
namespace menu_item_properties {
inline constexpr int kCaption = 0, kChecked = 1, kDisabled = 2, kVisible = 3;
}

class MenuBarModel {
 public:
  using ChosenCallback = std::function<void(const MenuItemTemplate&)>;

  // Builds the menu bar of `window` (a child of it, which the window places)
  // from `items`; no items: no menu bar. The records must outlive the model,
  // as the window templates do.
  MenuBarModel(QWidget* window, std::span<const MenuItemTemplate> items, ChosenCallback on_chosen);
  ~MenuBarModel();
  MenuBarModel(const MenuBarModel&) = delete;
  MenuBarModel& operator=(const MenuBarModel&) = delete;

  // The bar; nullptr when the window has no menu (or the window is gone).
  QMenuBar* menu_bar() const { return menu_bar_; }

  bool HasItem(UnitId item) const;
  // Properties 0 caption (text), 1 checked, 2 disabled, 3 visible (booleans)
  // of the live menu. An unknown item or index reads as a left-out value and
  // ignores a write.
  Value GetItemProperty(UnitId item, int index) const;
  void SetItemProperty(UnitId item, int index, const Value& value);

  // The sub-menu a sub-menu entry opens, to show as a pop-up menu; nullptr
  // for an item without children.
  QMenu* SubMenu(UnitId item) const;
  // The item's toolkit action: a command, a separator or a sub-menu entry.
  QAction* ItemAction(UnitId item) const;

  std::optional<int> CommandId(UnitId item) const;
  const MenuItemTemplate* ItemOfCommand(int command_id) const;

 private:
  struct Node {
    const MenuItemTemplate* item = nullptr;
    int parent = -1;  // index of the sub-menu entry holding it; -1: the bar
    Text caption;
    std::uint32_t flags = 0;  // menu_flags, as the item is now
    QAction* action = nullptr;
    QMenu* sub_menu = nullptr;
  };

  void BuildTree(std::span<const MenuItemTemplate> items);
  void CreateActions(QWidget* window);
  void ApplyCaption(const Node& node);
  void ApplyState(const Node& node);
  bool CanBeChosen(int index) const;
  bool IsAcceleratorOfChoosableItem(QKeyCombination keys) const;
  void OnTriggered(int index);
  const Node* FindNode(UnitId item) const;
  Node* FindNode(UnitId item);

  std::vector<Node> nodes_;
  QPointer<QMenuBar> menu_bar_;
  ChosenCallback on_chosen_;
};

}  // namespace tsx
