/*
 * Works out the reader's folder and the paths inside it from the environment, which is read again
 * on every call. The base is the ProgramFiles variable when it is set, else an absolute
 * $XDG_DATA_HOME, else $HOME/.local/share, else /tmp/.local/share.
 */
#include "reader/ProgramFolders.h"

#include "commands/EnvironmentCommands.h"
#include "reader/StorageNames.h"

namespace tsx {
namespace {

// Adds exactly one separator unless the folder already ends in one: Join("a", "b") and Join("a/",
// "b") both give "a/b", and an empty folder gives "/b".
Text Join(TextView folder, TextView name) {
  Text path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

Text DataHome() {
  Text data_home = ReadEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored and the fallback is used instead.
  if (!data_home.empty() && data_home.front() == '/') return data_home;
  const Text home = ReadEnvironmentVariable("HOME");
  return Join(home.empty() ? Text("/tmp") : home, ".local/share");
}

}  // namespace

Text ReaderProgramFolder() {
  Text base = ReadEnvironmentVariable(storage::kProgramFilesVariable);
  if (base.empty()) base = DataHome();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return Join(base, storage::kProgramFolderName);
}

Text SkinFolder() {
  return Join(ReaderProgramFolder(), storage::kSkinFolderName);
}

Text SettingsFilePath() {
  return Join(ReaderProgramFolder(), storage::kSettingsFileName);
}

}  // namespace tsx
