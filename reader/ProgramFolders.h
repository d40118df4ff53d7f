#pragma once
// Where the reader keeps its files. The program folder is "听书匣" inside the
// folder named by the environment variable "ProgramFiles" when that is set,
// otherwise inside the user's data folder ($XDG_DATA_HOME, by default
// ~/.local/share). Paths are GBK texts without a trailing separator.

#include "runtime/core/Text.h"

namespace tsx {

Text ReaderProgramFolder();
Text SkinFolder();        // "img" inside the program folder
Text SettingsFilePath();  // "data.ini" inside the program folder

}  // namespace tsx
