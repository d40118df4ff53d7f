/*
 * Implements SpeechEngine on espeak-ng, with a request queue served by one player thread. Speak
 * appends a numbered request and wakes the player. The player splits text requests into pieces,
 * synthesises each through EspeakThread, scales it by the volume and writes it to a stream opened
 * on first sound. It reports start and end events, which NextEvent hands out and the notify
 * callback announces. Purge raises a generation counter that every in-flight step compares
 * against. mutex_ guards settings, queue, events, flags and the shared stream pointer; volume and
 * generation are atomics. RenderToFile bypasses the queue and writes one synthesis straight into a
 * wave file.
 */
#include "speech/EspeakEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "speech/EspeakThread.h"
#include "speech/EspeakVoices.h"
#include "speech/SpeechText.h"
#include "speech/WavWriter.h"

namespace tsx {
namespace {

// Scales samples by volume/100 in place.
void ApplyVolume(std::vector<std::int16_t>& samples, int volume) {
  // At 100 the samples stay as they are. The product is computed in int before the division:
  // sample 1000 at volume 30 becomes 300.
  if (volume >= 100) return;
  for (std::int16_t& s : samples) s = static_cast<std::int16_t>(s * volume / 100);
}

class EspeakEngine final : public SpeechEngine {
 public:
  EspeakEngine(AudioOutputSource output, std::vector<OfferedVoice> voices)
      : output_(std::move(output)), voices_(std::move(voices)) {
    // voices_ is never empty here, because MakeEspeakEngine returns null before constructing with
    // no voices.
    settings_.voice = voices_.front().identifier;
    // The thread starts in the body, after every member it reads has been constructed.
    player_ = std::thread([this] { PlayRequests(); });
  }

  ~EspeakEngine() override {
    {
      std::lock_guard lock(mutex_);
      // quit_ is set under the lock so that the player's wait predicate sees it.
      quit_ = true;
    }
    // Purge raises the generation, which aborts the piece being synthesised and discards buffered
    // sound, so the join below does not wait for a long request.
    Purge();
    wake_.notify_all();
    player_.join();
  }

  std::vector<Text> VoiceNames() override {
    std::vector<Text> names;
    for (const auto& voice : voices_) names.push_back(voice.display_name);
    return names;
  }

  // The index follows VoiceNames order; the change applies from the next piece, which reads
  // CurrentSettings.
  bool UseVoice(std::size_t index) override {
    if (index >= voices_.size()) return false;
    std::lock_guard lock(mutex_);
    settings_.voice = voices_[index].identifier;
    return true;
  }

  bool SetRate(int rate) override {
    if (rate < -10 || rate > 10) return false;
    std::lock_guard lock(mutex_);
    settings_.rate = rate;
    return true;
  }

  bool SetVolume(int volume) override {
    if (volume < 0 || volume > 100) return false;
    // No lock: volume_ is atomic and is read once per piece, so a change applies from the next
    // piece.
    volume_ = volume;
    return true;
  }

  std::optional<std::uint64_t> Speak(SpeechRequest request) override {
    std::uint64_t id;
    {
      std::lock_guard lock(mutex_);
      // Ids start at 1 and grow by one per request. The same id is carried by that request's
      // events.
      id = ++last_request_;
      queue_.push_back({id, std::move(request)});
    }
    wake_.notify_all();
    // Never nullopt, so every request handed over counts as accepted.
    return id;
  }

  bool Purge() override {
    AudioStream* stream;
    {
      std::lock_guard lock(mutex_);
      // Any request already popped carries an older generation and sees Purged true at its next
      // check.
      ++generation_;
      queue_.clear();
      // The pointer is copied under the lock and used after releasing it.
      stream = stream_;
    }
    // Discard may be called from any thread; a blocked Write returns.
    if (stream != nullptr) stream->Discard();
    // Waiters recheck here but return only once the player has also cleared busy_.
    idle_.notify_all();
    return true;
  }

