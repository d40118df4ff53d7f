/*
 * Names the full property indexes of a window unit's own properties, the indexes a PropertySetting
 * holds for a window template's own record.
 */
#pragma once
// The window unit's own properties by full index.

namespace tsx::window_properties {
// Twenty-four consecutive values from 8 through 31, one per property in the listed order, with
// none repeated.
inline constexpr int kCaption = 8, kBorder = 9, kBackColor = 10, kPicture = 11, kPicDrawMode = 12,
                     kBackMusic = 13, kMusicPlayMode = 14, kControlBox = 15, kMaxButton = 16,
                     kMinButton = 17, kPosition = 18, kMovable = 19, kIcon = 20,
                     kEnterMovesFocus = 21, kEscCloses = 22, kF1OpensHelp = 23, kHelpFile = 24,
                     kHelpContext = 25, kShowInTaskbar = 26, kDragAnywhere = 27, kShape = 28,
                     kAlwaysOnTop = 29, kKeepTitleActive = 30, kClassName = 31;
}  // namespace tsx::window_properties
