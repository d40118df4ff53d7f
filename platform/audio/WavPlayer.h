#pragma once
// One playing WAV sound: a thread of its own streams a private copy of the
// samples through an audio stream, piece by piece, once or round and round.

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/AudioOutput.h"

namespace tsx {

class WavPlayer {
 public:
  // The amount handed to the output at a time.
  static constexpr std::size_t kPieceSize = 15360;

  // Starts playing at once. `samples` holds whole frames of the stream's
  // format.
  WavPlayer(std::unique_ptr<AudioStream> stream, Bytes samples, bool repeat);
  // Stops the sound and waits for the thread.
  ~WavPlayer();
  WavPlayer(const WavPlayer&) = delete;
  WavPlayer& operator=(const WavPlayer&) = delete;

  // Asks the thread to end and throws away what the output still holds, so
  // that a thread blocked on the output returns at once.
  void RequestStop();
  void Join();
  bool finished() const { return finished_; }

  // How long the thread has been waiting for the output to take or play its
  // sound; zero when it is not waiting.
  std::chrono::steady_clock::duration WaitingFor() const;

 private:
  void Run();
  // Calls the output and records the time it takes while it blocks.
  template <typename Call>
  void Waiting(Call call);

  std::unique_ptr<AudioStream> stream_;
  const Bytes samples_;
  const bool repeat_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<std::chrono::steady_clock::rep> waiting_since_{0};  // 0: not waiting
  std::thread thread_;
};

}  // namespace tsx
