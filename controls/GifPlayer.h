#pragma once
// The thread that plays an animated GIF for a picture box: it composes each
// frame onto the canvas, tells the box, and waits the frame's delay counted
// from the moment the frame was shown, round and round until it is stopped.
// Painting reads the canvas through WithCanvas, which excludes composing.

#include <QColor>
#include <QImage>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "controls/picture/GifAnimation.h"

namespace tsx {

class GifPlayer {
 public:
  // Starts playing at once. `frame_shown` runs on the player's thread after
  // each frame has been composed.
  GifPlayer(Picture gif, const QColor& background, std::function<void()> frame_shown);
  // Stops the thread and waits for it.
  ~GifPlayer();
  GifPlayer(const GifPlayer&) = delete;
  GifPlayer& operator=(const GifPlayer&) = delete;

  // Calls `use` with the canvas (null before the first frame) while no frame
  // is being composed.
  void WithCanvas(const std::function<void(const QImage&)>& use) const;
  // How many frames have been shown since the start.
  int frames_shown() const { return frames_shown_.load(); }

  // The pause between checks of the stop request.
  static constexpr int kSleepStepMs = 10;

 private:
  void Run();

  mutable std::mutex busy_;  // held while composing and while painting
  GifAnimation animation_;
  std::function<void()> frame_shown_;
  std::atomic<bool> stop_{false};
  std::atomic<int> frames_shown_{0};
  std::thread thread_;
};

}  // namespace tsx
