#pragma once
// What the speech object needs from a speech engine: voices under display
// names in a fixed order, rate and volume, asynchronous requests with start
// and end events, a purge, waiting until idle, and rendering into a wave
// file. The espeak-ng engine implements it; tests put a fake in its place.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Text.h"

namespace tsx {

// One request: plain text, or SSML markup, both UTF-8.
struct SpeechRequest {
  enum class Kind { kText, kMarkup };
  Kind kind = Kind::kText;
  std::string utf8;
};

// Event codes as the feedback label receives them.
inline constexpr std::int32_t kSpeechStarted = 1;
inline constexpr std::int32_t kSpeechEnded = 2;

struct SpeechEvent {
  std::uint64_t request = 0;
  std::int32_t code = 0;
  bool operator==(const SpeechEvent&) const = default;
};

// How a rendering into a file went.
enum class FileRender {
  kNotOpened,  // the file could not be created; nothing was written
  kComplete,   // the whole text is in the file
  kCut,        // the file reached its size limit and ends at a clean sample
};

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Display names (GBK) in the engine's fixed order.
  virtual std::vector<Text> VoiceNames() = 0;
  // Uses the voice at `index` of VoiceNames() for later requests.
  virtual bool UseVoice(std::size_t index) = 0;
  // -10 (a third of the normal speed) to 10 (three times), 0 normal.
  virtual bool SetRate(int rate) = 0;
  // 0 (silent) to 100 (full).
  virtual bool SetVolume(int volume) = 0;

  // Queues a request behind those still being spoken; returns its number.
  virtual std::optional<std::uint64_t> Speak(SpeechRequest request) = 0;
  // Ends the request being spoken at once and discards the queued ones.
  virtual bool Purge() = 0;
  // Blocks until nothing is queued or spoken, at most `milliseconds`
  // (negative: no limit); true when idle.
  virtual bool WaitUntilIdle(int milliseconds) = 0;

  // The oldest event not fetched yet.
  virtual std::optional<SpeechEvent> NextEvent() = 0;
  // Called from the engine's thread whenever new events are waiting.
  virtual void SetNotify(std::function<void()> notify) = 0;

  // Renders the request (none: no speech) into a RIFF WAVE file at
  // `native_path` in the current output format, synchronously, without
  // disturbing the requests for the loudspeaker.
  virtual FileRender RenderToFile(const SpeechRequest* request, const std::string& native_path) = 0;
};

}  // namespace tsx
