// Reading and writing one value of a 1 MB "data.ini", as the reader does for
// each book's position and bookmarks.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/SettingsCommands.h"

namespace {

namespace fs = std::filesystem;

// A settings file of about 1 MB: one section per book, keyed by its path,
// with a position, a bookmark count and a bookmark list, in CRLF lines.
std::string DataIni() {
  std::string text = "[设置]\r\n退出异常=假\r\n背景颜色=16777215\r\n语音库=Microsoft Huihui\r\n";
  for (int book = 0; text.size() < (1u << 20); ++book) {
    const std::string n = std::to_string(book);
    text += "[/home/读者/小说/第" + n + "本书.txt]\r\n";
    text += "上次位置=" + n + "|1200\r\n";
    text += "count=3\r\n";
    text += "list=第一章 开始|12|第二章 相遇|48|第三章 离别|" + n + "\r\n";
  }
  text += "[最后一本书]\r\n上次位置=321|1200\r\n";
  return text;
}

class SettingsFile {
 public:
  SettingsFile() {
    std::string pattern = (fs::temp_directory_path() / "bench-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = (folder_ / "data.ini").string();
    content_ = DataIni();
    Rewrite();
    // Let the file age past the timestamp granularity, so that the cache
    // trusts its identity as it would in use.
    ::usleep(100'000);
  }
  ~SettingsFile() { fs::remove_all(folder_); }

  const std::string& path() const { return path_; }
  // Changes one byte of the file in place, as another program would.
  void Rewrite() {
    content_[content_.size() - 3] ^= 1;
    std::ofstream(path_, std::ios::binary) << content_;
  }

 private:
  fs::path folder_;
  std::string path_;
  std::string content_;
};

void BM_CachedRead(benchmark::State& state) {
  SettingsFile file;
  benchmark::DoNotOptimize(tsx::ReadSetting(file.path(), "最后一本书", "上次位置"));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tsx::ReadSetting(file.path(), "最后一本书", "上次位置"));
  }
}
BENCHMARK(BM_CachedRead)->Unit(benchmark::kMicrosecond);

void BM_FirstReadAfterChange(benchmark::State& state) {
  SettingsFile file;
  for (auto _ : state) {
    state.PauseTiming();
    file.Rewrite();
    state.ResumeTiming();
    benchmark::DoNotOptimize(tsx::ReadSetting(file.path(), "最后一本书", "上次位置"));
  }
}
BENCHMARK(BM_FirstReadAfterChange)->Unit(benchmark::kMicrosecond);

// A write replaces the file atomically, flushing it to disk.
void BM_Write(benchmark::State& state) {
  SettingsFile file;
  int position = 0;
  for (auto _ : state) {
    const std::string value = std::to_string(++position) + "|1200";
    if (!tsx::WriteSetting(file.path(), "最后一本书", tsx::TextView("上次位置"), value)) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);

// The first read after the program's own write: the cache holds the written
// content, confirmed against the file's bytes while its timestamps are fresh.
void BM_ReadAfterOwnWrite(benchmark::State& state) {
  SettingsFile file;
  int position = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tsx::WriteSetting(file.path(), "最后一本书", tsx::TextView("上次位置"),
                      std::to_string(++position) + "|1200");
    state.ResumeTiming();
    benchmark::DoNotOptimize(tsx::ReadSetting(file.path(), "最后一本书", "上次位置"));
  }
}
BENCHMARK(BM_ReadAfterOwnWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
