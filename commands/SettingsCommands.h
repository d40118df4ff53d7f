#pragma once
// Reading and writing one value of a settings file in the Windows
// private-profile (INI) layout, such as the reader's "data.ini".

#include <optional>

#include "runtime/core/Text.h"

namespace tsx {

// The size of the buffer a value is read into: a longer value comes back cut
// to one byte less.
inline constexpr std::size_t kSettingReadBufferSize = 10240;

// The value stored under `key` in `section` of the settings file `file`
// (GBK), without the blanks around it and without one pair of surrounding
// quotes. Leading bytes 0x01 to 0x20 of the file name, the section and the key
// are skipped; when one of them is empty after that, the result is the empty
// text and the file is not read. A missing entry, or a missing or unreadable
// file, gives `default_value` (left out: the empty text).
Text ReadSetting(TextView file, TextView section, TextView key,
                 std::optional<TextView> default_value = std::nullopt);

// Sets `key` of `section` to `value` exactly as given; a left-out value
// deletes the entry, a left-out key the whole section. The file and the
// section are created as needed, and the file is replaced atomically. False,
// with the file as it was, when it cannot be read or written, or when a name
// or the value holds a line break (or a name could not be read back as
// itself).
bool WriteSetting(TextView file, TextView section, std::optional<TextView> key,
                  std::optional<TextView> value);

}  // namespace tsx
