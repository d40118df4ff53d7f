#include "runtime/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <algorithm>
#include <utility>

#include "commands/ConversionCommands.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "runtime/core/MenuShortcuts.h"

namespace tsx {
namespace {

int QtKeyOfShortcutKey(int virtual_key) {
  using namespace virtual_keys;
  if (virtual_key >= kA && virtual_key <= kA + 25) return Qt::Key_A + (virtual_key - kA);
  if (virtual_key >= kF1 && virtual_key <= kF1 + 11) return Qt::Key_F1 + (virtual_key - kF1);
  if (virtual_key == kInsert) return Qt::Key_Insert;
  if (virtual_key == kDelete) return Qt::Key_Delete;
  return Qt::Key_unknown;
}

std::optional<QKeySequence> KeySequenceOf(int shortcut) {
  const std::optional<ShortcutKey> key = ShortcutKeyOf(shortcut);
  if (!key) return std::nullopt;
  Qt::KeyboardModifiers modifiers;
  if (key->ctrl) modifiers |= Qt::ControlModifier;
  if (key->shift) modifiers |= Qt::ShiftModifier;
  return QKeySequence(
      QKeyCombination(modifiers, static_cast<Qt::Key>(QtKeyOfShortcutKey(key->virtual_key))));
}

bool IsSeparatorCaption(TextView caption) {
  return caption == "-";
}

// Booleans cross the property service as 0 or 1; any nonzero number is true.
bool ToBoolean(const Value& value) {
  return ToNumber(value) != 0;
}

// Lets the window's accelerators come before the focused unit, as they do
// on Windows: an edit box would otherwise claim Ctrl+C, Del and the like
// through its shortcut override. Leaving the override unanswered hands the
// key to the accelerator.
class AcceleratorsFirst final : public QObject {
 public:
  AcceleratorsFirst(QWidget* window, std::function<bool(QKeyCombination)> is_accelerator,
                    QObject* parent)
      : QObject(parent), window_(window), is_accelerator_(std::move(is_accelerator)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() || !window_) {
      return false;
    }
    // The window may be placed inside another one; its accelerators work
    // within the top-level window that holds it.
    if (static_cast<QWidget*>(watched)->window() != window_->window()) return false;
    return is_accelerator_(static_cast<QKeyEvent*>(event)->keyCombination());
  }

 private:
  QPointer<QWidget> window_;
  std::function<bool(QKeyCombination)> is_accelerator_;
};

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

MenuBarModel::MenuBarModel(QWidget* window, std::span<const MenuItemTemplate> items,
                           ChosenCallback on_chosen)
    : on_chosen_(std::move(on_chosen)) {
  if (items.empty()) return;
  BuildTree(items);
  CreateActions(window);
}

MenuBarModel::~MenuBarModel() {
  // The bar owns the sub-menus and actions; its deletion also drops the
  // choices still on their way to the callback.
  delete menu_bar_.data();
}

void MenuBarModel::BuildTree(std::span<const MenuItemTemplate> items) {
  nodes_.reserve(items.size());
  // open_entries[n] is the latest item placed at level n. A level deeper than
  // one below the item before it is taken as one below it.
  std::vector<int> open_entries;
  for (const MenuItemTemplate& item : items) {
    const int index = static_cast<int>(nodes_.size());
    const auto level =
        static_cast<std::size_t>(std::clamp(item.level, 0, static_cast<int>(open_entries.size())));
    open_entries.resize(level);
    Node node;
    node.item = &item;
    node.parent = open_entries.empty() ? -1 : open_entries.back();
    node.caption = Text(item.caption);
    node.flags = item.flags;
    nodes_.push_back(std::move(node));
    open_entries.push_back(index);
  }
}

void MenuBarModel::CreateActions(QWidget* window) {
  std::vector<bool> has_children(nodes_.size(), false);
  for (const Node& node : nodes_) {
    if (node.parent >= 0) has_children[static_cast<std::size_t>(node.parent)] = true;
  }

  menu_bar_ = new QMenuBar(window);
  // Keep the bar inside the window, as on Windows, rather than in a desktop's
  // global menu.
  menu_bar_->setNativeMenuBar(false);

  bool any_accelerator = false;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    QWidget* container =
        node.parent < 0
            ? static_cast<QWidget*>(menu_bar_.data())
            : static_cast<QWidget*>(nodes_[static_cast<std::size_t>(node.parent)].sub_menu);
    if (has_children[i]) {
      node.sub_menu = new QMenu(container);
      node.action = node.sub_menu->menuAction();
    } else {
      node.action = new QAction(container);
    }
    container->addAction(node.action);

    if (const std::optional<QKeySequence> keys = KeySequenceOf(node.item->shortcut)) {
      node.action->setShortcut(*keys);
      node.action->setShortcutContext(Qt::WindowShortcut);
      // Also on the window itself, so that the accelerator works however the
      // window places (or hides) its bar.
      window->addAction(node.action);
      any_accelerator = true;
    }
    const int index = static_cast<int>(i);
    QObject::connect(node.action, &QAction::triggered, menu_bar_.data(),
                     [this, index] { OnTriggered(index); });
    ApplyCaption(node);
    ApplyState(node);
  }
  if (any_accelerator) {
    qApp->installEventFilter(new AcceleratorsFirst(
        window, [this](QKeyCombination keys) { return IsAcceleratorOfChoosableItem(keys); },
        menu_bar_.data()));
  }
}

