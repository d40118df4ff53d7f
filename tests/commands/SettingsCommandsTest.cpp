#include "commands/SettingsCommands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

namespace fs = std::filesystem;
using std::nullopt;

// A string literal with its zero bytes.
template <std::size_t N>
std::string Raw(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// A fresh folder per test, named in Chinese so that every call goes through
// the GBK to native path conversion.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder_); }

  // The program's (GBK) name of a file in the test folder.
  Text Path(TextView name = "数据.ini") const {
    return Utf8ToGbk(folder_.string()) + "/" + Text(name);
  }
  fs::path Native(TextView name = "数据.ini") const { return fs::path(GbkToUtf8(Path(name))); }

  void Put(const std::string& content, TextView name = "数据.ini") const {
    testing::WriteNativeFile(Native(name), content);
  }
  std::string Get(TextView name = "数据.ini") const {
    return testing::ReadNativeFile(Native(name));
  }

  testing::TempFolder root_;
  const fs::path folder_ = root_.path() / fs::path(u8"设置");
};

TEST_F(SettingsTest, ReadsTheLayoutAsWindowsDoes) {
  Put("top=before any section\r\n"
      "; a comment\r\n"
      "[General]\r\n"
      "  Name  =  value with blanks \t\r\n"
      "name=shadowed by the first entry\r\n"
      "quoted=\"  kept inside  \"\r\n"
      "single='x'\r\n"
      "half=\"open\r\n"
      "empty=\r\n"
      "garbage line without equals\r\n"
      "[broken section\r\n"
      "after=still in General\r\n"
      "\r\n"
      "[ 书签 ]\r\n"
      "列表=第一章\r\n"
      "[\xB0\x41]\r\n"
      "k=upper trail byte\r\n"
      "[general]\r\n"
      "second=the second General is never searched\r\n"
      "[last]\n"
      "no_newline=end");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"general", "NAME", "value with blanks"},
      {"GENERAL", "quoted", "  kept inside  "},
      {"General", "single", "x"},
      {"General", "half", "\"open"},
      {"General", "empty", ""},
      {"General", "after", "still in General"},
      {"General", "second", "default"},
      {"General", "garbage line without equals", "default"},
      {"General", "top", "default"},  // entries before the first section are in none
      {"书签", "列表", "第一章"},
      {"\xB0\x41", "k", "upper trail byte"},
      // The second byte of a GBK character is never folded: 0xB0 0x61 is another character.
      {"\xB0\x61", "k", "default"},
      {"last", "no_newline", "end"},
      {"General", "  name", "value with blanks"},  // leading blanks skipped
      {"\t\r\nGeneral", "name", "value with blanks"},
      {"General ", "name ", "value with blanks"},  // names in the file are trimmed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSetting(Path(), c.section, c.key, TextView("default")), c.expected)
        << c.section << " / " << c.key;
  }
  EXPECT_EQ(ReadSetting("  \t" + Path(), "General", "name"), "value with blanks");
}

TEST_F(SettingsTest, UnusableNamesAndMissingEntries) {
  Put("[s]\nk=v\n");
  // A name that is empty after its leading control bytes gives the empty
  // text, never the default.
  EXPECT_EQ(ReadSetting(Path(), "   ", "k", TextView("abc")), "");
  EXPECT_EQ(ReadSetting(Path(), "s", "\x01\x1F ", TextView("abc")), "");
  EXPECT_EQ(ReadSetting(" \n", "s", "k", TextView("abc")), "");
  EXPECT_EQ(ReadSetting(Path(), "s", "missing", TextView("abc")), "abc");
  EXPECT_EQ(ReadSetting(Path(), "s", "missing"), "");
  EXPECT_EQ(ReadSetting(Path(), "other", "k", TextView("abc")), "abc");
  EXPECT_EQ(ReadSetting(Path("没有.ini"), "s", "k", TextView("abc")), "abc");
  EXPECT_FALSE(fs::exists(Native("没有.ini")));
}

