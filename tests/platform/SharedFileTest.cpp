/*
 * Checks that SharedFile enforces Windows-style access and sharing rules on a POSIX system. The
 * rules are checked between two opens in one process, across a forked process, after a move or
 * Close, and for a writer that may not read. The fixture gives each test a fresh temporary folder
 * holding book.txt with the content abc. Further tests cover the creation modes, the errno left in
 * error(), and that only regular files open.
 */
#include "platform/SharedFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace tsx {
namespace {

namespace fs = std::filesystem;

class SharedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::chmod(folder_.c_str(), 0755);  // reachable by the unprivileged child below
    path_ = (folder_ / "book.txt").string();
    Put("abc");
  }
  void Put(const std::string& content) { testing::WriteNativeFile(path_, content); }
  std::string Content() const { return testing::ReadNativeFile(path_); }

  testing::TempFolder temp_;
  // This is bound after temp_ because members initialise in declaration order, and temp_ must
  // already exist.
  const fs::path& folder_ = temp_.path();
  std::string path_;
};

struct Access {
  FileAccess value;
  bool reads, writes;
};
struct Sharing {
  FileSharing value;
  bool allows_read, allows_write;
};
constexpr Access kAccesses[] = {{FileAccess::kRead, true, false},
                                {FileAccess::kWrite, false, true},
                                {FileAccess::kReadWrite, true, true}};
constexpr Sharing kSharings[] = {{FileSharing::kShareAll, true, true},
                                 {FileSharing::kDenyRead, false, true},
                                 {FileSharing::kDenyWrite, true, false},
                                 {FileSharing::kExclusive, false, false}};

// The Windows rule: a second open is refused when its access is one the first
// denies, or when it denies an access the first has.
bool WindowsRefuses(Access a, Sharing sa, Access b, Sharing sb) {
  // For example, a first kRead with kDenyWrite refuses a second kWrite. A first kWrite refuses any
  // second open that denies writing, whatever that second open's own access.
  return (b.reads && !sa.allows_read) || (b.writes && !sa.allows_write) ||
         (a.reads && !sb.allows_read) || (a.writes && !sb.allows_write);
}

TEST_F(SharedFileTest, SecondOpenFollowsTheWindowsShareRulesForEveryCombination) {
  // 3 accesses times 4 sharings for each open gives 144 pairs. Both objects end with each
  // iteration, so every pair starts from a file nobody holds.
  for (Access a : kAccesses) {
    for (Sharing sa : kSharings) {
      for (Access b : kAccesses) {
        for (Sharing sb : kSharings) {
          SharedFile first(path_, a.value, sa.value, FileCreation::kOpenExisting);
          ASSERT_TRUE(first.is_open());
          SharedFile second(path_, b.value, sb.value, FileCreation::kOpenExisting);
          const bool refused = WindowsRefuses(a, sa, b, sb);
          EXPECT_EQ(second.is_open(), !refused)
              << "first " << int(a.value) << "/" << int(sa.value) << ", second " << int(b.value)
              << "/" << int(sb.value);
          if (refused) {
            EXPECT_EQ(second.error(), kSharingViolation);
          }
        }
      }
    }
  }
  EXPECT_EQ(Content(), "abc");  // the lock bytes lie beyond the content
  EXPECT_EQ(fs::file_size(path_), 3u);
}

