// The main window's skin: a 593 x 378 window repainted whole with a tiled
// 64 x 64 PNG background picture, a transparent page line and three picture
// buttons over it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/RuntimeApi.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

namespace wp = window_properties;

// The client size serves as the window record's size and bounds the tile check below.
constexpr WindowId kWindow = 0x52000042;
constexpr int kClientWidth = 593, kClientHeight = 378;

Bytes PngBytes(const QImage& image) {
  // Encodes the image as PNG into an in-memory buffer and copies the bytes out, for use as picture
  // properties.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(data.begin(), data.end());
}

// A 64 x 64 skin with soft alpha, as skins drawn for a light window are.
QImage Skin() {
  // Red runs from 200 to 231 across the tile and blue from 240 down to 177. Alpha is 160 + x + y /
  // 2, which reaches at most 254 at (63, 63), so every skin pixel is partly transparent.
  QImage skin(64, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x)
      skin.setPixel(x, y, qRgba(200 + x / 2, 220, 240 - y, 160 + x + y / 2));
  }
  return skin;
}

UnitTemplate Record(UnitId id, UnitTypeCode type, TextView name, QRect place,
                    std::vector<PropertySetting> properties) {
  // Turns a QRect into the template's position and size fields. Every unit made here is visible
  // and has its other two fields left empty.
  return {id,
          type,
          name,
          place.x(),
          place.y(),
          place.width(),
          place.height(),
          {},
          unit_flags::kVisible,
          std::move(properties),
          {}};
}

std::vector<WindowTemplate> MakeTemplates(const Bytes& skin, const Bytes& button) {
  WindowTemplate window;
  window.id = kWindow;
  window.name = "窗口1";
  // A white back color under the skin, which lets the check after the loop tell an unpainted skin
  // from a painted one.
  window.window = Record(
      0x06000042, unit_types::kWindow, "窗口1", {0, 0, kClientWidth, kClientHeight},
      {{wp::kBorder, 0}, {wp::kBackColor, 0xFFFFFF}, {wp::kPicture, skin}, {wp::kPicDrawMode, 1}});
  window.units = {
      Record(0x16000001, unit_types::kTransLabel, "页码1", {16, 48, 83, 15}, {{8, Text("页1")}}),
      Record(0x16000002, unit_types::kPicBtn, "图形按钮1", {496, 106, 26, 26}, {{10, button}}),
      Record(0x16000003, unit_types::kPicBtn, "图形按钮2", {522, 106, 26, 26}, {{10, button}}),
      Record(0x16000004, unit_types::kPicBtn, "图形按钮3", {548, 106, 26, 26}, {{10, button}}),
  };
  return {window};
}

void BM_RepaintSkinnedWindow(benchmark::State& state) {
  // A 26 x 26 round button: it is filled transparent, then an antialiased circle is drawn, so the
  // corners stay transparent. The painter's braces end painting before the image is encoded.
  QImage round(26, 26, QImage::Format_ARGB32);
  round.fill(Qt::transparent);
  {
    QPainter painter(&round);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 120, 200));
    painter.drawEllipse(1, 1, 24, 24);
  }
  const std::vector<WindowTemplate> templates = MakeTemplates(PngBytes(Skin()), PngBytes(round));
  SetWindowTemplates(templates);
  Application::Instance().LoadWindow(kWindow);
  QApplication::processEvents();
  QWidget* window = Application::Instance().FindWindow(kWindow)->widget();
  // One image is reused, and each iteration renders the whole window into it.
  QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    window->render(&painter);
  }
  benchmark::DoNotOptimize(image.constBits());
  // The skin must have been painted: tiles repeat every 64 pixels.
  if (image.pixel(3, 5) != image.pixel(3 + 64 * 8, 5 + 64 * 5) ||
      image.pixel(3, 5) == qRgb(255, 255, 255)) {
    // (3, 5) and (515, 325) lie 8 and 5 tiles apart, inside the client area and clear of the label
    // and buttons, so a tiled skin gives both the same pixel. A white pixel would mean only the
    // back color was drawn.
    state.SkipWithError("the skin was not painted");
  }
  // Removes the window so later benchmarks in the same process start clean.
  Application::Instance().ResetForTesting();
  QApplication::processEvents();
}
BENCHMARK(BM_RepaintSkinnedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tsx
