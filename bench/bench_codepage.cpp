// GBK to UTF-16 and UTF-8 conversion of a book-sized text, the step between a
// book in memory and the reading area.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/CodePage.h"

namespace {

// 20 MB of novel-like GBK: two-byte characters from the common block,
// full-width punctuation, some ASCII and CRLF line breaks.
const std::string& Book() {
  static const std::string book = [] {
    std::mt19937 random(7);
    std::string text;
    text.reserve(20 << 20);
    while (text.size() < (20u << 20)) {
      for (int i = 0; i < 200; ++i) {
        const unsigned pick = random() % 100;
        if (pick < 85) {
          text += static_cast<char>(0xB0 + random() % 0x27);
          text += static_cast<char>(0xA1 + random() % 0x5E);
        } else if (pick < 95) {
          text += "，";
        } else {
          text += static_cast<char>('a' + random() % 26);
        }
      }
      text += "。\r\n";
    }
    return text;
  }();
  return book;
}

void BM_GbkToUtf16(benchmark::State& state) {
  const std::string& book = Book();
  for (auto _ : state) benchmark::DoNotOptimize(tsx::GbkToUtf16(book));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * book.size());
}
BENCHMARK(BM_GbkToUtf16)->Unit(benchmark::kMillisecond);

void BM_GbkToUtf8(benchmark::State& state) {
  const std::string& book = Book();
  for (auto _ : state) benchmark::DoNotOptimize(tsx::GbkToUtf8(book));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * book.size());
}
BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToGbk(benchmark::State& state) {
  const std::string utf8 = tsx::GbkToUtf8(Book());
  for (auto _ : state) benchmark::DoNotOptimize(tsx::Utf8ToGbk(utf8));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * utf8.size());
}
BENCHMARK(BM_Utf8ToGbk)->Unit(benchmark::kMillisecond);

}  // namespace
