/*
 * Reads and writes one settings value by handing the file's native path, section and key to the
 * profile cache functions. ReadSetting first strips leading control bytes from its three names and
 * falls back to the default when nothing is stored; WriteSetting passes its arguments through
 * unchanged.
 */
#include "commands/SettingsCommands.h"

#include <algorithm>

#include "commands/ProfileCache.h"
#include "platform/FileSystem.h"

namespace tsx {
namespace {

TextView SkipLeadingControlBytes(TextView text) {
  // Stops at the first byte above 0x20 or at a NUL, so a NUL and whatever follows it are kept.
  const auto first = std::find_if(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) > 0x20 || c == '\0';
  });
  text.remove_prefix(static_cast<std::size_t>(first - text.begin()));
  return text;
}

}  // namespace

Text ReadSetting(TextView file, TextView section, TextView key,
                 std::optional<TextView> default_value) {
  file = SkipLeadingControlBytes(file);
  section = SkipLeadingControlBytes(section);
  key = SkipLeadingControlBytes(key);
  if (file.empty() || section.empty() || key.empty()) return Text();

  constexpr std::size_t kMaxValueSize = kSettingReadBufferSize - 1;
  if (std::optional<Text> stored =
          ReadProfileString(NativePath(file), section, key, kMaxValueSize)) {
    return std::move(*stored);
  }
  const TextView fallback = default_value.value_or(TextView());
  // With no NUL, find gives npos and the cap decides; "ab\0c" yields "ab".
  return Text(fallback.substr(0, std::min(fallback.find('\0'), kMaxValueSize)));
}

bool WriteSetting(TextView file, TextView section, std::optional<TextView> key,
                  std::optional<TextView> value) {
  return WriteProfileString(NativePath(file), section, key, value);
}

}  // namespace tsx
