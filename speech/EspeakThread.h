#pragma once
// espeak-ng keeps global state and is not thread-safe, so every call into it
// runs on this one thread, initialised once per process on first use.
// Synthesis delivers its samples to a sink; a sink answering false aborts
// the synthesis at once (that is how speech stops immediately).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/EspeakVoices.h"

namespace tsx {

// The engine settings a synthesis runs with.
struct EspeakSettings {
  std::string voice;  // voice file, as EspeakVoiceInfo::identifier
  int rate = 0;       // -10..10
};

class EspeakThread {
 public:
  using Sink = std::function<bool(std::span<const std::int16_t>)>;

  // The thread, started and espeak-ng initialised on first use.
  static EspeakThread& Instance();

  // Whether espeak-ng could be initialised; nothing else works otherwise.
  bool ready() const { return sample_rate_ > 0; }
  int sample_rate() const { return sample_rate_; }
  // espeak-ng's voices in its own order.
  const std::vector<EspeakVoiceInfo>& voices() const { return voices_; }

  // Runs `task` on the thread and waits for it (inline when called there).
  void Run(const std::function<void()>& task);

  // Synthesises UTF-8 text (SSML when `markup`); false when espeak-ng
  // rejected it or the sink aborted. Runs on the thread.
  bool Synthesize(const EspeakSettings& settings, std::string_view utf8, bool markup,
                  const Sink& sink);

  // Phonemes of UTF-8 text in the given voice, for checking what a voice
  // makes of a text.
  std::string Phonemes(const std::string& voice, std::string_view utf8);

 private:
  EspeakThread();
  struct Worker;
  Worker* worker_;
  int sample_rate_ = 0;
  std::vector<EspeakVoiceInfo> voices_;
};

}  // namespace tsx
