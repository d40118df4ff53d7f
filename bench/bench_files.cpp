// Reading a large book whole, and writing values piece by piece to an open
// file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/FileCommands.h"

namespace tsx {
namespace {

namespace fs = std::filesystem;

// Appends the process id to the name so that two benchmark runs at the same time do not share a
// file in the system temporary folder.
std::string TempName(const char* name) {
  return (fs::temp_directory_path() / (name + std::to_string(::getpid()))).string();
}

void BM_ReadFile(benchmark::State& state) {
  const std::string path = TempName("bench_files_book.");
  const std::string content(static_cast<std::size_t>(state.range(0)), '\xD6');
  // The file is written once, before the timed loop. Its size is range(0), so the two
  // registrations below read 1 MB and 20 MB.
  std::ofstream(path, std::ios::binary) << content;
  for (auto _ : state) benchmark::DoNotOptimize(ReadFile(path));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  fs::remove(path);
}
BENCHMARK(BM_ReadFile)->Arg(1 << 20)->Arg(20 << 20);

void BM_WriteTextToFile(benchmark::State& state) {
  const std::string path = TempName("bench_files_out.");
  // The file is opened once, outside the timed loop, so each iteration times only the write of the
  // three values. CloseFile has to come before the file is removed.
  const FileNumber number = OpenFile(path, 4);
  const Value values[] = {Value(12345), Value("中文文本"), Value(2.5)};
  for (auto _ : state) benchmark::DoNotOptimize(WriteTextToFile(number, values));
  CloseFile(number);
  fs::remove(path);
}
BENCHMARK(BM_WriteTextToFile);

void BM_OpenAndCloseFile(benchmark::State& state) {
  const std::string path = TempName("bench_files_open.");
  std::ofstream(path) << "x";
  // Each iteration times one open paired with its close. The one-byte file is created first so
  // that OpenFile finds an existing file.
  for (auto _ : state) CloseFile(OpenFile(path, 1, 3));
  fs::remove(path);
}
BENCHMARK(BM_OpenAndCloseFile);

}  // namespace
}  // namespace tsx
