#pragma once
// The names of what the reader stores between runs: the items of "data.ini"
// and its folders. Every other place uses these constants.

#include "runtime/core/Text.h"

namespace tsx::storage {

// Items of the settings file.
inline constexpr TextView kLastPosition = "上次位置";
inline constexpr TextView kAbnormalExit = "退出异常";
inline constexpr TextView kBackgroundColor = "背景颜色";
inline constexpr TextView kTextColor = "文本颜色";
inline constexpr TextView kVoice = "语音库";
inline constexpr TextView kLineSplitMode = "换行方式";
inline constexpr TextView kBookmarkCount = "count";
inline constexpr TextView kBookmarkList = "list";

// Values of the abnormal-exit marker.
inline constexpr TextView kTrue = "真";
inline constexpr TextView kFalse = "假";

// The line-split modes of the paginator.
inline constexpr TextView kSplitAtComma = "，";
inline constexpr TextView kSplitAtLineBreak = "换行符";
inline constexpr TextView kSplitAtFullStop = "。";

// Folders and files.
inline constexpr TextView kProgramFolderName = "听书匣";
inline constexpr TextView kSkinFolderName = "img";
inline constexpr TextView kSkinExtension = ".png";
inline constexpr TextView kSettingsFileName = "data.ini";
inline constexpr TextView kProgramFilesVariable = "ProgramFiles";

inline constexpr TextView kDefaultReadingFont = "宋体";

}  // namespace tsx::storage
