#pragma once
// An animated GIF played frame after frame onto a canvas of its logical
// screen, as a picture box shows it. Composition only: the caller decides
// when the next frame is due and where the canvas is drawn.

#include <cstdint>
#include <vector>

#include "controls/picture/Picture.h"

namespace tsx {

class GifAnimation {
 public:
  // `background` (0xAARRGGBB, alpha ignored) fills the canvas at the start and
  // shows through transparent pixels.
  GifAnimation(Picture gif, std::uint32_t background);

  // Undoes the previous frame as its disposal asks, draws the next frame (the
  // first again after the last) and gives how long it stays on show, in
  // milliseconds: the frame's delay, or 50 ms when it gives none.
  int ShowNextFrame();

  // The frame shown last; -1 before the first.
  int frame_index() const { return current_; }
  int frame_count() const { return static_cast<int>(gif_.frames.size()); }
  int width() const { return gif_.width; }
  int height() const { return gif_.height; }
  // width x height opaque pixels (0xFFRRGGBB words), rows from the top.
  const std::vector<std::uint32_t>& canvas() const { return canvas_; }
  std::uint32_t PixelAt(int x, int y) const { return canvas_[std::size_t(y) * gif_.width + x]; }

  static constexpr int kDefaultDelayMs = 50;

 private:
  struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;  // clipped to the canvas; right, bottom exclusive
  };
  Area ClippedArea(const GifFrame& frame) const;
  void SaveArea(const Area& area);
  void RestoreSavedArea();
  void DrawFrame(const GifFrame& frame, const Area& area);

  Picture gif_;
  std::vector<std::uint32_t> canvas_;
  int current_ = -1;
  // What lay under the frame shown last, when its disposal restores it.
  bool restore_pending_ = false;
  Area saved_area_;
  std::vector<std::uint32_t> saved_;
};

}  // namespace tsx
