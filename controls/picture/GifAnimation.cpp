/*
 * Plays GIF frames onto one canvas of opaque 0xFFRRGGBB words the size of the logical screen. Each
 * ShowNextFrame call first puts back the area saved for the previous frame, when that frame's
 * disposal asked for it. It then clips the next frame to the canvas, saves what lies under it when
 * its own disposal is 2 or 3, and draws its non-transparent pixels over it. `saved_` and
 * `saved_area_` pass state from one call to the next, so the save must come before the draw.
 */
#include "controls/picture/GifAnimation.h"

#include <algorithm>

namespace tsx {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr int kRestoreBackground = 2;
constexpr int kRestorePrevious = 3;

}  // namespace

GifAnimation::GifAnimation(Picture gif, std::uint32_t background)
    : gif_(std::move(gif)),
      canvas_(std::size_t(std::max(0, gif_.width)) * std::max(0, gif_.height),
              background | kOpaque) {}

GifAnimation::Area GifAnimation::ClippedArea(const GifFrame& frame) const {
  Area area;
  area.left = std::clamp(frame.left, 0, gif_.width);
  area.top = std::clamp(frame.top, 0, gif_.height);
  // Right and bottom are clamped to at least left and top, so an area off the canvas is empty
  // rather than negative.
  area.right = std::clamp(frame.left + frame.width, area.left, gif_.width);
  area.bottom = std::clamp(frame.top + frame.height, area.top, gif_.height);
  return area;
}

void GifAnimation::SaveArea(const Area& area) {
  saved_area_ = area;
  saved_.clear();
  for (int y = area.top; y < area.bottom; ++y) {
    const auto row = canvas_.begin() + std::ptrdiff_t(y) * gif_.width;
    saved_.insert(saved_.end(), row + area.left, row + area.right);
  }
}

void GifAnimation::RestoreSavedArea() {
  const Area& area = saved_area_;
  const std::size_t row_length = std::size_t(area.right - area.left);
  auto from = saved_.begin();
  for (int y = area.top; y < area.bottom; ++y, from += std::ptrdiff_t(row_length)) {
    std::copy(from, from + std::ptrdiff_t(row_length),
              canvas_.begin() + std::ptrdiff_t(y) * gif_.width + area.left);
  }
}

void GifAnimation::DrawFrame(const GifFrame& frame, const Area& area) {
  // A frame with too few pixel bytes is not drawn.
  if (frame.bgra.size() < std::size_t(frame.width) * frame.height * 4) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* source =
        frame.bgra.data() +
        (std::size_t(y - frame.top) * frame.width + (area.left - frame.left)) * 4;
    std::uint32_t* target = canvas_.data() + std::size_t(y) * gif_.width;
    for (int x = area.left; x < area.right; ++x, source += 4) {
      if (source[3] == 0) continue;  // transparent: the canvas shows through
      target[x] =
          kOpaque | std::uint32_t{source[2]} << 16 | std::uint32_t{source[1]} << 8 | source[0];
    }
  }
}

int GifAnimation::ShowNextFrame() {
  if (gif_.frames.empty() || canvas_.empty()) return kDefaultDelayMs;
  // The frame shown last gives its area back: restore-to-background and
  // restore-to-previous both put back what lay there before it was drawn.
  if (restore_pending_) RestoreSavedArea();
  // `current_` starts at -1, so the first call shows frame 0.
  current_ = (current_ + 1) % frame_count();
  const GifFrame& frame = gif_.frames[current_];
  const Area area = ClippedArea(frame);
  restore_pending_ = frame.disposal == kRestoreBackground || frame.disposal == kRestorePrevious;
  if (restore_pending_) SaveArea(area);
  DrawFrame(frame, area);
  // GIF delays are in hundredths of a second: 7 gives 70 ms.
  return frame.delay > 0 ? frame.delay * 10 : kDefaultDelayMs;
}

}  // namespace tsx
