/*
 * Implements the speech object over a SpeechEngine. It checks modes and ranges, turns GBK text, a
 * text file or markup into a UTF-8 SpeechRequest, and forwards it to the engine. The constructor
 * registers an engine notify callback that only posts to the feedback's thread. The posted work
 * calls DeliverEvents only while a weak pointer to alive_ can still be locked. Every public method
 * first checks bound(). The feedback label kept in target_ is resolved again to a window handle at
 * each delivery.
 */
#include "speech/ETextToSpeech.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "speech/EspeakEngine.h"
#include "speech/SapiMarkup.h"
#include "speech/SpeechText.h"

namespace tsx {
namespace {

constexpr std::int32_t kModeText = 0;
constexpr std::int32_t kModeFile = 1;
constexpr std::int32_t kModeMarkup = 2;
constexpr std::int32_t kModeNothing = 3;
// The longest file name, in UTF-16 units, without the terminator.
constexpr std::size_t kMaxFileNameUnits = 259;

// Modes 0 to 3 pass; mode 3 is valid and speaks nothing.
bool ValidMode(std::int32_t mode) {
  return mode >= kModeText && mode <= kModeNothing;
}

// Whether GBK `text` holds `keyword` starting at a character boundary, ASCII
// letters compared without case (double-byte characters as they are).
bool HoldsKeyword(TextView text, TextView keyword) {
  // at moves a whole character at a time, two bytes after a GBK lead byte and one otherwise, so a
  // match never starts on a trail byte. The bound at + keyword.size() <= text.size() keeps every
  // inner read in range. An empty keyword matches at 0.
  for (std::size_t at = 0; at + keyword.size() <= text.size(); at += IsLeadByte(text[at]) ? 2 : 1) {
    bool equal = true;
    for (std::size_t k = 0; k < keyword.size() && equal; ++k) {
      char c = text[at + k];
      // Only the text side is lowered, so a keyword must be given in lower case to match;
      // "Chinese" in the text matches "chinese".
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      equal = c == keyword[k];
    }
    if (equal) return true;
  }
  return false;
}

}  // namespace

// When MakeEspeakEngine gives null, the delegated constructor leaves the object unbound.
ETextToSpeech::ETextToSpeech(SpeechFeedback& feedback)
    : ETextToSpeech(MakeEspeakEngine(), feedback) {}

ETextToSpeech::ETextToSpeech(std::unique_ptr<SpeechEngine> engine, SpeechFeedback& feedback)
    : engine_(std::move(engine)),
      feedback_(feedback),
      alive_(std::make_shared<ETextToSpeech*>(this)) {
  if (!bound()) return;
  // The callbacks keep only a weak copy of alive_. Once this object is gone, lock() fails and work
  // posted later does nothing.
  std::weak_ptr<ETextToSpeech*> alive = alive_;
  SpeechFeedback* owner_thread = &feedback_;
  // The engine calls this on its own thread; it only posts, so DeliverEvents always runs on the
  // feedback's thread.
  engine_->SetNotify([alive, owner_thread] {
    owner_thread->Post([alive] {
      if (auto object = alive.lock()) (*object)->DeliverEvents();
    });
  });
  // An empty name picks the first voice whose name holds "chinese" or "中文"; when none does, the
  // engine keeps its initial voice.
  SelectVoice({});
}

ETextToSpeech::~ETextToSpeech() {
  // The engine's thread stops before the rest of the object goes.
  engine_.reset();
}

std::vector<Text> ETextToSpeech::GetVoices() {
  if (!bound()) return {};
  return engine_->VoiceNames();
}

bool ETextToSpeech::SelectVoice(TextView name) {
  if (!bound()) return false;
  const std::vector<Text> names = engine_->VoiceNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Text& voice = names[i];
    if (voice.empty()) continue;  // a voice without a readable name
    // The index handed to UseVoice is the position in VoiceNames, so both must follow the same
    // order. Example: with voices "Chinese (Mandarin)" and "English", an empty name matches index
    // 0.
    const bool match = name.empty() ? HoldsKeyword(voice, "chinese") || HoldsKeyword(voice, "中文")
                                    : voice == name;
    if (match) return engine_->UseVoice(i);
  }
  return false;
}

