/*
 * Runs every espeak-ng call on one detached worker thread that takes queued tasks in order. Run
 * enqueues a task and blocks the caller until it finishes, or runs it inline on the worker, so
 * nested calls cannot deadlock. The constructor's first task initialises espeak-ng in synchronous
 * mode, records the sample rate and lists the voices. Synthesize and Phonemes set the voice (and
 * rate) before each call. Samples reach the caller's sink through OnSamples, which reads
 * current_sink and current_aborted, set by Synthesize around each espeak_Synth.
 */
#include "speech/EspeakThread.h"

#include <espeak-ng/speak_lib.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "speech/EspeakRate.h"

namespace tsx {
namespace {

// The sink of the synthesis in progress; only touched on the espeak thread.
const EspeakThread::Sink* current_sink = nullptr;
// Set once a sink answers false; stays set until the next Synthesize clears it.
bool current_aborted = false;

// Returning 1 asks espeak-ng to abort and 0 to go on. A call without samples only passes the abort
// state through.
int OnSamples(short* samples, int count, espeak_EVENT*) {
  if (current_sink == nullptr || samples == nullptr || count <= 0) return current_aborted ? 1 : 0;
  if (!(*current_sink)(std::span<const std::int16_t>(samples, static_cast<std::size_t>(count))))
    current_aborted = true;
  return current_aborted ? 1 : 0;
}

// Lets Synthesize skip reloading a voice already loaded; cleared after markup.
std::string loaded_voice;  // voice file espeak-ng has loaded; only on the thread

}  // namespace

struct EspeakThread::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  std::thread::id id;
  std::thread thread;
};

EspeakThread& EspeakThread::Instance() {
  // Never destroyed: the thread serves the whole run, also during exit.
  static EspeakThread* instance = new EspeakThread();
  return *instance;
}

EspeakThread::EspeakThread() : worker_(new Worker) {
  // The loop captures the Worker pointer, not this, and runs one task at a time in arrival order.
  worker_->thread = std::thread([w = worker_] {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(w->mutex);
        w->wake.wait(lock, [w] { return !w->tasks.empty(); });
        task = std::move(w->tasks.front());
        w->tasks.pop_front();
      }
      task();
    }
  });
  // The id is recorded before the first task is queued, so Run can tell when it is called on the
  // worker.
  worker_->id = worker_->thread.get_id();
  worker_->thread.detach();
  // Construction waits for this task, so ready(), sample_rate() and voices() are settled once
  // Instance returns.
  Run([this] {
    // Synchronous output with a 100 ms buffer. A non-positive result leaves sample_rate_ at 0, so
    // ready() stays false and no voices are listed.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
    if (rate <= 0) return;
    espeak_SetSynthCallback(OnSamples);
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
      const espeak_VOICE& voice = **v;
      // `languages` is a priority byte followed by the language name.
      const char* language = voice.languages ? voice.languages + 1 : "";
      voices_.push_back(
          {voice.name ? voice.name : "", language, voice.identifier ? voice.identifier : ""});
    }
    sample_rate_ = rate;
  });
}

void EspeakThread::Run(const std::function<void()>& task) {
  if (std::this_thread::get_id() == worker_->id) {
    task();
    return;
  }
  // The caller blocks until done is set, so these stack locals outlive the task that refers to
  // them.
  std::mutex done_mutex;
  std::condition_variable done_signal;
  bool done = false;
  {
    std::lock_guard lock(worker_->mutex);
    worker_->tasks.emplace_back([&] {
      task();
      std::lock_guard done_lock(done_mutex);
      done = true;
      done_signal.notify_one();
    });
  }
  worker_->wake.notify_one();
  std::unique_lock lock(done_mutex);
  done_signal.wait(lock, [&] { return done; });
}

bool EspeakThread::Synthesize(const EspeakSettings& settings, std::string_view utf8, bool markup,
                              const Sink& sink) {
  if (!ready()) return false;
  bool accepted = false;
  Run([&] {
    // The voice is loaded only when it differs from the cached one.
    if (settings.voice != loaded_voice) {
      // On failure accepted stays false and the cache keeps the voice already loaded.
      if (espeak_SetVoiceByName(settings.voice.c_str()) != EE_OK) return;
      loaded_voice = settings.voice;
    }
    // Rate 0 gives 175 words per minute with no extra gap; rate -10 gives 80 with a gap of 6 (60
    // ms).
    const EspeakRate rate = EspeakRateFor(settings.rate);
    espeak_SetParameter(espeakRATE, rate.words_per_minute, 0);
    espeak_SetParameter(espeakWORDGAP, rate.word_gap, 0);
    const std::string text(utf8);  // espeak-ng wants a terminated text
    current_sink = &sink;
    current_aborted = false;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8 | (markup ? espeakSSML : 0), nullptr, nullptr);
    // Reset so that a callback outside a synthesis reaches no sink.
    current_sink = nullptr;
    // Markup may switch voices; load ours again next time.
    if (markup) loaded_voice.clear();
    // A synthesis the sink aborted counts as rejected, just like an espeak-ng error.
    accepted = result == EE_OK && !current_aborted;
  });
  return accepted;
}

std::string EspeakThread::Phonemes(const std::string& voice, std::string_view utf8) {
  std::string phonemes;
  if (!ready()) return phonemes;
  Run([&] {
    // The voice is loaded and cached on every call, so Synthesize knows what is loaded; a failed
    // load gives an empty string.
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) return;
    loaded_voice = voice;
    const std::string text(utf8);
    const void* position = text.c_str();
    // espeak_TextToPhonemes advances position through the text and sets it null at the end; the
    // results are joined with single spaces.
    while (position != nullptr) {
      const char* piece = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, 0);
      if (piece == nullptr) break;
      if (!phonemes.empty()) phonemes += ' ';
      phonemes += piece;
    }
  });
  return phonemes;
}

}  // namespace tsx
