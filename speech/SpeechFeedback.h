#pragma once
// How the speech object reaches its feedback label: the window runtime
// resolves a label reference to a window handle, sends the feedback message
// to it, and runs work on the object's own thread. Kept abstract so that the
// speech library needs no window toolkit.

#include <cstdint>
#include <functional>

#include "runtime/core/Value.h"

namespace tsx {

class SpeechFeedback {
 public:
  virtual ~SpeechFeedback() = default;

  // The window handle of the label `label` refers to, or 0 when it is not a
  // live label.
  virtual std::int32_t Resolve(const Value& label) = 0;
  // Sends the feedback message with `code` to the window and returns when it
  // has been handled; nothing when the window is gone.
  virtual void Send(std::int32_t handle, std::int32_t code) = 0;
  // Runs `work` later on the thread that owns the speech object.
  virtual void Post(std::function<void()> work) = 0;
};

}  // namespace tsx