TEST_F(SettingsTest, ValuesAreCutToTheReadBuffer) {
  const Text value(12000, 'x');
  ASSERT_TRUE(WriteSetting(Path(), "s", TextView("k"), TextView(value)));
  EXPECT_EQ(Get(), "[s]\r\nk=" + value + "\r\n");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), value.substr(0, 10239));
  EXPECT_EQ(ReadSetting(Path(), "s", "missing", TextView(value)), value.substr(0, 10239));

  Put(Raw("[s]\nk=before\0after\n"));
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "before");
}

// Each edit of a given file gives exactly the expected file: the lines it
// does not concern keep their bytes and their line breaks.
TEST_F(SettingsTest, EditsTouchOnlyTheirLines) {
  const std::string crlf =
      "; comment\r\n[a]\r\nx=1\r\n  other line\r\n\r\n; about b\r\n[B]\r\ny=2\r\n";
  struct Case {
    const char* what;
    std::string before;
    const char* section;
    std::optional<TextView> key, value;
    std::string after;
  } cases[] = {
      {"replace", crlf, "A", "X", "9",
       "; comment\r\n[a]\r\nX=9\r\n  other line\r\n\r\n; about b\r\n[B]\r\ny=2\r\n"},
      {"add after the last entry", crlf, "a", "z", "  3 ",
       "; comment\r\n[a]\r\nx=1\r\nz=  3 \r\n  other line\r\n\r\n; about b\r\n[B]\r\ny=2\r\n"},
      {"add a section", crlf, "c", "k", "",
       "; comment\r\n[a]\r\nx=1\r\n  other line\r\n\r\n; about b\r\n[B]\r\ny=2\r\n[c]\r\nk=\r\n"},
      {"delete an entry", crlf, "b", "Y", nullopt,
       "; comment\r\n[a]\r\nx=1\r\n  other line\r\n\r\n; about b\r\n[B]\r\n"},
      {"delete a section", crlf, "a", nullopt, "ignored", "; comment\r\n[B]\r\ny=2\r\n"},
      {"delete a missing entry", crlf, "a", "nothing", nullopt, crlf},
      {"delete a missing section", crlf, "zz", nullopt, nullopt, crlf},
      {"same value again", crlf, "a", "x", "1", crlf},
      {"LF file", "[a]\nx=1\n", "a", "y", "2", "[a]\nx=1\ny=2\n"},
      {"LF file, new section", "[a]\nx=1\n", "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"},
      {"no final line break", "[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2"},
      {"no final line break, new section", "[a]\nx=1", "b", "y", "2", "[a]\nx=1\n[b]\ny=2"},
      {"header only", "[a]", "a", "k", "v", "[a]\r\nk=v"},
      {"empty file", "", "a", "k", "v", "[a]\r\nk=v\r\n"},
      {"delete duplicate keys", "[a]\nk=1\nk=2\n[b]\nk=3\n", "a", "k", nullopt, "[a]\n[b]\nk=3\n"},
      {"delete duplicate sections", "[a]\nk=1\n[b]\nk=2\n[A]\nk=3", "a", nullopt, nullopt,
       "[b]\nk=2\n"},
      {"first section gets the entry", "[a]\n[a]\nk=2\n", "a", "k", "1", "[a]\nk=1\n[a]\nk=2\n"},
      {"garbage kept", Raw("\x01\xFF\0zz\n[a]\nk=1\n\xB0]junk"), "a", "k", "2",
       Raw("\x01\xFF\0zz\n[a]\nk=2\n\xB0]junk")},
  };
  for (const Case& c : cases) {
    Put(c.before);
    EXPECT_TRUE(WriteSetting(Path(), c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(Get(), c.after) << c.what;
  }
}

TEST_F(SettingsTest, WritesReadBack) {
  ASSERT_TRUE(WriteSetting(Path(), "书籍", TextView("上次位置"), TextView("12|300")));
  ASSERT_TRUE(WriteSetting(Path(), "书籍", TextView("count"), TextView("2")));
  EXPECT_EQ(Get(), "[书籍]\r\n上次位置=12|300\r\ncount=2\r\n");
  EXPECT_EQ(ReadSetting(Path(), "书籍", "上次位置"), "12|300");

  ASSERT_TRUE(WriteSetting(Path(), "书籍", TextView("COUNT"), nullopt));
  EXPECT_EQ(ReadSetting(Path(), "书籍", "count", TextView("none")), "none");
  ASSERT_TRUE(WriteSetting(Path(), "书籍", nullopt, nullopt));
  EXPECT_EQ(ReadSetting(Path(), "书籍", "上次位置", TextView("none")), "none");
  EXPECT_EQ(Get(), "");

  // Deleting from a missing file succeeds without creating it.
  EXPECT_TRUE(WriteSetting(Path("新.ini"), "s", TextView("k"), nullopt));
  EXPECT_TRUE(WriteSetting(Path("新.ini"), "s", nullopt, nullopt));
  EXPECT_FALSE(fs::exists(Native("新.ini")));
}

// A name or value that would not read back as itself would add or change
// other lines of the file: it is refused and the file is left alone.
TEST_F(SettingsTest, RefusesWhatWouldCorruptTheFile) {
  const std::string before = "[s]\r\nk=v\r\n";
  struct Case {
    const char* section;
    std::optional<TextView> key, value;
  } cases[] = {
      {"s\r\n[t]", "k", "v"}, {"s", "k\nx", "v"}, {"s", "k", "v\r\nx=injected"},
      {"s", "k", "v\r"},      {"s", "k", "\n"},   {"s\n", nullopt, nullopt},
      {"s", "a=b", "v"},      {"s", "[t]", "v"},  {"s", "[t]x", "v"},
      {"  ", "k", "v"},       {"", "k", "v"},     {"s", " \t", "v"},
      {"s", "", nullopt},     {"\xB0", "k", "v"},  // a lone GBK lead byte would swallow "]"
  };
  for (const Case& c : cases) {
    Put(before);
    EXPECT_FALSE(WriteSetting(Path(), c.section, c.key, c.value))
        << c.section << " / " << c.key.value_or("<none>");
    EXPECT_EQ(Get(), before);
  }
  // Allowed: names with "]" or "[" inside, a key starting with "[" but no "]".
  EXPECT_TRUE(WriteSetting(Path(), "a]b", TextView("[k"), TextView("=v=")));
  EXPECT_EQ(ReadSetting(Path(), "a]b", "[k"), "=v=");
}

TEST_F(SettingsTest, BadFilesGiveNeutralResults) {
  // A folder in place of the file.
  fs::create_directory(Native("目录.ini"));
  EXPECT_EQ(ReadSetting(Path("目录.ini"), "s", "k", TextView("d")), "d");
  EXPECT_FALSE(WriteSetting(Path("目录.ini"), "s", TextView("k"), TextView("v")));
  EXPECT_FALSE(WriteSetting(Path("目录.ini"), "s", nullopt, nullopt));
  // A FIFO must neither hang the call nor be replaced.
  ASSERT_EQ(::mkfifo(Native("管道.ini").c_str(), 0600), 0);
  EXPECT_EQ(ReadSetting(Path("管道.ini"), "s", "k", TextView("d")), "d");
  EXPECT_FALSE(WriteSetting(Path("管道.ini"), "s", TextView("k"), TextView("v")));
  EXPECT_TRUE(fs::is_fifo(Native("管道.ini")));
  // A file in a folder that does not exist, or below a file.
  EXPECT_EQ(ReadSetting(Path("无/a.ini"), "s", "k", TextView("d")), "d");
  EXPECT_FALSE(WriteSetting(Path("无/a.ini"), "s", TextView("k"), TextView("v")));
  Put("x", "文件");
  EXPECT_FALSE(WriteSetting(Path("文件/a.ini"), "s", TextView("k"), TextView("v")));
  EXPECT_FALSE(WriteSetting("", "s", TextView("k"), TextView("v")));
  // Far too large to be a settings file: reads as missing and is never rewritten.
  {
    std::ofstream(Native("大.ini")) << "[s]\nk=v\n";
    fs::resize_file(Native("大.ini"), 64u << 20);
  }
  EXPECT_EQ(ReadSetting(Path("大.ini"), "s", "k", TextView("d")), "d");
  EXPECT_FALSE(WriteSetting(Path("大.ini"), "s", TextView("k"), TextView("w")));
  EXPECT_EQ(fs::file_size(Native("大.ini")), 64u << 20);
}

TEST_F(SettingsTest, VeryLongLinesAndBinaryGarbage) {
  std::string garbage(2 << 20, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  const std::string long_line(3 << 20, 'w');
  Put(garbage + "\n[s]\nk=" + long_line + "\n");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), long_line.substr(0, 10239));
  ASSERT_TRUE(WriteSetting(Path(), "s", TextView("n"), TextView("1")));
  EXPECT_EQ(Get(), garbage + "\n[s]\nk=" + long_line + "\nn=1\n");
}

// The file is replaced through a temporary file: a write that fails part way
// leaves the old content whole. Here the process may write only 100 bytes.
TEST_F(SettingsTest, FailedWriteKeepsTheOldContent) {
  const std::string before = "[s]\r\nk=old\r\n";
  Put(before);
  ASSERT_EQ(ReadSetting(Path(), "s", "k"), "old");
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const bool written = WriteSetting(Path(), "s", TextView("k"), TextView(Text(500, 'n')));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Get(), before);
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(SettingsTest, KeepsLinksAndPermissions) {
  Put("[s]\nk=1\n", "真实.ini");
  fs::permissions(Native("真实.ini"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Native("真实.ini"), Native());
  ASSERT_TRUE(WriteSetting(Path(), "s", TextView("k"), TextView("2")));
  EXPECT_TRUE(fs::is_symlink(Native()));
  EXPECT_EQ(Get("真实.ini"), "[s]\nk=2\n");
  EXPECT_EQ(fs::status(Native("真实.ini")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Changes made behind the cache's back are seen at once, even when the size
// stays the same and the change comes within the same clock tick.
TEST_F(SettingsTest, SeesChangesMadeByOthers) {
  Put("[s]\nk=1\n");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "1");
  Put("[s]\nk=2\n");  // in place
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "2");
  ASSERT_TRUE(WriteSetting(Path(), "s", TextView("k"), TextView("3")));
  Put("[s]\nk=4\n");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "4");
  fs::remove(Native());
  EXPECT_EQ(ReadSetting(Path(), "s", "k", TextView("gone")), "gone");
  Put("[s]\nk=5\n", "other");
  fs::rename(Native("other"), Native());
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "5");

  // Once the file has aged past the clock's granularity, the cache trusts its
  // identity; an in-place change still moves the modification time.
  ::usleep(120'000);
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "5");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "5");
  Put("[s]\nk=6\n");
  EXPECT_EQ(ReadSetting(Path(), "s", "k"), "6");
}

TEST_F(SettingsTest, ManyThreadsShareTheCache) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const Text section = "t" + std::to_string(t);
      for (int k = 0; k < kKeys; ++k) {
        const Text key = "k" + std::to_string(k);
        EXPECT_TRUE(WriteSetting(Path(), section, TextView(key), TextView(key)));
        EXPECT_EQ(ReadSetting(Path(), section, key), key);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      const Text key = "k" + std::to_string(k);
      EXPECT_EQ(ReadSetting(Path(), "t" + std::to_string(t), key), key);
    }
  }
}

}  // namespace
}  // namespace tsx
