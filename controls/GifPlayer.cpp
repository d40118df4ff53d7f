/*
 * Plays the animation on its own thread for the player's whole life. Each loop composes the next
 * frame under busy_, counts it, and calls the callback outside the lock. It then sleeps until the
 * frame's delay has passed or a stop is asked. WithCanvas takes the same lock, so a paint never
 * sees a half-composed canvas.
 */
#include "controls/GifPlayer.h"

#include <chrono>

namespace tsx {

GifPlayer::GifPlayer(Picture gif, const QColor& background, std::function<void()> frame_shown)
    : animation_(std::move(gif), background.rgb()), frame_shown_(std::move(frame_shown)) {
  // Started in the body, after every member, including the callback, has been made.
  thread_ = std::thread([this] { Run(); });
}

GifPlayer::~GifPlayer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void GifPlayer::WithCanvas(const std::function<void(const QImage&)>& use) const {
  std::lock_guard lock(busy_);
  if (animation_.frame_index() < 0) {
    use(QImage());
    return;
  }
  // The canvas words are QImage's RGB32 pixels; no copy is made.
  const QImage canvas(reinterpret_cast<const uchar*>(animation_.canvas().data()),
                      animation_.width(), animation_.height(), animation_.width() * 4,
                      QImage::Format_RGB32);
  use(canvas);
}

void GifPlayer::Run() {
  using Clock = std::chrono::steady_clock;
  while (!stop_) {
    int delay_ms;
    {
      std::lock_guard lock(busy_);
      delay_ms = animation_.ShowNextFrame();
    }
    // The due time is fixed before the callback runs, so time spent in the callback counts toward
    // the delay.
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay_ms);
    ++frames_shown_;
    if (frame_shown_) frame_shown_();
    // Sleeping in kSleepStepMs pieces lets the destructor's stop end the wait within about one
    // step.
    for (Clock::time_point now = Clock::now(); !stop_ && now < due; now = Clock::now()) {
      std::this_thread::sleep_for(
          std::min<Clock::duration>(std::chrono::milliseconds(kSleepStepMs), due - now));
    }
  }
}

}  // namespace tsx
