/*
 * Runs the file commands against a real temporary folder: whole-file reading and writing,
 * existence checks with wildcards, folder creation, the program's folder, and numbered open files
 * with modes and sharing. The fixture builds GBK names for the commands with Name and native UTF-8
 * paths for setup and checks with Native, Put and Content. Hold opens a file as a second opener
 * whose sharing the commands must honour. TearDown closes every numbered file so one test's claims
 * never block the next. FileSizeLimit forces writes to fail part-way, and some tests fork or
 * change the current folder.
 */
#include "commands/FileCommands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/SharedFile.h"
#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

namespace fs = std::filesystem;

// Reinterprets a char8_t literal as plain bytes so UTF-8 names can be used on the native side.
std::string U8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// Makes writes beyond `bytes` fail (EFBIG) for the length of a test.
class FileSizeLimit {
 public:
  // Saves the current limit and ignores SIGXFSZ, so a write past the limit fails with EFBIG
  // instead of ending the process. Only the soft limit is lowered.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Restores the limit before the signal handler, undoing the constructor in reverse.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

class FileCommandsTest : public ::testing::Test {
 protected:
  // The open-file table is a process-wide singleton and outlives each test, so it is emptied here.
  void TearDown() override { OpenFiles::Instance().CloseAll(); }

  // The GBK name the commands take for an entry of the test folder.
  Text Name(TextView name) const { return Text(folder_.string()) + "/" + Text(name); }
  // The path as the file system sees it, in UTF-8, inside the test folder.
  std::string Native(const std::string& utf8_name) const { return (folder_ / utf8_name).string(); }
  void Put(const std::string& utf8_name, const std::string& content) const {
    testing::WriteNativeFile(Native(utf8_name), content);
  }
  std::string Content(const std::string& utf8_name) const {
    return testing::ReadNativeFile(Native(utf8_name));
  }
  // The file stays open, with the given access and sharing, for as long as the returned object
  // lives.
  SharedFile Hold(const std::string& utf8_name, FileAccess access, FileSharing sharing) const {
    return SharedFile(Native(utf8_name), access, sharing, FileCreation::kOpenExisting);
  }

