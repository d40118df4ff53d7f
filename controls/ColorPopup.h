#pragma once
// The drop-down of the colour picker: 32 colour cells in 7 columns, an
// optional "透明" row above them and a "其它颜色..." row below, which opens
// the system colour dialog. The mouse and the arrow keys move the highlight;
// Enter, Space or releasing the left button inside picks, releasing it
// outside or Esc cancels.

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "runtime/core/Text.h"

namespace tsx {

struct PopupColor {
  std::uint32_t color;  // 0x00BBGGRR
  TextView name;
};

// Colour values from the #RRGGBB notation.
constexpr std::uint32_t FromRgb(std::uint32_t rrggbb) {
  return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

inline constexpr std::array<PopupColor, 32> kPopupColors{{
    {FromRgb(0x000000), "黑色"}, {FromRgb(0x000080), "藏青"}, {FromRgb(0x008000), "墨绿"},
    {FromRgb(0x008080), "深青"}, {FromRgb(0x800000), "红褐"}, {FromRgb(0x800080), "紫红"},
    {FromRgb(0x808000), "褐绿"}, {FromRgb(0xC0C0C0), "浅灰"}, {FromRgb(0x808080), "灰色"},
    {FromRgb(0x0000FF), "蓝色"}, {FromRgb(0x00FF00), "绿色"}, {FromRgb(0x00FFFF), "艳青"},
    {FromRgb(0xFF0000), "红色"}, {FromRgb(0xFF00FF), "品红"}, {FromRgb(0xFFFF00), "黄色"},
    {FromRgb(0xFFFFFF), "白色"}, {FromRgb(0x8080FF), "蓝灰"}, {FromRgb(0x5830E0), "藏蓝"},
    {FromRgb(0x80E000), "嫩绿"}, {FromRgb(0x00E080), "青绿"}, {FromRgb(0xC06000), "黄褐"},
    {FromRgb(0xFFA8FF), "粉红"}, {FromRgb(0xD8D800), "嫩黄"}, {FromRgb(0xECECEC), "银白"},
    {FromRgb(0x9000FF), "紫色"}, {FromRgb(0x0088FF), "天蓝"}, {FromRgb(0x80A080), "灰绿"},
    {FromRgb(0x0060C0), "青蓝"}, {FromRgb(0xFF8000), "橙黄"}, {FromRgb(0xFF5080), "桃红"},
    {FromRgb(0xFF80C0), "芙红"}, {FromRgb(0x606060), "深灰"},
}};

inline constexpr TextView kTransparentText = "透明";
inline constexpr TextView kMoreColorsText = "其它颜色...";

// Where a popup of `size` opened at `anchor` (the picker's bottom-left
// corner) goes so that it lies fully on `screen`.
QPoint PopupPosition(QPoint anchor, QSize size, const QRect& screen);

class ColorPopup final : public QWidget {
 public:
  // Entries: the colour cells 0-31, and these.
  static constexpr int kTransparentEntry = -1;
  static constexpr int kMoreColorsEntry = 32;
  static constexpr int kNoEntry = -2;

  static constexpr int kEdge = 2;  // the system edge width, also the margin
  static constexpr int kCellSize = 18;
  static constexpr int kColumns = 7;
  static constexpr int kRows = (static_cast<int>(kPopupColors.size()) + kColumns - 1) / kColumns;

  struct Callbacks {
    // The highlighted colour, to show on the picker while the popup is open.
    std::function<void(std::uint32_t color)> preview;
    // The end: the picked colour, or nullopt when cancelled. Called once,
    // after the popup has hidden; the popup deletes itself later.
    std::function<void(std::optional<std::uint32_t> picked)> finished;
  };

  // `current` is the colour current when the popup opens (0xFF000000:
  // transparent, which counts only when `allow_transparent`).
  ColorPopup(std::uint32_t current, bool allow_transparent, Callbacks callbacks);
  ~ColorPopup() override;

  QRect EntryRect(int entry) const;
  int EntryAt(const QPoint& point) const;
  int highlighted() const { return highlighted_; }
  bool allow_transparent() const { return allow_transparent_; }
  // The name of the colour cell under `point`, empty elsewhere.
  QString ToolTipAt(const QPoint& point) const;

  void Pick(int entry);
  void Cancel();
  // Closes without telling anyone: the picker is going away.
  void Dismiss();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Layout();
  void Highlight(int entry);
  int Neighbour(int entry, int key) const;
  void Finish(std::optional<std::uint32_t> picked);
  void ChooseOtherColor();

  std::uint32_t current_;
  bool allow_transparent_;
  Callbacks callbacks_;
  int current_entry_ = kNoEntry;
  int highlighted_ = kNoEntry;
  bool finished_ = false;
  bool color_dialog_open_ = false;
  QRect transparent_row_;
  QRect grid_;
  QRect more_row_;
};

}  // namespace tsx