TEST_F(SharedFileTest, ClosingGivesUpTheClaims) {
  SharedFile first(path_, FileAccess::kRead, FileSharing::kExclusive, FileCreation::kOpenExisting);
  EXPECT_FALSE(
      SharedFile(path_, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());
  SharedFile moved = std::move(first);  // the claims travel with the file
  EXPECT_FALSE(
      SharedFile(path_, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());
  // Close on the moved-to object releases the claims the original took.
  moved.Close();
  EXPECT_TRUE(
      SharedFile(path_, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());
}

// Runs `body` in a child process and gives its exit code.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit leaves at once, so the child runs none of the parent's inherited test teardown or exit
  // handlers. Only the low 8 bits of body's result survive as the exit code.
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // -1 stands for a child that did not exit normally, for example one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SharedFileTest, SharingHoldsAcrossProcesses) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  // The ready pipe tells the parent that the child holds its claim. The done pipe keeps the child
  // holding it until the parent has finished checking.
  const pid_t child = ::fork();
  if (child == 0) {
    SharedFile held(path_, FileAccess::kWrite, FileSharing::kDenyRead, FileCreation::kOpenExisting);
    char c = held.is_open() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  SharedFile reader(path_, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting);
  EXPECT_FALSE(reader.is_open());
  EXPECT_EQ(reader.error(), kSharingViolation);
  // A share-all writer gets in, because the child allows writing and the writer allows the child's
  // write access.
  EXPECT_TRUE(
      SharedFile(path_, FileAccess::kWrite, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());

  (void)!::write(done[1], &c, 1);
  ::waitpid(child, nullptr, 0);  // the child's claims end with it
  EXPECT_TRUE(
      SharedFile(path_, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST_F(SharedFileTest, CreationRules) {
  const std::string missing = (folder_ / "missing.txt").string();
  SharedFile absent(missing, FileAccess::kReadWrite, FileSharing::kShareAll,
                    FileCreation::kOpenExisting);
  EXPECT_FALSE(absent.is_open());
  EXPECT_EQ(absent.error(), ENOENT);
  EXPECT_FALSE(fs::exists(missing));

  {
    SharedFile kept(path_, FileAccess::kReadWrite, FileSharing::kShareAll,
                    FileCreation::kCreateOrKeep);
    ASSERT_TRUE(kept.is_open());
    EXPECT_EQ(kept.Size(), 3u);
    EXPECT_EQ(kept.Position(), 0u);
    // The write lands at position 0 and overwrites the a, leaving the other bytes as they were.
    EXPECT_TRUE(kept.WriteAll("X"));
  }
  EXPECT_EQ(Content(), "Xbc");

  {
    // A refused open must not empty the file it was refused.
    SharedFile holder(path_, FileAccess::kRead, FileSharing::kDenyWrite,
                      FileCreation::kOpenExisting);
    // The sharing check has to come before truncation, or the content would be gone even though
    // the open failed.
    EXPECT_FALSE(SharedFile(path_, FileAccess::kWrite, FileSharing::kShareAll,
                            FileCreation::kCreateOrTruncate)
                     .is_open());
    EXPECT_EQ(Content(), "Xbc");
  }
  EXPECT_TRUE(
      SharedFile(path_, FileAccess::kWrite, FileSharing::kShareAll, FileCreation::kCreateOrTruncate)
          .is_open());
  EXPECT_EQ(Content(), "");
  EXPECT_TRUE(
      SharedFile(missing, FileAccess::kWrite, FileSharing::kShareAll, FileCreation::kCreateOrKeep)
          .is_open());
  EXPECT_TRUE(fs::exists(missing));
}

TEST_F(SharedFileTest, OnlyRegularFilesOpen) {
  SharedFile folder(folder_.string(), FileAccess::kRead, FileSharing::kShareAll,
                    FileCreation::kOpenExisting);
  EXPECT_FALSE(folder.is_open());
  EXPECT_EQ(folder.error(), EISDIR);

  // A pipe without a writer would block a plain open for reading forever.
  const std::string pipe = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(
      SharedFile(pipe, FileAccess::kRead, FileSharing::kShareAll, FileCreation::kOpenExisting)
          .is_open());
}

TEST_F(SharedFileTest, WriterThatMayNotReadStillHonoursOthersSharing) {
  // Such a writer cannot hold a shared lock, but it still checks the others'.
  ::chmod(path_.c_str(), 0222);
  SharedFile holder(path_, FileAccess::kRead, FileSharing::kDenyWrite, FileCreation::kOpenExisting);
  ASSERT_TRUE(holder.is_open());
  const auto open_as_writer = [&](FileSharing sharing) {
    return InChild([&] {
      // setgid goes first because after setuid the process may no longer change its group. A
      // non-zero sum means either call failed, and exit code 2 keeps that set-up failure apart
      // from the 0 or 1 results.
      if (::geteuid() == 0 && ::setgid(65534) + ::setuid(65534) != 0) return 2;
      if (::access(path_.c_str(), R_OK) == 0) return 3;  // cannot drop the right to read
      return SharedFile(path_, FileAccess::kWrite, sharing, FileCreation::kOpenExisting).is_open()
                 ? 1
                 : 0;
    });
  };
  // While the parent's holder denies writing, the writer in the child is refused; after
  // holder.Close() the same open succeeds.
  EXPECT_EQ(open_as_writer(FileSharing::kShareAll), 0);
  holder.Close();
  EXPECT_EQ(open_as_writer(FileSharing::kShareAll), 1);
}

}  // namespace
}  // namespace tsx
