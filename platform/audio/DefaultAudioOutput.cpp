// Chooses the output of this run on first use and keeps it for the rest of
// the run (it is never destroyed: player threads may still use it while the
// process ends).

#include <cstdlib>
#include <string_view>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/PulseAudioOutput.h"

namespace tsx {
namespace {

// Long enough for a busy local server, short enough that a missing one is
// not felt.
constexpr std::chrono::milliseconds kConnectTimeout{1000};

std::unique_ptr<AudioOutput> ChooseOutput() {
  const char* forced = std::getenv("TSX_AUDIO");
  if (forced != nullptr && std::string_view(forced) == "null") return MakeNullAudioOutput();
  if (auto pulse = ConnectPulseAudio(kConnectTimeout)) return pulse;
  return MakeNullAudioOutput();
}

}  // namespace

AudioOutput& DefaultAudioOutput() {
  static AudioOutput* const output = ChooseOutput().release();
  return *output;
}

}  // namespace tsx
