// Searching, replacing and splitting a whole novel, next to the plain
// memmem/memchr scans of the same bytes that bound what they can cost.
//
// The novel is 20 MB of synthetic GBK text: mostly common Chinese characters,
// full-width punctuation, a little ASCII (names, numbers) and a CRLF line
// break every few hundred bytes.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>

#include "commands/TextCommands.h"

namespace tsx {
namespace {

constexpr std::size_t kNovelSize = 20 * 1024 * 1024;

// The sought text placed once near the end, the one that never occurs, and
// the ones replaced all through the novel.
const Text kNearEnd = "青铜门后的答案";
const Text kAbsent = "月光照在无人的码头";
const Text kAbsentLatin = "Moonlight";
const Text kChineseWord = "他说";
const Text kLatinName = "tom";  // written "Tom" in the novel
const Text kChineseReplacement = "她说";
const Text kLatinReplacement = "Jerry";
const Text kCrlf = "\r\n";

// Splits a GBK literal into its two-byte characters.
std::vector<Text> Characters(TextView text) {
  std::vector<Text> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.emplace_back(text.substr(i, 2));
  return out;
}

Text MakeNovel() {
  const std::vector<Text> common = Characters(
      "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要她出也得里后自以会家可下"
      "而过天去能对小多然于心学么之都好看起发当没成只如事把还用第样道想作种开美总从无情己面最女但"
      "现前些所同日手又行意动方期它头经长儿回位分爱老因很给名法间斯知世什两次使身者被高已亲其进此"
      "话常与活正感见明问力理尔点文几定本公特做外孩相西果走将月十实向声车全信重三机工物气每并别真"
      "打太新比才便夫再书部水像眼等体却加电主界门利海受听表德少克代员许先口由死安写性马光白或住难"
      "望教命花结乐色更拉东神记处让母父应直字场平报友关放至张认接告入笑内英军候民岁往何度山觉路带"
      "万男边风解叫任金快原吃妈变通师立象数四失满战远格士音轻目条呢病始达深完今提求清王化空业思切"
      "怎非找片罗钱吗语元喜曾离飞科言干流欢约各即指合反题必该论交终林请医晚制球决传画保读运及则房"
      "早院量苦火布品近坐产答星精视五连司巴奇管类未朋且婚台夜青北队久乎越观落尽形影红爸百令周吧识");
  const std::vector<Text> punctuation = Characters("，。！？、：；“”《》——……");
  const char* const latin[] = {"Tom", "2024", "Jerry", "A", "100", "OK", "Tom"};

  std::mt19937 random(1984);
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  Text novel;
  novel.reserve(kNovelSize + 1024);
  std::size_t paragraph_end = 0;
  while (novel.size() < kNovelSize) {
    if (novel.size() >= paragraph_end) {
      novel += "\r\n　　";  // CRLF and the full-width blanks that open a paragraph
      paragraph_end = novel.size() + 150 + pick(450);
    }
    const std::size_t roll = pick(100);
    if (roll < 86) {
      novel += common[pick(common.size())];
    } else if (roll < 98) {
      novel += punctuation[pick(punctuation.size())];
    } else {
      novel += latin[pick(std::size(latin))];
    }
  }
  // Once near the end, at a paragraph start so it sits on character boundaries.
  const std::size_t line = novel.rfind("\r\n", novel.size() - 4096);
  novel.insert(line + 2, kNearEnd);

  if (FindText(novel, kNearEnd) != static_cast<int>(line + 3) || FindText(novel, kAbsent) != -1 ||
      FindText(novel, kAbsentLatin, std::nullopt, true) != -1) {
    std::cerr << "the synthetic novel does not hold the sought texts as planned\n";
    std::abort();
  }
  return novel;
}

const Text& Novel() {
  static const Text novel = MakeNovel();
  return novel;
}

// --- Baselines: the plain scans -------------------------------------------

std::size_t CountMemmem(TextView text, TextView sought) {
  std::size_t count = 0;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (const void* hit = memmem(at, end - at, sought.data(), sought.size())) {
    ++count;
    at = static_cast<const char*>(hit) + sought.size();
  }
  return count;
}

void BM_Baseline_MemmemFirst(benchmark::State& state, const Text* sought) {
  const Text& novel = Novel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(memmem(novel.data(), novel.size(), sought->data(), sought->size()));
  }
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK_CAPTURE(BM_Baseline_MemmemFirst, near_end, &kNearEnd);
BENCHMARK_CAPTURE(BM_Baseline_MemmemFirst, absent, &kAbsent);

void BM_Baseline_MemmemAll(benchmark::State& state, const Text* sought) {
  const Text& novel = Novel();
  for (auto _ : state) benchmark::DoNotOptimize(CountMemmem(novel, *sought));
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK_CAPTURE(BM_Baseline_MemmemAll, chinese_word, &kChineseWord);
BENCHMARK_CAPTURE(BM_Baseline_MemmemAll, latin_name, &kLatinName);
BENCHMARK_CAPTURE(BM_Baseline_MemmemAll, crlf, &kCrlf);

void BM_Baseline_MemchrCR(benchmark::State& state) {
  const Text& novel = Novel();
  for (auto _ : state) {
    std::size_t count = 0;
    const char* at = novel.data();
    const char* end = novel.data() + novel.size();
    while (const void* hit = std::memchr(at, '\r', end - at)) {
      ++count;
      at = static_cast<const char*>(hit) + 1;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK(BM_Baseline_MemchrCR);

// --- The commands ----------------------------------------------------------

void BM_FindText(benchmark::State& state, const Text* sought, bool ignore_case) {
  const Text& novel = Novel();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindText(novel, *sought, std::nullopt, ignore_case));
  }
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK_CAPTURE(BM_FindText, near_end, &kNearEnd, false);
BENCHMARK_CAPTURE(BM_FindText, absent, &kAbsent, false);
BENCHMARK_CAPTURE(BM_FindText, near_end_ignore_case, &kNearEnd, true);
BENCHMARK_CAPTURE(BM_FindText, absent_latin_ignore_case, &kAbsentLatin, true);

void BM_FindTextReverse(benchmark::State& state, const Text* sought) {
  const Text& novel = Novel();
  for (auto _ : state) benchmark::DoNotOptimize(FindTextReverse(novel, *sought));
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK_CAPTURE(BM_FindTextReverse, absent, &kAbsent);

void BM_ReplaceSubText(benchmark::State& state, const Text* sought, const Text* replacement) {
  const Text& novel = Novel();
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceSubText(novel, *sought, *replacement));
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK_CAPTURE(BM_ReplaceSubText, chinese_word, &kChineseWord, &kChineseReplacement);
BENCHMARK_CAPTURE(BM_ReplaceSubText, latin_name_folded, &kLatinName, &kLatinReplacement);

void BM_SplitText(benchmark::State& state) {
  const Text& novel = Novel();
  for (auto _ : state) benchmark::DoNotOptimize(SplitText(novel, kCrlf));
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK(BM_SplitText);

// The same pieces as separate texts, one allocation each: what SplitText
// would cost if it gave a std::vector<Text>.
void BM_SplitText_SeparateTexts(benchmark::State& state) {
  const Text& novel = Novel();
  for (auto _ : state) benchmark::DoNotOptimize(SplitText(novel, kCrlf).ToTexts());
  state.SetBytesProcessed(state.iterations() * novel.size());
}
BENCHMARK(BM_SplitText_SeparateTexts);

}  // namespace
}  // namespace tsx