  bool WaitUntilIdle(int milliseconds) override {
    std::unique_lock lock(mutex_);
    // Idle means nothing is queued and the player is between requests. With -1 the call waits
    // until that holds; with 200 it returns false if that does not hold within 200 ms.
    const auto idle = [this] { return queue_.empty() && !busy_; };
    if (milliseconds < 0) {
      idle_.wait(lock, idle);
      return true;
    }
    return idle_.wait_for(lock, std::chrono::milliseconds(milliseconds), idle);
  }

  std::optional<SpeechEvent> NextEvent() override {
    std::lock_guard lock(mutex_);
    // Events come out in the order Report queued them.
    if (events_.empty()) return std::nullopt;
    SpeechEvent event = events_.front();
    events_.pop_front();
    return event;
  }

  void SetNotify(std::function<void()> notify) override {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
  }

  // Runs on the caller's thread, outside the queue. EspeakThread::Run serialises it with the
  // player's syntheses, so a piece being played waits for it.
  FileRender RenderToFile(const SpeechRequest* request, const std::string& native_path) override {
    WavWriter writer;
    if (!writer.Open(native_path, EspeakOutputFormat())) return FileRender::kNotOpened;
    if (request != nullptr) {
      // Volume is read once, so the whole file has one level; at 100 the samples go to the writer
      // without a copy.
      const int volume = volume_;
      std::vector<std::int16_t> scaled;
      // One synthesis for the whole text: the file gets it in one go, and
      // the player's pieces wait until it is done.
      EspeakThread::Instance().Synthesize(CurrentSettings(), request->utf8,
                                          request->kind == SpeechRequest::Kind::kMarkup,
                                          [&](std::span<const std::int16_t> samples) {
                                            // The writer's answer is the sink's answer, so a false
                                            // from Write ends the synthesis at once.
                                            if (volume >= 100) return writer.Write(samples);
                                            scaled.assign(samples.begin(), samples.end());
                                            ApplyVolume(scaled, volume);
                                            return writer.Write(scaled);
                                          });
    }
    // A file stopped at its size limit is still a made file; kCut only tells the caller.
    const bool cut = writer.cut();
    writer.Close();
    return cut ? FileRender::kCut : FileRender::kComplete;
  }

 private:
  struct Queued {
    std::uint64_t id;
    SpeechRequest request;
  };

  // The event is appended under the lock, but notify runs on a copy after the lock is released. A
  // notify that calls NextEvent therefore cannot block on mutex_.
  void Report(std::uint64_t request, std::int32_t code) {
    std::function<void()> notify;
    {
      std::lock_guard lock(mutex_);
      events_.push_back({request, code});
      notify = notify_;
    }
    if (notify) notify();
  }

  EspeakSettings CurrentSettings() {
    std::lock_guard lock(mutex_);
    return settings_;
  }

  // A request belongs to the generation current when it was popped; any Purge since then makes
  // this true.
  bool Purged(std::uint64_t generation) const { return generation_.load() != generation; }

  // Synthesises one piece into `pcm`; false when purged meanwhile.
  bool SynthesizePiece(const SpeechRequest& request, std::string_view text,
                       std::uint64_t generation, std::vector<std::int16_t>& pcm) {
    pcm.clear();
    EspeakThread::Instance().Synthesize(CurrentSettings(), text,
                                        request.kind == SpeechRequest::Kind::kMarkup,
                                        [&](std::span<const std::int16_t> samples) {
                                          // Answering false makes espeak-ng stop synthesising the
                                          // piece as soon as a purge has happened.
                                          if (Purged(generation)) return false;
                                          pcm.insert(pcm.end(), samples.begin(), samples.end());
                                          return true;
                                        });
    ApplyVolume(pcm, volume_);
    // This final check catches a purge that came after the last sample.
    return !Purged(generation);
  }

  AudioStream* Stream() {
    // Opened on the player thread at first sound. A null result leaves stream_owner_ null, so the
    // next call tries again. stream_ is published under the lock for Purge.
    if (stream_owner_ == nullptr) {
      stream_owner_ = output_().OpenStream(EspeakOutputFormat());
      std::lock_guard lock(mutex_);
      stream_ = stream_owner_.get();
    }
    return stream_owner_.get();
  }

