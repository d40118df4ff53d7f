#pragma once
// The unit model every window is built on: identifiers, type codes, property
// kinds, state bits, event arguments and handler routines. Qt-free, so that
// window templates and the reader's handlers compile without the toolkit.

#include <array>
#include <cstdint>
#include <optional>

namespace tsx {

using WindowId = std::uint32_t;  // names a window template
using UnitId = std::uint32_t;    // names a unit inside its window
using UnitTypeCode = std::uint32_t;

// The top byte of a unit identifier says what it is.
inline constexpr std::uint32_t kWindowRecordTag = 0x06000000;
inline constexpr std::uint32_t kOrdinaryUnitTag = 0x16000000;
inline constexpr std::uint32_t kMenuItemTag = 0x26000000;
constexpr bool IsMenuItemId(UnitId id) {
  return (id & 0xFF000000) == kMenuItemTag;
}
// Units placed by a template carry one of the three tags above in their top
// byte; anything else was created at run time.
constexpr bool IsRuntimeCreatedUnit(UnitId id) {
  const std::uint32_t tag = id & 0xFF000000;
  return tag != kWindowRecordTag && tag != kOrdinaryUnitTag && tag != kMenuItemTag;
}

namespace unit_types {
inline constexpr UnitTypeCode kWindow = 0x00010001;
inline constexpr UnitTypeCode kMenuItem = 0x00010003;
inline constexpr UnitTypeCode kEditBox = 0x00010005;
inline constexpr UnitTypeCode kPicBox = 0x00010006;
inline constexpr UnitTypeCode kDrawPanel = 0x00010008;
inline constexpr UnitTypeCode kGroupBox = 0x00010009;
inline constexpr UnitTypeCode kLabel = 0x0001000A;
inline constexpr UnitTypeCode kButton = 0x0001000B;
inline constexpr UnitTypeCode kCheckBox = 0x0001000C;
inline constexpr UnitTypeCode kRadioBox = 0x0001000D;
inline constexpr UnitTypeCode kComboBox = 0x0001000E;
inline constexpr UnitTypeCode kListBox = 0x0001000F;
inline constexpr UnitTypeCode kProcessBar = 0x00010013;
inline constexpr UnitTypeCode kSliderBar = 0x00010014;
inline constexpr UnitTypeCode kColorPicker = 0x0001001C;
inline constexpr UnitTypeCode kCommonDlg = 0x0001001F;
inline constexpr UnitTypeCode kTimer = 0x00010020;
inline constexpr UnitTypeCode kPicBtn = 0x0001002D;
inline constexpr UnitTypeCode kTransLabel = 0x00050005;
inline constexpr UnitTypeCode kCartoonBox = 0x00070008;
inline constexpr UnitTypeCode kCartoonObject = 0x00070009;
}  // namespace unit_types

enum class PropertyKind : int {
  kInteger = 1001,
  kBoolean = 1003,
  kText = 1005,
  kChoice = 1006,
  kPicture = 1009,
  kIcon = 1010,
  kCursor = 1011,
  kSound = 1012,
  kFont = 1013,
  kColor = 1014,
  kColorOrNone = 1015,  // 0xFF000000 means no colour
  kFileName = 1016,
  kBackColor = 1017,  // 0xFF000000 stands for the system button-face colour
  kDataBinding = 1018,
  kDataBinding2 = 1020,
};

// The special colour value of background and colour-or-none properties.
inline constexpr std::uint32_t kSystemOrNoColor = 0xFF000000;

// Capability bits of a unit type that the runtime tests.
namespace state_bits {
inline constexpr std::uint32_t kFiltersMessages = 0x00000020;
inline constexpr std::uint32_t kRadioButton = 0x00000400;
inline constexpr std::uint32_t kPushButton = 0x00000800;
inline constexpr std::uint32_t kCheckBox = 0x00001000;
inline constexpr std::uint32_t kMnemonicFocusesOnly = 0x00002000;
inline constexpr std::uint32_t kNeverTabStop = 0x00008000;
inline constexpr std::uint32_t kNeedsCleanUp = 0x00080000;
inline constexpr std::uint32_t kDocked = 0x00100000;
inline constexpr std::uint32_t kDragsWindow = 0x04000000;
}  // namespace state_bits

// Template flags of a unit.
namespace unit_flags {
inline constexpr std::uint32_t kVisible = 1;
inline constexpr std::uint32_t kDisabled = 2;
inline constexpr std::uint32_t kTabStop = 4;
}  // namespace unit_flags

// Template flags of a menu item.
namespace menu_flags {
inline constexpr std::uint32_t kHidden = 1;
inline constexpr std::uint32_t kDisabled = 2;
inline constexpr std::uint32_t kChecked = 4;
}  // namespace menu_flags

// The common properties every unit has, before its own (from 8).
namespace common_properties {
inline constexpr int kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kVisible = 5,
                     kDisable = 6, kMousePointer = 7;
inline constexpr int kFirstOwn = 8;
// A type keeps its own properties counted from 0.
constexpr int OwnIndex(int index) {
  return index - kFirstOwn;
}
}  // namespace common_properties

// Event numbers of the window unit and the common events of every unit.
namespace events {
inline constexpr int kCreated = 0, kQueryClose = 1, kDestroying = 2, kMoved = 3, kResized = 4,
                     kActivated = 5, kDeactivated = 6, kIdle = 7, kFirstActivated = 8,
                     kTrayNotification = 9, kShown = 10, kHidden = 11, kCloseRequested = 12;
inline constexpr int kLeftDown = -1, kLeftUp = -2, kDoubleClick = -3, kRightDown = -4,
                     kRightUp = -5, kMouseMove = -6, kFocusGained = -7, kFocusLost = -8,
                     kKeyDown = -9, kKeyUp = -10, kCharacter = -11, kWheel = -12;
// A unit type's own first event: clicked, timer tick, content changed, feedback.
inline constexpr int kOwnFirst = 0;
}  // namespace events

// Key state of mouse and key events.
namespace key_state {
inline constexpr std::int32_t kCtrl = 1, kShift = 2, kAlt = 4;
}

// What a handler receives: the source of the event and up to five
// 32-bit arguments.
struct EventArgs {
  WindowId window = 0;
  UnitId unit = 0;
  int event = 0;
  int count = 0;
  std::array<std::int32_t, 5> args{};
};

// A handler may return a value (a boolean as 0 or 1); nothing never blocks
// a message.
using HandlerResult = std::optional<std::int32_t>;
using Handler = HandlerResult (*)(const EventArgs&);

}  // namespace tsx