bool ETextToSpeech::SetRate(std::int32_t rate) {
  // An out-of-range value returns false without reaching the engine.
  if (!bound() || rate < -10 || rate > 10) return false;
  return engine_->SetRate(rate);
}

bool ETextToSpeech::SetVolume(std::int32_t volume) {
  if (!bound() || volume < 0 || volume > 100) return false;
  return engine_->SetVolume(volume);
}

// Mode 1 reads the file named by text, and a file that cannot be read gives nullopt. Modes 0 and 2
// convert from GBK first. Mode 3 and unknown modes give nullopt.
std::optional<SpeechRequest> ETextToSpeech::RequestFor(std::int32_t mode, TextView text) const {
  switch (mode) {
    case kModeText:
      return SpeechRequest{SpeechRequest::Kind::kText, GbkToUtf8(text)};
    case kModeFile: {
      std::optional<std::string> contents = ReadSpeechFile(NativePath(text));
      if (!contents) return std::nullopt;
      return SpeechRequest{SpeechRequest::Kind::kText, std::move(*contents)};
    }
    case kModeMarkup:
      return SpeechRequest{SpeechRequest::Kind::kMarkup, SapiMarkupToSsml(GbkToUtf8(text))};
    default:
      return std::nullopt;
  }
}

bool ETextToSpeech::Speak(std::int32_t mode, TextView text, std::optional<std::int32_t> wait,
                          const Value& label) {
  if (!bound() || !ValidMode(mode)) return false;
  // The label is stored only when Resolve gives a nonzero handle. A left-out or unresolvable label
  // keeps the previous target.
  if (!label.IsLeftOut() && feedback_.Resolve(label) != 0) target_ = label;
  bool accepted = true;
  // Mode 3 counts as accepted without any request, so it can serve just to wait or to set the
  // label.
  if (mode != kModeNothing) {
    std::optional<SpeechRequest> request = RequestFor(mode, text);
    accepted = request && engine_->Speak(std::move(*request)).has_value();
  }
  // Any negative wait becomes -1, waiting until idle; wait 500 waits at most 500 ms. The wait's
  // outcome does not change the return value.
  if (wait && *wait != 0) engine_->WaitUntilIdle(*wait < 0 ? -1 : *wait);
  return accepted;
}

bool ETextToSpeech::Stop() {
  if (!bound()) return false;
  return engine_->Purge();
}

bool ETextToSpeech::SpeakToFile(std::int32_t mode, TextView text, TextView file_name) {
  if (!bound() || !ValidMode(mode)) return false;
  // The length is counted in UTF-16 units after conversion: 259 units are allowed, 260 are
  // refused.
  if (file_name.empty() || GbkToUtf16(file_name).size() > kMaxFileNameUnits) return false;
  // A request the engine cannot take (a missing text file) still gives the
  // file, without speech.
  const std::optional<SpeechRequest> request =
      mode == kModeNothing ? std::nullopt : RequestFor(mode, text);
  const FileRender result =
      engine_->RenderToFile(request ? &*request : nullptr, NativePath(file_name));
  // Only a file that could not be opened fails; kCut and kComplete both return true.
  if (result == FileRender::kNotOpened) return false;
  last_file_was_cut_ = result == FileRender::kCut;
  return true;
}

void ETextToSpeech::DeliverEvents() {
  // Without a target, or when it resolves to 0, nothing is fetched, and the events wait in the
  // engine for a later delivery.
  if (!bound() || target_.IsLeftOut()) return;
  const std::int32_t handle = feedback_.Resolve(target_);
  if (handle == 0) return;
  // Each Send finishes before the next NextEvent call.
  while (const std::optional<SpeechEvent> event = engine_->NextEvent())
    feedback_.Send(handle, event->code);
}

}  // namespace tsx