  void SpeakQueued(const Queued& queued, std::uint64_t generation) {
    const SpeechRequest& request = queued.request;
    std::vector<std::string_view> pieces;
    if (request.kind == SpeechRequest::Kind::kMarkup)
      pieces.push_back(request.utf8);  // markup is not cut: its tags span the text
    else
      pieces = SplitIntoPieces(request.utf8);

    bool started = false;
    std::vector<std::int16_t> pcm;
    for (std::string_view piece : pieces) {
      if (!SynthesizePiece(request, piece, generation, pcm)) break;
      // A piece without samples neither starts the request nor writes anything.
      if (pcm.empty()) continue;
      if (!started) {
        started = true;
        Report(queued.id, kSpeechStarted);
      }
      AudioStream* stream = Stream();
      if (stream == nullptr) continue;  // no sound device: the text is skipped
      // The raw int16 samples are written as bytes in host order, two per sample.
      stream->Write(AsBytes(std::string_view(reinterpret_cast<const char*>(pcm.data()),
                                             pcm.size() * sizeof(std::int16_t))));
      // A purge between our check and the write must not leave sound behind.
      if (Purged(generation)) {
        stream->Discard();
        break;
      }
    }
    // A popped request that made no sound still reports start before end, so every request
    // reaching this point reports both events.
    if (!started) Report(queued.id, kSpeechStarted);
    // Waiting for the output to play out is skipped after a purge or when no stream ever opened.
    if (!Purged(generation) && stream_owner_ != nullptr) stream_owner_->Drain();
    Report(queued.id, kSpeechEnded);
  }

  void PlayRequests() {
    for (;;) {
      Queued queued;
      std::uint64_t generation;
      {
        std::unique_lock lock(mutex_);
        // Woken by Speak or by the destructor; quit takes priority over any queued request.
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) break;
        queued = std::move(queue_.front());
        queue_.pop_front();
        // The generation is taken together with the request, so a Purge after this line is seen by
        // every later check.
        generation = generation_;
        // busy_ is set under the same lock as the pop. WaitUntilIdle can never see an empty queue
        // with nothing playing while a request is being handed over.
        busy_ = true;
      }
      SpeakQueued(queued, generation);
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
      }
      idle_.notify_all();
    }
    std::lock_guard lock(mutex_);
    // Clears the shared pointer before stream_owner_ is destroyed, so a later Purge has no stream
    // to discard.
    stream_ = nullptr;
  }

  AudioOutputSource output_;
  const std::vector<OfferedVoice> voices_;
  // Read by the player without the lock.
  std::atomic<int> volume_ = 100;
  std::atomic<std::uint64_t> generation_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  EspeakSettings settings_;
  std::deque<Queued> queue_;
  std::deque<SpeechEvent> events_;
  std::function<void()> notify_;
  std::uint64_t last_request_ = 0;
  bool busy_ = false;
  bool quit_ = false;
  AudioStream* stream_ = nullptr;  // for Purge from other threads

  std::unique_ptr<AudioStream> stream_owner_;  // player thread only
  std::thread player_;
};

}  // namespace

AudioFormat EspeakOutputFormat() {
  // 16-bit mono at espeak-ng's rate. The rate is 0 when espeak-ng failed, a case that
  // MakeEspeakEngine refuses through ready().
  return {EspeakThread::Instance().sample_rate(), 1, 16};
}

std::unique_ptr<SpeechEngine> MakeEspeakEngine(AudioOutputSource output) {
  EspeakThread& espeak = EspeakThread::Instance();
  // Null when espeak-ng is not ready or no voice is offered; a constructed engine always has at
  // least one voice.
  if (!espeak.ready()) return nullptr;
  std::vector<OfferedVoice> voices =
      OfferedVoices(espeak.voices(), InterfaceLanguageIsChinese(), MbrolaVoiceDataExists);
  if (voices.empty()) return nullptr;
  return std::make_unique<EspeakEngine>(std::move(output), std::move(voices));
}

std::unique_ptr<SpeechEngine> MakeEspeakEngine() {
  // The default output is only asked for when the player first calls this source.
  return MakeEspeakEngine([]() -> AudioOutput& { return DefaultAudioOutput(); });
}

}  // namespace tsx
