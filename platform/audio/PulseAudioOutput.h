#pragma once
// Sound through a PulseAudio server (or PipeWire's PulseAudio service).

#include <chrono>
#include <memory>

#include "platform/audio/AudioOutput.h"

namespace tsx {

// Connects to the server the environment names (PULSE_SERVER, else the
// user's runtime folder) without ever starting one. Null when no server
// answers within `timeout`.
std::unique_ptr<AudioOutput> ConnectPulseAudio(std::chrono::milliseconds timeout);

}  // namespace tsx
