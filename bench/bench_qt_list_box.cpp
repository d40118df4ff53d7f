// Filling a list box through the list operations, the way the reader fills
// its voice, novel and bookmark lists: 1,000 items, appended and sorted, and
// the same through the Items property.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>
#include <vector>

#include "runtime/Application.h"
#include "runtime/core/ListOperations.h"
#include "runtime/core/RuntimeApi.h"

namespace tsx {
namespace {

constexpr WindowId kWindow = 0x52000099;
constexpr UnitId kWindowRecord = 0x06000001;
constexpr UnitId kPlainList = 0x16000002;
constexpr UnitId kSortedList = 0x16000003;
// The list property written as one CRLF-separated text in BM_ItemsProperty1000.
constexpr int kItemsProperty = 17;
constexpr int kItemCount = 1000;

std::vector<WindowTemplate> MakeTemplates() {
  WindowTemplate window;
  window.id = kWindow;
  window.name = "窗口1";
  window.window = {kWindowRecord,
                   unit_types::kWindow,
                   "窗口1",
                   0,
                   0,
                   400,
                   300,
                   {},
                   unit_flags::kVisible,
                   {},
                   {}};
  // The two lists differ only in property 9 on the second one, which BM_ListAddItem1000Sorted
  // fills.
  window.units = {
      {kPlainList,
       unit_types::kListBox,
       "列表框1",
       10,
       10,
       180,
       260,
       {},
       unit_flags::kVisible,
       {{11, 1}},
       {}},
      {kSortedList,
       unit_types::kListBox,
       "列表框2",
       200,
       10,
       180,
       260,
       {},
       unit_flags::kVisible,
       {{9, true}, {11, 1}},
       {}},
  };
  return {window};
}

void EnsureWindow() {
  static const std::vector<WindowTemplate> templates = MakeTemplates();
  // Loads the window only when it is not already there, so every benchmark in this file shares one
  // window.
  if (Application::Instance().FindWindow(kWindow)) return;
  SetWindowTemplates(templates);
  Application::Instance().LoadWindow(kWindow);
  QApplication::processEvents();
}

// Chapter-like titles in an order that is not sorted.
const std::vector<Text>& Titles() {
  static const std::vector<Text> titles = [] {
    std::vector<Text> t;
    for (int i = 0; i < kItemCount; ++i) {
      // 7919 and 1000 have no common factor, so (i * 7919) % 1000 visits each number from 0 to 999
      // exactly once, in a scrambled order. For example, i = 1 gives 919 and i = 2 gives 838.
      t.push_back("第" + std::to_string((i * 7919) % kItemCount) + "章 风起云涌");
    }
    return t;
  }();
  return titles;
}

// Lays the items out and paints the visible ones.
void Show(UnitId list) {
  // Pending events run first, so the new items are laid out before repaint() paints the widget at
  // once.
  QApplication::processEvents();
  Application::Instance().RequireUnit(kWindow, list).widget()->repaint();
}

void FillWithListAddItem(benchmark::State& state, UnitId list) {
  EnsureWindow();
  const std::vector<Text>& titles = Titles();
  for (auto _ : state) {
    for (int i = 0; i < kItemCount; ++i) ListAddItem(kWindow, list, titles[i], i);
    Show(list);
    // Clearing is kept out of the timing, so each iteration times only the 1,000 additions and the
    // paint. Handling events afterwards lets the clearing settle before the next fill.
    state.PauseTiming();
    ListClear(kWindow, list);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  // Reports 1,000 items per iteration as the rate.
  state.SetItemsProcessed(state.iterations() * kItemCount);
}

void BM_ListAddItem1000(benchmark::State& state) {
  FillWithListAddItem(state, kPlainList);
}
BENCHMARK(BM_ListAddItem1000)->Unit(benchmark::kMillisecond);

void BM_ListAddItem1000Sorted(benchmark::State& state) {
  FillWithListAddItem(state, kSortedList);
}
BENCHMARK(BM_ListAddItem1000Sorted)->Unit(benchmark::kMillisecond);

void BM_ItemsProperty1000(benchmark::State& state) {
  EnsureWindow();
  Text items;
  // Every title is followed by CRLF, the last one included.
  for (const Text& title : Titles()) items += title + "\r\n";
  for (auto _ : state) {
    WriteProperty(kWindow, kPlainList, kItemsProperty, items);
    Show(kPlainList);
    state.PauseTiming();
    ListClear(kWindow, kPlainList);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ItemsProperty1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsx
