#pragma once
// The window runtime's side of the speech object: label references resolve
// to live labels, events go to them as the feedback message 0x8075, and the
// speech object's deliveries run on the user-interface thread.

#include "speech/SpeechFeedback.h"

namespace tsx {

class RuntimeSpeechFeedback final : public SpeechFeedback {
 public:
  static constexpr std::uint32_t kFeedbackMessage = 0x8075;

  // The label's handle, or 0 when `label` is no reference to a live label
  // (never a runtime error: a wrong label only leaves the target as it was).
  std::int32_t Resolve(const Value& label) override;
  // Synchronous; a label whose window is gone receives nothing.
  void Send(std::int32_t handle, std::int32_t code) override;
  // Queued to the application's event loop.
  void Post(std::function<void()> work) override;
};

// The one feedback of the program.
RuntimeSpeechFeedback& DefaultSpeechFeedback();

}  // namespace tsx
