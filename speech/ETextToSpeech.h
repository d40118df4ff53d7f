#pragma once
// The speech object: one bound engine voice, its voices under display names,
// rate and volume, and speaking aloud or into a wave file, with the start (1)
// and end (2) of every request reported to a feedback label.
//
// Every operation on an unbound object (no engine could be bound) does
// nothing and gives false or an empty list. The object is used on one
// thread; engine events reach it through SpeechFeedback::Post and are handed
// to the label in DeliverEvents on that thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/Text.h"
#include "runtime/core/Value.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechFeedback.h"

namespace tsx {

class ETextToSpeech {
 public:
  // Binds the espeak-ng engine playing through the default audio output.
  explicit ETextToSpeech(SpeechFeedback& feedback);
  // Binds `engine`; a null engine leaves the object unbound.
  ETextToSpeech(std::unique_ptr<SpeechEngine> engine, SpeechFeedback& feedback);
  ~ETextToSpeech();
  ETextToSpeech(const ETextToSpeech&) = delete;
  ETextToSpeech& operator=(const ETextToSpeech&) = delete;

  bool bound() const { return engine_ != nullptr; }

  // The display names of the voices, in the engine's order.
  std::vector<Text> GetVoices();
  // The voice whose display name equals `name` byte for byte; an empty name
  // picks the first voice whose name holds "chinese" (any ASCII case) or
  // "中文". False (and the voice unchanged) when none matches.
  bool SelectVoice(TextView name);
  bool SetRate(std::int32_t rate);      // -10..10
  bool SetVolume(std::int32_t volume);  // 0..100

  // Speaking modes: 0 text, 1 the path of a text file, 2 speech markup, 3
  // nothing. Returns at once unless `wait` is given and not 0 (negative: until
  // done; positive: at most that many milliseconds). A `label` that is a live
  // label becomes the feedback target.
  bool Speak(std::int32_t mode, TextView text, std::optional<std::int32_t> wait = std::nullopt,
             const Value& label = {});
  // Ends the request being spoken and discards the queued ones.
  bool Stop();
  // Renders into a wave file (replaced if it exists); true once the file was
  // created, whatever the engine made of the text.
  bool SpeakToFile(std::int32_t mode, TextView text, TextView file_name);

  // Hands the waiting engine events to the feedback target, one at a time,
  // each send finished before the next event is fetched. Without a target,
  // or when the target has no window, the events stay queued.
  void DeliverEvents();

  // Whether the last SpeakToFile stopped at the wave file's size limit.
  bool last_file_was_cut() const { return last_file_was_cut_; }

 private:
  std::optional<SpeechRequest> RequestFor(std::int32_t mode, TextView text) const;

  std::unique_ptr<SpeechEngine> engine_;
  SpeechFeedback& feedback_;
  Value target_;  // the feedback label; left out until a Speak names one
  bool last_file_was_cut_ = false;
  // Work posted to our thread checks that the object still exists.
  std::shared_ptr<ETextToSpeech*> alive_;
};

}  // namespace tsx
