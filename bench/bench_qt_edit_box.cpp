// The reading area: a page of 5,000 Chinese characters written into the
// read-only multi-line edit box and painted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/LogFont.h"
#include "runtime/core/RuntimeApi.h"

namespace tsx {
namespace {

// Ids that tie the template below to LoadWindow, RequireUnit and WriteProperty.
constexpr WindowId kWindow = 0x52000041;
constexpr UnitId kReading = 0x16000001;

std::vector<WindowTemplate> MakeTemplates() {
  WindowTemplate window;
  window.id = kWindow;
  window.name = "窗口1";
  // The window record, sized 600 x 420.
  window.window = {0x06000041, unit_types::kWindow,  "窗口1", 0, 0, 600, 420,
                   {},         unit_flags::kVisible, {},      {}};
  // The main window's reading area.
  window.units = {{kReading,
                   unit_types::kEditBox,
                   "编辑框1",
                   16,
                   64,
                   464,
                   272,
                   {},
                   unit_flags::kVisible,
                   {{9, 5},
                    {12, MakeLogFont("宋体", 14, kNormalWeight).ToBytes()},
                    {13, false},
                    {15, true},
                    {18, 1}},
                   {}}};
  return {window};
}

// 5,000 characters of prose in lines of about 60 characters.
Text ChinesePage(TextView sentence) {
  Text page;
  int characters = 0;
  while (characters < 5000) {
    page += sentence;
    // Counts two bytes per character, which fits these all-two-byte sentences of 24 characters. A
    // line break follows any sentence that crosses a multiple of 60. For example, counts 24 and 48
    // get none, 72 (remainder 12) gets one, 96 gets none and 120 gets one. The loop stops at 5,016
    // characters, after 209 sentences.
    characters += static_cast<int>(sentence.size() / 2);
    if (characters % 60 < 24) page += "\r\n";
  }
  return page;
}

void BM_WriteAndPaintReadingAreaPage(benchmark::State& state) {
  const std::vector<WindowTemplate> templates = MakeTemplates();
  SetWindowTemplates(templates);
  Application::Instance().LoadWindow(kWindow);
  // Lets the loaded window lay itself out, so the area's size is final before the image is sized
  // from it.
  QApplication::processEvents();
  QWidget* area = Application::Instance().RequireUnit(kWindow, kReading).widget();
  const Text pages[] = {ChinesePage("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。"),
                        ChinesePage("床前明月光，疑是地上霜。举头望明月，低头思故乡。")};
  QImage image(area->size(), QImage::Format_ARGB32_Premultiplied);
  int turn = 0;
  for (auto _ : state) {
    // `turn ^= 1` alternates 1, 0, 1, …, so each write replaces the page with the other one and
    // the box always has new text to lay out.
    WriteProperty(kWindow, kReading, 8, pages[turn ^= 1]);
    // A painter is made per iteration, so each iteration's painting is finished when it goes out
    // of scope.
    QPainter painter(&image);
    area->render(&painter);
  }
  benchmark::DoNotOptimize(image.constBits());
  // Removes the window so that later benchmarks in the same process start without it.
  Application::Instance().ResetForTesting();
  QApplication::processEvents();
}
BENCHMARK(BM_WriteAndPaintReadingAreaPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsx
