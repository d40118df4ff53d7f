/*
 * Translates between Qt key codes and Windows virtual keys, both ways: letters, digits and
 * function keys by their offset from the first code of their run, the other keys through the
 * `kKeys` table searched in order, and 0 for any key neither covers. `KeyStateOf` folds the Ctrl,
 * Shift and Alt modifiers into the key-state bits and ignores any other modifier.
 */
#include "runtime/KeyCodes.h"

namespace tsx {
namespace {

struct KeyPair {
  int qt;
  int vk;
};

// Some virtual keys appear twice (Tab for Tab and Backtab, Return for Return and Enter); the
// reverse lookup takes the first pair, giving Key_Tab and Key_Return.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vk::kBack},  {Qt::Key_Tab, vk::kTab},       {Qt::Key_Backtab, vk::kTab},
    {Qt::Key_Return, vk::kReturn},   {Qt::Key_Enter, vk::kReturn},  {Qt::Key_Shift, vk::kShift},
    {Qt::Key_Control, vk::kControl}, {Qt::Key_Alt, vk::kMenu},      {Qt::Key_Escape, vk::kEscape},
    {Qt::Key_Space, vk::kSpace},     {Qt::Key_PageUp, vk::kPrior},  {Qt::Key_PageDown, vk::kNext},
    {Qt::Key_End, vk::kEnd},         {Qt::Key_Home, vk::kHome},     {Qt::Key_Left, vk::kLeft},
    {Qt::Key_Up, vk::kUp},           {Qt::Key_Right, vk::kRight},   {Qt::Key_Down, vk::kDown},
    {Qt::Key_Insert, vk::kInsert},   {Qt::Key_Delete, vk::kDelete},
};

}  // namespace

int VirtualKeyOf(int qt_key) {
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  // Example: Key_F3 is two past Key_F1, so it becomes kF1 + 2; F24 becomes kF1 + 23.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return vk::kF1 + (qt_key - Qt::Key_F1);
  for (const KeyPair& pair : kKeys) {
    if (pair.qt == qt_key) return pair.vk;
  }
  return 0;
}

int QtKeyOf(int virtual_key) {
  if (virtual_key >= 'A' && virtual_key <= 'Z') return Qt::Key_A + (virtual_key - 'A');
  if (virtual_key >= '0' && virtual_key <= '9') return Qt::Key_0 + (virtual_key - '0');
  // The same 24 function keys as the forward translation: kF1 through kF1 + 23.
  if (virtual_key >= vk::kF1 && virtual_key < vk::kF1 + 24)
    return Qt::Key_F1 + (virtual_key - vk::kF1);
  for (const KeyPair& pair : kKeys) {
    if (pair.vk == virtual_key) return pair.qt;
  }
  return 0;
}

std::int32_t KeyStateOf(Qt::KeyboardModifiers modifiers) {
  std::int32_t state = 0;
  if (modifiers & Qt::ControlModifier) state |= key_state::kCtrl;
  if (modifiers & Qt::ShiftModifier) state |= key_state::kShift;
  if (modifiers & Qt::AltModifier) state |= key_state::kAlt;
  return state;
}

}  // namespace tsx
