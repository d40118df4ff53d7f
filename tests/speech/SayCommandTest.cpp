// The command-line reader, run as a program: its exit codes and the wave
// file it writes.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <string>

#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

// Runs the program with `arguments` (shell words) and gives its exit code.
int Say(const std::string& arguments) {
  const std::string command =
      std::string("TSX_AUDIO=null '") + TSX_SAY_PROGRAM + "' " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SayCommand, ExitCodesTellWhatWentWrong) {
  testing::TempFolder folder;
  const std::string dir = folder.path().string();
  const struct {
    std::string arguments;
    int code;
  } cases[] = {
      {"--list-voices", 0},
      {"", 1},                              // nothing to read
      {"-r 11 hello", 1},                   // rate out of range
      {"-a abc hello", 1},                  // volume not a number
      {"-x hello", 1},                      // unknown option
      {"-v", 1},                            // option without its value
      {"-f '" + dir + "/a.txt' hello", 1},  // a file and a text
      {"-f '" + dir + "/missing.txt'", 2},
      {"-v 'No Such Voice' hello", 3},
      {"-w '" + dir + "/missing/out.wav' hello", 4},
      {"-w '" + dir + "' hello", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Say(c.arguments), c.code) << c.arguments;
}

TEST(SayCommand, WritesTheTextOfAFileInAChosenVoiceIntoAWaveFile) {
  testing::TempFolder folder;
  const auto book = folder.path() / "book.txt";
  const auto wave = folder.path() / "out.wav";
  testing::WriteNativeFile(book, "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7");  // 你好，世界 in GBK
  ASSERT_EQ(Say("-v 'Chinese (Mandarin)' -r 2 -a 80 -w '" + wave.string() + "' -f '" +
                book.string() + "'"),
            0);
  const std::string bytes = testing::ReadNativeFile(wave);
  ASSERT_GT(bytes.size(), 44u + 22050u);  // a header and over half a second
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");

  // Text from the terminal is UTF-8; speaking it to the (null) output ends.
  EXPECT_EQ(Say("'\xE4\xBD\xA0\xE5\xA5\xBD'"), 0);
}

}  // namespace
}  // namespace tsx
