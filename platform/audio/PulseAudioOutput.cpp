// PulseAudio through its threaded main loop: the loop runs on a thread of its
// own, and every call into the library holds the loop's lock. A writer that
// waits for room releases that lock while it waits, so Discard can come in
// from another thread, flush the server's buffer and wake the writer.

#include "platform/audio/PulseAudioOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace tsx {
namespace {

// The server's buffer ahead of the play head: short, so that stopping is
// heard at once, long enough not to starve on a busy machine.
constexpr pa_usec_t kTargetLatency = 80 * PA_USEC_PER_MSEC;

// The application name handed to pa_context_new when the context is made.
constexpr char kClientName[] = "tingshuxia";

// Holds the threaded main loop's lock for its scope. Every library call in this file is made with
// one of these alive, so the loop thread never runs a callback in the middle of a call. It cannot
// be copied, so the lock is released exactly once.
class LoopLock {
 public:
  explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop); }
  ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
  LoopLock(const LoopLock&) = delete;
  LoopLock& operator=(const LoopLock&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// The one callback body behind the context state, stream state, write, drain and timer callbacks.
// It wakes every thread blocked in pa_threaded_mainloop_wait so that each rechecks its own
// condition. The 0 means the callback does not wait for a waiter to accept the signal.
void SignalLoop(void* loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// The main loop and the context, shared by the output and its streams so that
// a stream may outlive the output that opened it.
class Connection {
 public:
  // A null loop or context leaves the object half made. Connect then returns false because
  // context_ is null, and the destructor copes with each case. The state callback gets the loop as
  // its data, so every state change wakes the wait in Connect.
  Connection() : loop_(pa_threaded_mainloop_new()) {
    if (loop_ == nullptr) return;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), kClientName);
    if (context_ == nullptr) return;
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { SignalLoop(loop); }, loop_);
  }

  // The loop thread is stopped first, and only if Connect started it, so no callback runs while
  // the context is torn down. Then the callback is cleared and the context disconnected and
  // dropped, and only then is the loop freed. Streams hold this object through a shared_ptr, so
  // this runs only after the output and its last stream are gone.
  ~Connection() {
    if (loop_ == nullptr) return;
    if (started_) pa_threaded_mainloop_stop(loop_);
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(loop_);
  }

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Starts the loop thread, then asks for a connection with PA_CONTEXT_NOAUTOSPAWN, so no server
  // is started. It sleeps until the context is READY, fails or terminates, or a timer on the loop
  // fires after `timeout`. A context that becomes ready after the deadline still counts as a
  // failure.
  bool Connect(std::chrono::milliseconds timeout) {
    if (context_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) return false;
    started_ = true;
    LoopLock lock(loop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    // Lives on this stack frame. The timer is freed under the loop lock before the frame ends, so
    // its callback cannot run on it afterwards.
    struct Deadline {
      pa_threaded_mainloop* loop;
      bool passed = false;
    } deadline{loop_};
    // pa_rtclock_now counts microseconds, so a timeout of 500 ms puts the deadline 500000 µs from
    // now.
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + static_cast<pa_usec_t>(timeout.count()) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* data) {
          auto* d = static_cast<Deadline*>(data);
          d->passed = true;
          SignalLoop(d->loop);
        },
        &deadline);
    pa_context_state_t state;
    // PA_CONTEXT_IS_GOOD turns false on a failed or terminated context. pa_threaded_mainloop_wait
    // releases the lock while it sleeps, which lets the loop thread move the context forward.
    while ((state = pa_context_get_state(context_)) != PA_CONTEXT_READY &&
           PA_CONTEXT_IS_GOOD(state) && !deadline.passed) {
      pa_threaded_mainloop_wait(loop_);
    }
    if (timer != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    return state == PA_CONTEXT_READY;
  }

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return context_; }

 private:
  pa_threaded_mainloop* loop_;
  pa_context* context_ = nullptr;
  bool started_ = false;
};

// Keeps the Connection alive through a shared_ptr, so the loop and context outlive the output that
// opened this stream. frame_bytes_ is used to trim every write to whole frames.
class PulseAudioStream final : public AudioStream {
 public:
  PulseAudioStream(std::shared_ptr<Connection> connection, pa_stream* stream, int frame_bytes)
      : connection_(std::move(connection)), stream_(stream), frame_bytes_(frame_bytes) {}

  // The callbacks are cleared before the disconnect, so nothing signals on behalf of a stream
  // being destroyed.
  ~PulseAudioStream() override {
    LoopLock lock(loop());
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }

