/*
 * Checks how the reader's program folder, skin folder and settings file path are chosen from the
 * environment, and how a single environment variable is read back. Each test creates an
 * EnvironmentGuard first, so its Set calls are undone when the test ends. Every expected path
 * follows from whichever variables the guard last set: ProgramFiles wins when present, and
 * otherwise a user data folder is used.
 */
#include "reader/ProgramFolders.h"

#include <gtest/gtest.h>

#include "commands/EnvironmentCommands.h"
#include "tests/support/EnvironmentGuard.h"

namespace tsx {
namespace {

using testing::EnvironmentGuard;

// The environment holds UTF-8.
std::string U8(const char8_t* text) {
  // char8_t literals cannot be handed to std::string directly, so the same UTF-8 bytes are
  // reinterpreted as char.
  return reinterpret_cast<const char*>(text);
}

TEST(ProgramFolders, ProgramFilesVariableWins) {
  EnvironmentGuard env;
  env.Set("ProgramFiles", U8(u8"/opt/程序/"));
  env.Set("XDG_DATA_HOME", "/ignored");
  EXPECT_EQ(ReaderProgramFolder(), "/opt/程序/听书匣");
  EXPECT_EQ(SkinFolder(), "/opt/程序/听书匣/img");
  EXPECT_EQ(SettingsFilePath(), "/opt/程序/听书匣/data.ini");
}

TEST(ProgramFolders, FallsBackToTheUsersDataFolder) {
  EnvironmentGuard env;
  env.Set("ProgramFiles", std::nullopt);
  env.Set("XDG_DATA_HOME", "/data");
  EXPECT_EQ(ReaderProgramFolder(), "/data/听书匣");
  // An empty XDG_DATA_HOME is passed over for HOME plus .local/share, and a relative one below is
  // passed over the same way.
  env.Set("XDG_DATA_HOME", "");
  env.Set("HOME", U8(u8"/home/读者"));
  EXPECT_EQ(ReaderProgramFolder(), "/home/读者/.local/share/听书匣");
  env.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(ReaderProgramFolder(), "/home/读者/.local/share/听书匣");
}

TEST(Environment, UnsetVariableReadsEmptyAndValuesArriveAsGbk) {
  EnvironmentGuard env;
  env.Set("TSX_TEST_VARIABLE", std::nullopt);
  EXPECT_EQ(ReadEnvironmentVariable("TSX_TEST_VARIABLE"), "");
  env.Set("TSX_TEST_VARIABLE", U8(u8"中文"));
  EXPECT_EQ(ReadEnvironmentVariable("TSX_TEST_VARIABLE"), "中文");
  // An empty variable name reads as an empty value, not as a failure.
  EXPECT_EQ(ReadEnvironmentVariable(""), "");
}

}  // namespace
}  // namespace tsx
