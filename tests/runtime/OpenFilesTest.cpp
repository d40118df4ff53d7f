/*
 * Tests the registry that gives out file numbers for SharedFile objects and returns them through
 * Find as shared handles. Numbers are nonzero, distinct and not reused, even across threads.
 * Unregistering drops only the registry's hold, so the file closes once the last holder lets go,
 * and CloseAll forgets every number. An exclusive open of a temporary file serves as a probe of
 * whether an earlier open is still alive.
 */
#include "runtime/core/OpenFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace tsx {
namespace {

namespace fs = std::filesystem;

class OpenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time from sharing one
    // file.
    path_ = (fs::temp_directory_path() / ("OpenFilesTest." + std::to_string(::getpid()))).string();
    // Writes one byte, so that kOpenExisting finds a file.
    std::ofstream(path_) << "x";
  }
  void TearDown() override { fs::remove(path_); }

  // Opens with exclusive sharing; the tests expect such an open to fail while an earlier one is
  // still held, and that is how they tell whether the file is still open.
  SharedFile Exclusive() const {
    return SharedFile(path_, FileAccess::kRead, FileSharing::kExclusive,
                      FileCreation::kOpenExisting);
  }

  std::string path_;
  OpenFiles registry_;
};

TEST_F(OpenFilesTest, NumbersAreNonzeroAndNeverReused) {
  const FileNumber first = registry_.Register(SharedFile());
  const FileNumber second = registry_.Register(SharedFile());
  EXPECT_NE(first, 0);
  EXPECT_NE(first, second);
  ASSERT_NE(registry_.Find(first), nullptr);

  EXPECT_TRUE(registry_.Unregister(first));
  EXPECT_EQ(registry_.Find(first), nullptr);
  EXPECT_FALSE(registry_.Unregister(first));  // a second close is ignored
  const FileNumber third = registry_.Register(SharedFile());
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(registry_.Find(0), nullptr);
}

TEST_F(OpenFilesTest, UnregisteringClosesTheFileOnceNobodyUsesIt) {
  const FileNumber number = registry_.Register(Exclusive());
  ASSERT_TRUE(registry_.Find(number)->file.is_open());
  // in_use holds its own reference, which is why the file stays open after Unregister.
  auto in_use = registry_.Find(number);
  registry_.Unregister(number);
  EXPECT_TRUE(in_use->file.is_open());  // still usable by the command holding it
  EXPECT_FALSE(Exclusive().is_open());
  in_use.reset();
  EXPECT_TRUE(Exclusive().is_open());
}

TEST_F(OpenFilesTest, CloseAllClosesEveryFile) {
  const FileNumber number = registry_.Register(Exclusive());
  EXPECT_FALSE(Exclusive().is_open());
  registry_.CloseAll();
  EXPECT_EQ(registry_.Find(number), nullptr);
  EXPECT_TRUE(Exclusive().is_open());
}

TEST_F(OpenFilesTest, ThreadsRegisteringAtOnceGetDistinctNumbers) {
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::vector<FileNumber>> numbers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        numbers[t].push_back(registry_.Register(SharedFile()));
        // Odd iterations unregister at once, so freed numbers come up for reuse while other
        // threads register; the set at the end shows that none were reused.
        if (i % 2) registry_.Unregister(numbers[t].back());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<FileNumber> all;
  for (const auto& list : numbers) all.insert(list.begin(), list.end());
  // 4 × 200 = 800 numbers, all distinct, including the ones already closed.
  EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
  EXPECT_EQ(all.count(0), 0u);
}

}  // namespace
}  // namespace tsx