  // Hands over the whole frames in `pcm`, never more at a time than pa_stream_writable_size
  // allows. When the server has no room for a whole frame, it waits for the write callback, and
  // that wait releases the lock so Discard can come in. It returns true when everything was
  // written or thrown away by a Discard. It returns false when the stream is no longer ready or
  // the library reports an error. For example, 15362 bytes of 4-byte frames give a size of 15360.
  bool Write(BytesView pcm) override {
    LoopLock lock(loop());
    const unsigned generation = generation_;
    // A trailing piece of a frame cannot be played.
    const std::size_t size = pcm.size() - pcm.size() % frame_bytes_;
    std::size_t done = 0;
    while (done < size) {
      // The generation is compared on every pass, so a Discard made during a wait drops the rest
      // of this call without reporting a failure.
      if (generation_ != generation) return true;  // discarded with the rest
      if (pa_stream_get_state(stream_) != PA_STREAM_READY) return false;
      const std::size_t writable = pa_stream_writable_size(stream_);
      // pa_stream_writable_size reports an error as (size_t)-1.
      if (writable == static_cast<std::size_t>(-1)) return false;
      std::size_t piece = std::min(writable, size - done);
      // A piece is cut to whole frames: 1023 writable bytes with 4-byte frames give 1020. Less
      // than one frame of room gives 0, and then the loop waits.
      piece -= piece % frame_bytes_;
      if (piece == 0) {
        pa_threaded_mainloop_wait(loop());
        continue;
      }
      // With no free callback, the library copies the bytes, so `pcm` only needs to live for this
      // call.
      if (pa_stream_write(stream_, pcm.data() + done, piece, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
        return false;
      }
      done += piece;
    }
    return true;
  }

  // Asks the server to play out what it holds. It then waits until the drain operation ends, a
  // Discard bumps the generation, or the stream leaves READY. A drain still running at that point
  // is cancelled, so its callback no longer fires.
  void Drain() override {
    LoopLock lock(loop());
    const unsigned generation = generation_;
    pa_operation* drain = pa_stream_drain(
        stream_, [](pa_stream*, int, void* loop) { SignalLoop(loop); }, loop());
    if (drain == nullptr) return;
    while (pa_operation_get_state(drain) == PA_OPERATION_RUNNING && generation_ == generation &&
           pa_stream_get_state(stream_) == PA_STREAM_READY) {
      pa_threaded_mainloop_wait(loop());
    }
    if (pa_operation_get_state(drain) == PA_OPERATION_RUNNING) pa_operation_cancel(drain);
    pa_operation_unref(drain);
  }

  // Must run under the loop lock, which a blocked Write or Drain gives up while it waits. The
  // generation is bumped first so the waiter sees the Discard. The server's queue is flushed
  // without waiting for the reply, and the signal then wakes the waiter.
  void Discard() override {
    LoopLock lock(loop());
    ++generation_;
    if (pa_operation* flush = pa_stream_flush(stream_, nullptr, nullptr)) {
      pa_operation_unref(flush);
    }
    pa_threaded_mainloop_signal(loop(), 0);
  }

 private:
  pa_threaded_mainloop* loop() const { return connection_->loop(); }

  std::shared_ptr<Connection> connection_;
  pa_stream* stream_;
  const std::size_t frame_bytes_;
  // Read and changed only under the loop lock.
  unsigned generation_ = 0;  // counts discards, so that a waiter sees one
};

class PulseAudioOutput final : public AudioOutput {
 public:
  explicit PulseAudioOutput(std::shared_ptr<Connection> connection)
      : connection_(std::move(connection)) {}

  // Maps 8 bits to unsigned samples and 16 bits to signed little-endian samples. The channel count
  // is clamped to 255 before it is narrowed, so 300 channels become 255, no longer equal
  // format.channels, and the format is refused instead of wrapping round to 44.
  std::unique_ptr<AudioStream> OpenStream(const AudioFormat& format) override {
    if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return nullptr;
    if (format.sample_rate <= 0 || format.channels <= 0) return nullptr;
    pa_sample_spec sample_format{};
    sample_format.format = format.bits_per_sample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    sample_format.rate = static_cast<std::uint32_t>(format.sample_rate);
    sample_format.channels = static_cast<std::uint8_t>(std::min(format.channels, 255));
    if (!pa_sample_spec_valid(&sample_format) || sample_format.channels != format.channels)
      return nullptr;

    pa_threaded_mainloop* loop = connection_->loop();
    LoopLock lock(loop);
    // The context may have failed since Connect, so its state is checked again before a stream is
    // made.
    if (pa_context_get_state(connection_->context()) != PA_CONTEXT_READY) return nullptr;
    pa_stream* stream = pa_stream_new(connection_->context(), "sound", &sample_format, nullptr);
    if (stream == nullptr) return nullptr;
    // These callbacks wake the state wait just below and the waits in Write and Drain.
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* loop) { SignalLoop(loop); }, loop);
    pa_stream_set_write_callback(
        stream, [](pa_stream*, std::size_t, void* loop) { SignalLoop(loop); }, loop);

    // A value of -1 leaves a field to the server. Only tlength is set, and
    // PA_STREAM_ADJUST_LATENCY asks the server to fit its latency to it. For 44100 Hz, 16-bit
    // stereo, 80 ms comes to 14112 bytes.
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kTargetLatency, &sample_format));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    // The state starts as FAILED, so a connect call that fails goes straight to the cleanup below.
    pa_stream_state_t state = PA_STREAM_FAILED;
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr) == 0) {
      while ((state = pa_stream_get_state(stream)) == PA_STREAM_CREATING) {
        pa_threaded_mainloop_wait(loop);
      }
    }
    if (state != PA_STREAM_READY) {
      pa_stream_set_state_callback(stream, nullptr, nullptr);
      pa_stream_set_write_callback(stream, nullptr, nullptr);
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
      return nullptr;
    }
    return std::make_unique<PulseAudioStream>(connection_, stream, format.BytesPerFrame());
  }

  std::string_view name() const override { return "pulseaudio"; }

 private:
  std::shared_ptr<Connection> connection_;
};

}  // namespace

// If Connect fails, the shared_ptr is the only owner, so returning null destroys the half-made
// connection.
std::unique_ptr<AudioOutput> ConnectPulseAudio(std::chrono::milliseconds timeout) {
  auto connection = std::make_shared<Connection>();
  if (!connection->Connect(timeout)) return nullptr;
  return std::make_unique<PulseAudioOutput>(std::move(connection));
}

}  // namespace tsx
