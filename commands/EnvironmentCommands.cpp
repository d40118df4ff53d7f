/*
 * Reads an environment variable, turning the GBK name into UTF-8 and the value back into GBK.
 */
#include "commands/EnvironmentCommands.h"

#include <cstdlib>

#include "platform/CodePage.h"

namespace tsx {

Text ReadEnvironmentVariable(TextView name) {
  if (name.empty()) return {};
  const char* value = std::getenv(GbkToUtf8(name).c_str());
  return value ? Utf8ToGbk(value) : Text();
}

}  // namespace tsx