  // temp_ is declared before folder_, so the reference binds to a folder that already exists.
  testing::TempFolder temp_;
  const fs::path& folder_ = temp_.path();
};

// An empty name, a missing file, an empty file, a folder, a trailing slash, another writer, or a
// reader that denies reading all give empty bytes. A reader that denies only writing does not.
TEST_F(FileCommandsTest, ReadFileGivesEmptyForEverythingItCannotRead) {
  Put("empty.txt", "");
  Put("book.txt", "text");
  fs::create_directory(Native("folder"));
  EXPECT_TRUE(ReadFile("").empty());
  EXPECT_TRUE(ReadFile(Name("missing.txt")).empty());
  EXPECT_TRUE(ReadFile(Name("empty.txt")).empty());
  EXPECT_TRUE(ReadFile(Name("folder")).empty());
  EXPECT_TRUE(ReadFile(Name("book.txt/")).empty());
  {
    SharedFile writer = Hold("book.txt", FileAccess::kWrite, FileSharing::kShareAll);
    EXPECT_TRUE(ReadFile(Name("book.txt")).empty());
  }
  {
    SharedFile reader = Hold("book.txt", FileAccess::kRead, FileSharing::kDenyRead);
    EXPECT_TRUE(ReadFile(Name("book.txt")).empty());
  }
  // Readers that leave reading open do not stand in the way, nor does another
  // reader that denies writing.
  SharedFile reader = Hold("book.txt", FileAccess::kRead, FileSharing::kDenyWrite);
  EXPECT_EQ(ReadFile(Name("book.txt")), BytesFromText("text"));
}

// The length is given because of the embedded zero; the BOM, CR LF, zero and 0xFF bytes all come
// back unchanged.
TEST_F(FileCommandsTest, ReadFileGivesTheRawBytes) {
  const std::string raw("\xEF\xBB\xBF\xD6\xD0\r\n\0\xFF end", 12);
  Put(U8(u8"中文书.txt"), raw);
  EXPECT_EQ(ReadFile(Name("中文书.txt")), Bytes(raw.begin(), raw.end()));
}

// A 2^42-byte sparse file gives empty bytes, and the read never tries to hold it. The test is
// skipped if the file system refuses the size.
TEST_F(FileCommandsTest, ReadFileOfAFileTooLargeToHoldGivesEmpty) {
  // A sparse file: huge on paper, nothing on disk.
  std::error_code ec;
  Put("huge.bin", "");
  fs::resize_file(Native("huge.bin"), std::uintmax_t{1} << 42, ec);
  if (ec) GTEST_SKIP() << "the file system refuses a 4 TiB sparse file";
  EXPECT_TRUE(ReadFile(Name("huge.bin")).empty());
}

// An empty byte set in the middle adds nothing. Giving no byte sets at all empties an existing
// file or creates a missing one.
TEST_F(FileCommandsTest, WriteFileWritesTheByteSetsInOrder) {
  const Bytes first = BytesFromText("第一"), second{0, 1, 2};
  EXPECT_TRUE(WriteFile(Name("新书.txt"), {first, BytesView(), second}));
  EXPECT_EQ(Content(U8(u8"新书.txt")), std::string("第一\0\1\2", 7));

  EXPECT_TRUE(WriteFile(Name("新书.txt"), {}));  // only a name: emptied
  EXPECT_EQ(Content(U8(u8"新书.txt")), "");
  EXPECT_TRUE(WriteFile(Name("made.txt"), {}));
  EXPECT_TRUE(fs::exists(Native("made.txt")));
}

// A failure leaves the old content and no temporary file: only folder and book.txt remain, two
// entries. Any other opener, even one sharing everything, stops the replacement.
TEST_F(FileCommandsTest, WriteFileFailuresGiveFalseAndLoseNothing) {
  fs::create_directory(Native("folder"));
  EXPECT_FALSE(WriteFile("", {AsBytes("x")}));
  EXPECT_FALSE(WriteFile(Name("no/such/folder.txt"), {AsBytes("x")}));
  EXPECT_FALSE(WriteFile(Name("folder"), {AsBytes("x")}));
  EXPECT_TRUE(fs::is_directory(Native("folder")));

  Put("book.txt", "old content");
  {
    // Regression: a write that failed half-way used to leave a truncated book.
    FileSizeLimit limit(4);
    EXPECT_FALSE(WriteFile(Name("book.txt"), {AsBytes("new content, longer than the limit")}));
  }
  EXPECT_EQ(Content("book.txt"), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2)
      << "a temporary file was left behind";

  {
    SharedFile reader = Hold("book.txt", FileAccess::kRead, FileSharing::kShareAll);
    EXPECT_FALSE(WriteFile(Name("book.txt"), {AsBytes("new")}));
    EXPECT_EQ(Content("book.txt"), "old content");
  }
  EXPECT_TRUE(WriteFile(Name("book.txt"), {AsBytes("new")}));
  EXPECT_EQ(Content("book.txt"), "new");
}

// The link itself survives and its target gets the new content.
TEST_F(FileCommandsTest, WriteFileThroughALinkReplacesTheLinkedFile) {
  Put("book.txt", "old");
  fs::create_symlink("book.txt", Native("link.txt"));
  EXPECT_TRUE(WriteFile(Name("link.txt"), {AsBytes("new")}));
  EXPECT_TRUE(fs::is_symlink(Native("link.txt")));
  EXPECT_EQ(Content("book.txt"), "new");
}

// The child exits 0 when the write is refused, 1 when it succeeds, and 2 when it cannot drop root
// to uid and gid 65534. The parent requires exit 0 and the old content.
TEST_F(FileCommandsTest, WriteFileRefusesAFileThatMayNotBeWritten) {
  // The folder may be written, so only the file's own permission stops the
  // replacement. Root may write anything: the check runs as "nobody" then.
  Put("book.txt", "old");
  fs::permissions(folder_, fs::perms::all);
  fs::permissions(Native("book.txt"), fs::perms::owner_read | fs::perms::others_read);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && ::setgid(65534) + ::setuid(65534) != 0) ::_exit(2);
    ::_exit(WriteFile(Name("book.txt"), {AsBytes("new")}) ? 1 : 0);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  // status starts at -1 so a failed wait cannot pass as exit 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Content("book.txt"), "old");
}