bool MenuBarModel::IsAcceleratorOfChoosableItem(QKeyCombination keys) const {
  const QKeyCombination pressed(keys.keyboardModifiers() & kShortcutModifiers, keys.key());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const QKeySequence& shortcut = nodes_[i].action->shortcut();
    if (!shortcut.isEmpty() && shortcut[0] == pressed && CanBeChosen(static_cast<int>(i))) {
      return true;
    }
  }
  return false;
}

void MenuBarModel::ApplyCaption(const Node& node) {
  if (!node.sub_menu && IsSeparatorCaption(node.caption)) {
    node.action->setSeparator(true);
    return;
  }
  node.action->setSeparator(false);
  QString text = ToQString(node.caption);
  // A menu shows the text after a tab as the item's shortcut; giving it
  // ourselves shows the program's own key names whatever the toolkit's are.
  // The bar itself has no shortcut column.
  if (node.parent >= 0 && node.item->shortcut != kNoShortcut &&
      ShortcutKeyOf(node.item->shortcut)) {
    text += QLatin1Char('\t') + ToQString(ShortcutName(node.item->shortcut));
  }
  node.action->setText(text);
}

void MenuBarModel::ApplyState(const Node& node) {
  const bool checked = (node.flags & menu_flags::kChecked) != 0;
  // Only a checked item is checkable: styles draw an empty box for an
  // unchecked checkable item, which a Windows menu never shows.
  node.action->setCheckable(checked);
  node.action->setChecked(checked);
  node.action->setEnabled((node.flags & menu_flags::kDisabled) == 0);
  node.action->setVisible((node.flags & menu_flags::kHidden) == 0);
}

bool MenuBarModel::CanBeChosen(int index) const {
  for (int i = index; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) {
    if (nodes_[static_cast<std::size_t>(i)].flags & (menu_flags::kHidden | menu_flags::kDisabled)) {
      return false;
    }
  }
  return true;
}

void MenuBarModel::OnTriggered(int index) {
  const Node& node = nodes_[static_cast<std::size_t>(index)];
  // The toolkit toggles a checkable action when it is chosen; the check mark
  // only changes when the program writes the property.
  ApplyState(node);
  if (!CanBeChosen(index)) return;
  if (node.sub_menu && node.item->shortcut == kNoShortcut) return;
  QMetaObject::invokeMethod(
      menu_bar_.data(),
      [this, index] {
        if (on_chosen_) on_chosen_(*nodes_[static_cast<std::size_t>(index)].item);
      },
      Qt::QueuedConnection);
}

const MenuBarModel::Node* MenuBarModel::FindNode(UnitId item) const {
  if (!menu_bar_) return nullptr;
  for (const Node& node : nodes_) {
    if (node.item->id == item) return &node;
  }
  return nullptr;
}

MenuBarModel::Node* MenuBarModel::FindNode(UnitId item) {
  return const_cast<Node*>(std::as_const(*this).FindNode(item));
}

bool MenuBarModel::HasItem(UnitId item) const {
  return FindNode(item) != nullptr;
}

Value MenuBarModel::GetItemProperty(UnitId item, int index) const {
  const Node* node = FindNode(item);
  if (!node) return Value();
  switch (index) {
    case menu_item_properties::kCaption:
      return Value(node->caption);
    case menu_item_properties::kChecked:
      return Value((node->flags & menu_flags::kChecked) != 0);
    case menu_item_properties::kDisabled:
      return Value((node->flags & menu_flags::kDisabled) != 0);
    case menu_item_properties::kVisible:
      return Value((node->flags & menu_flags::kHidden) == 0);
    default:
      return Value();
  }
}

void MenuBarModel::SetItemProperty(UnitId item, int index, const Value& value) {
  Node* node = FindNode(item);
  if (!node) return;
  const auto set_flag = [node](std::uint32_t flag, bool on) {
    node->flags = on ? (node->flags | flag) : (node->flags & ~flag);
  };
  switch (index) {
    case menu_item_properties::kCaption:
      node->caption = ToText(value);
      ApplyCaption(*node);
      return;
    case menu_item_properties::kChecked:
      set_flag(menu_flags::kChecked, ToBoolean(value));
      break;
    case menu_item_properties::kDisabled:
      set_flag(menu_flags::kDisabled, ToBoolean(value));
      break;
    case menu_item_properties::kVisible:
      set_flag(menu_flags::kHidden, !ToBoolean(value));
      break;
    default:
      return;
  }
  ApplyState(*node);
}

QMenu* MenuBarModel::SubMenu(UnitId item) const {
  const Node* node = FindNode(item);
  return node ? node->sub_menu : nullptr;
}

QAction* MenuBarModel::ItemAction(UnitId item) const {
  const Node* node = FindNode(item);
  return node ? node->action : nullptr;
}

std::optional<int> MenuBarModel::CommandId(UnitId item) const {
  const Node* node = FindNode(item);
  if (!node) return std::nullopt;
  return kFirstMenuCommandId + static_cast<int>(node - nodes_.data());
}

const MenuItemTemplate* MenuBarModel::ItemOfCommand(int command_id) const {
  const int index = command_id - kFirstMenuCommandId;
  if (!menu_bar_ || index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
  return nodes_[static_cast<std::size_t>(index)].item;
}

}  // namespace tsx
