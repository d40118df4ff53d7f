#include "platform/audio/WavPlayer.h"

#include <algorithm>

namespace tsx {

using SteadyClock = std::chrono::steady_clock;

WavPlayer::WavPlayer(std::unique_ptr<AudioStream> stream, Bytes samples, bool repeat)
    : stream_(std::move(stream)), samples_(std::move(samples)), repeat_(repeat) {
  thread_ = std::thread([this] { Run(); });
}

WavPlayer::~WavPlayer() {
  RequestStop();
  Join();
}

void WavPlayer::RequestStop() {
  stop_ = true;
  stream_->Discard();
}

void WavPlayer::Join() {
  if (thread_.joinable()) thread_.join();
}

SteadyClock::duration WavPlayer::WaitingFor() const {
  const auto since = waiting_since_.load();
  if (since == 0) return SteadyClock::duration::zero();
  return SteadyClock::now().time_since_epoch() - SteadyClock::duration(since);
}

template <typename Call>
void WavPlayer::Waiting(Call call) {
  // A clock reading of exactly 0 would read as "not waiting"; one tick off
  // does not matter.
  waiting_since_ = std::max<SteadyClock::rep>(1, SteadyClock::now().time_since_epoch().count());
  call();
  waiting_since_ = 0;
}

void WavPlayer::Run() {
  const BytesView all(samples_);
  do {
    // A repeating sound goes straight on from its first byte, without
    // letting the output run dry in between.
    for (std::size_t at = 0; at < all.size() && !stop_; at += kPieceSize) {
      const BytesView piece = all.subspan(at, std::min(kPieceSize, all.size() - at));
      bool written = true;
      Waiting([&] { written = stream_->Write(piece); });
      if (!written) stop_ = true;  // the output failed: end as if stopped
    }
  } while (repeat_ && !stop_);
  if (!stop_) Waiting([&] { stream_->Drain(); });
  finished_ = true;
}

}  // namespace tsx