TEST_F(FileCommandsTest, FileExists) {
  Put("a.txt", "");
  Put("README", "");
  Put(U8(u8"中文.txt"), "");
  fs::create_directory(Native("folder"));
  fs::create_symlink("nowhere", Native("dangling"));
  const struct {
    Text name;
    bool exists;
  } cases[] = {
      {Name("a.txt"), true},
      {Name("中文.txt"), true},
      {Name("folder"), true},
      {Name("dangling"), true},  // the entry is there, though it leads nowhere
      {Name("folder/"), false},
      {Name("a.txt/"), false},
      {Name("missing"), false},
      {"", false},
      {Name("*.txt"), true},
      {Name("?.txt"), true},
      {Name("??.txt"), true},  // two Chinese characters
      {Name("中*"), true},
      {Name("*.md"), false},
      {Name("A.TXT"), false},
      {Name("A*"), false},  // matched case-sensitively
      {Name("READ?E"), true},
      {Name("READ?"), false},
      {Name("*.*"), true},
      {Name("READ*.*"), true},  // "x.*" names "x" too
      {Name("folder/*"), false},
      {Name("missing/*"), false},
      {Name("f*r"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
}

// Only the last level is made: an existing folder, a missing parent, an empty name, or a file of
// the same name all give false.
TEST_F(FileCommandsTest, CreateFolderMakesOneLevel) {
  EXPECT_TRUE(CreateFolder(Name("皮肤")));
  EXPECT_TRUE(fs::is_directory(Native(U8(u8"皮肤"))));
  EXPECT_FALSE(CreateFolder(Name("皮肤")));
  EXPECT_FALSE(CreateFolder(Name("missing/child")));
  EXPECT_FALSE(CreateFolder(""));
  Put("file", "");
  EXPECT_FALSE(CreateFolder(Name("file")));
}

// The previous current folder is restored before the final check, which reads the file through the
// absolute path.
TEST_F(FileCommandsTest, RelativeNamesResolveAgainstTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  EXPECT_TRUE(WriteFile("相对.txt", {AsBytes("x")}));
  EXPECT_EQ(ReadFile("相对.txt"), BytesFromText("x"));
  EXPECT_TRUE(FileExists("相对*"));
  fs::current_path(previous);
  EXPECT_EQ(Content(U8(u8"相对.txt")), "x");
}

// The parent of the canonical /proc/self/exe. A program in the root folder gives "/", not an empty
// name.
TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  const fs::path program = fs::canonical("/proc/self/exe");
  EXPECT_EQ(ProgramFolder(), program.parent_path().string());
  EXPECT_EQ(detail::FolderOfProgramFile("/usr/bin/tsx"), "/usr/bin");
  EXPECT_EQ(detail::FolderOfProgramFile("/tsx"), "/");
}

// Modes outside 1 to 6, sharing outside 1 to 4, an empty name or a missing parent folder all give
// number 0.
TEST_F(FileCommandsTest, OpenFileRefusesBadArguments) {
  Put("book.txt", "abc");
  EXPECT_EQ(OpenFile("", 1, 1), 0);
  for (int mode : {0, 7, -1}) EXPECT_EQ(OpenFile(Name("book.txt"), mode, 1), 0) << mode;
  for (int sharing : {0, 5}) EXPECT_EQ(OpenFile(Name("book.txt"), 1, sharing), 0) << sharing;
  EXPECT_EQ(OpenFile(Name("folder-that-is-missing/x.txt"), 6), 0);
}

// Only modes 4 to 6 create a missing file. Mode 4 also empties an existing one, so writing "x"
// leaves "x". Mode 1 is read-only, so its write fails and "abc" stays.
TEST_F(FileCommandsTest, OpenFileModes) {
  const struct {
    int mode;
    bool opens_missing;
    std::string content_after_writing_x;  // written at the start of "abc"
  } cases[] = {
      {1, false, "abc"},  // read only: the write fails
      {2, false, "xbc"}, {3, false, "xbc"}, {4, true, "x"}, {5, true, "xbc"}, {6, true, "xbc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string missing = "missing" + std::to_string(c.mode);
    const FileNumber created = OpenFile(Name(missing), c.mode);
    EXPECT_EQ(created != 0, c.opens_missing);
    EXPECT_EQ(fs::exists(Native(missing)), c.opens_missing);
    // Runs even when nothing opened; closing number 0 does nothing.
    CloseFile(created);

    Put("book.txt", "abc");
    const FileNumber number = OpenFile(Name("book.txt"), c.mode);
    ASSERT_NE(number, 0);
    EXPECT_EQ(WriteTextToFile(number, {Value("x")}), c.mode != 1);
    CloseFile(number);
    EXPECT_EQ(Content("book.txt"), c.content_after_writing_x);
  }
}

// Sharing 4 is exclusive and blocks both another number and a whole-file read. Sharing 3 lets
// readers in but refuses a mode-3 opener. The defaults read, write and share everything, yet a
// whole-file write is still refused while a number is open.
TEST_F(FileCommandsTest, OpenFileSharing) {
  Put("book.txt", "abc");
  const FileNumber exclusive = OpenFile(Name("book.txt"), 1, 4);
  ASSERT_NE(exclusive, 0);
  EXPECT_EQ(OpenFile(Name("book.txt"), 1), 0);
  EXPECT_TRUE(ReadFile(Name("book.txt")).empty());
  CloseFile(exclusive);

  const FileNumber denies_write = OpenFile(Name("book.txt"), 1, 3);
  EXPECT_NE(OpenFile(Name("book.txt"), 1, 1), 0);
  EXPECT_EQ(OpenFile(Name("book.txt"), 3, 1), 0);
  EXPECT_EQ(ReadFile(Name("book.txt")), BytesFromText("abc"));
  CloseFile(denies_write);

  const FileNumber writer = OpenFile(Name("book.txt"));  // read and write, sharing all
  ASSERT_NE(writer, 0);
  EXPECT_NE(OpenFile(Name("book.txt")), 0);
  EXPECT_FALSE(WriteFile(Name("book.txt"), {AsBytes("new")}));
  CloseFile(writer);
}

// Values are written in their printed form with no separator. Bytes, an empty value, a subroutine
// and empty text add nothing, yet the call still succeeds, as does an empty list.
TEST_F(FileCommandsTest, WriteTextToFileWritesValuesAsText) {
  const FileNumber number = OpenFile(Name("out.txt"), 4);
  ASSERT_NE(number, 0);
  EXPECT_TRUE(WriteTextToFile(number, {Value(1), Value(true), Value(2.5)}));
  const Value skipped[] = {Value(Bytes{65}), Value(), Value(Subroutine{1}), Value(Text())};
  EXPECT_TRUE(WriteTextToFile(number, skipped));
  EXPECT_TRUE(WriteTextToFile(number, {Value("；中文"), Value(MakeDateTime({2020, 1, 5}))}));
  EXPECT_TRUE(WriteTextToFile(number, {}));
  CloseFile(number);
  EXPECT_EQ(Text(Content("out.txt")), "1真2.5；中文2020年1月5日");
}

// After "ab" the position is 2. "cd" fills bytes 2 and 3, then "efgh" passes the 4-byte limit and
// fails, so the position returns to 2. "Z" then overwrites the c, giving "abZd".
TEST_F(FileCommandsTest, WriteTextToFileThatFailsReturnsToItsPosition) {
  const FileNumber number = OpenFile(Name("out.txt"), 6);
  ASSERT_TRUE(WriteTextToFile(number, {Value("ab")}));
  {
    FileSizeLimit limit(4);
    EXPECT_FALSE(WriteTextToFile(number, {Value("cd"), Value("efgh")}));
  }
  EXPECT_TRUE(WriteTextToFile(number, {Value("Z")}));
  CloseFile(number);
  EXPECT_EQ(Content("out.txt"), "abZd");  // bytes past the old position may remain
}

// Closing twice or closing 0 does nothing, and writes to either number fail without touching the
// file. The exclusive reopen succeeding shows the old claims were released; it gets a number
// different from the closed one.
TEST_F(FileCommandsTest, ClosedNumbersAreRefused) {
  Put("book.txt", "abc");
  const FileNumber number = OpenFile(Name("book.txt"), 3, 4);
  ASSERT_NE(number, 0);
  CloseFile(number);
  CloseFile(number);  // does nothing
  CloseFile(0);
  EXPECT_FALSE(WriteTextToFile(number, {Value("x")}));
  EXPECT_FALSE(WriteTextToFile(0, {Value("x")}));
  EXPECT_EQ(Content("book.txt"), "abc");
  const FileNumber again = OpenFile(Name("book.txt"), 3, 4);  // the claims were given up
  EXPECT_NE(again, 0);
  EXPECT_NE(again, number);
}

}  // namespace
}  // namespace tsx
