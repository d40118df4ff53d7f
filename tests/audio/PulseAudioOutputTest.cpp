// Plays through a PulseAudio server of the test's own: a null sink behind a
// socket in a temporary folder. Skipped where pulseaudio is not installed or
// does not start.

#include "platform/audio/PulseAudioOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EnvironmentGuard.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace tsx {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr AudioFormat kFormat{.sample_rate = 44100, .channels = 2, .bits_per_sample = 16};
constexpr std::size_t kBytesPerMs = 44100 * 4 / 1000;

bool PulseAudioInstalled() {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    if (::access((std::string(folder) + "/pulseaudio").c_str(), X_OK) == 0) return true;
  }
  return false;
}

class PulseAudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PulseAudioInstalled()) GTEST_SKIP() << "pulseaudio is not installed";
    const std::string dir = folder_.path().string();
    socket_ = dir + "/native";
    // The server keeps its state, cookie and runtime files in the folder.
    env_.Set("HOME", dir);
    env_.Set("XDG_RUNTIME_DIR", dir);
    env_.Set("XDG_CONFIG_HOME", dir + "/config");
    env_.Set("PULSE_RUNTIME_PATH", dir + "/pulse");
    env_.Set("PULSE_STATE_PATH", dir + "/state");
    env_.Set("PULSE_SERVER", "unix:" + socket_);
    // Root may run a per-user server; it only warns.
    std::vector<std::string> args = {
        "pulseaudio",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "-n",
        "--use-pid-file=no",
        "--realtime=no",
        "--high-priority=no",
        "--disable-shm=yes",
        "--log-target=stderr",
        "--log-level=0",
        "--load=module-null-sink",
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&server_, "pulseaudio", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      server_ = 0;
      GTEST_SKIP() << "pulseaudio could not be started";
    }
    const auto limit = SteadyClock::now() + 8s;
    while (SteadyClock::now() < limit) {
      if (std::filesystem::exists(socket_) && (output_ = ConnectPulseAudio(1000ms))) return;
      int status = 0;
      if (::waitpid(server_, &status, WNOHANG) == server_) {
        server_ = 0;
        GTEST_SKIP() << "pulseaudio exited at start";
      }
      std::this_thread::sleep_for(50ms);
    }
    GTEST_SKIP() << "pulseaudio did not start in time";
  }

  void TearDown() override {
    output_.reset();
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
  }

  testing::TempFolder folder_;
  testing::EnvironmentGuard env_;
  std::string socket_;
  pid_t server_ = 0;
  std::unique_ptr<AudioOutput> output_;
};

TEST_F(PulseAudioOutputTest, PlaysInRealTimeAndDiscardsAtOnce) {
  EXPECT_EQ(output_->name(), "pulseaudio");
  EXPECT_EQ(output_->OpenStream({.sample_rate = 44100, .channels = 2, .bits_per_sample = 24}),
            nullptr);
  auto stream = output_->OpenStream(kFormat);
  ASSERT_TRUE(stream);

  // 300 ms written in pieces, then drained: heard through the null sink's clock.
  const Bytes piece(30 * kBytesPerMs, 0);
  auto start = SteadyClock::now();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(stream->Write(piece));
  stream->Drain();
  EXPECT_GE(SteadyClock::now() - start, 250ms);
  EXPECT_LT(SteadyClock::now() - start, 5s);

  // Ten seconds in one write blocks; Discard from another thread ends it.
  const Bytes ten_seconds(10000 * kBytesPerMs, 0);
  for (const bool drain : {false, true}) {
    SCOPED_TRACE(drain ? "drain" : "write");
    std::promise<void> entered;
    auto blocked = std::async(std::launch::async, [&] {
      entered.set_value();
      EXPECT_TRUE(stream->Write(ten_seconds));
      if (drain) stream->Drain();
    });
    entered.get_future().wait();
    std::this_thread::sleep_for(200ms);
    stream->Discard();
    if (drain) {
      // The write may have been cut by the first discard; the drain needs another.
      std::this_thread::sleep_for(50ms);
      stream->Discard();
    }
    ASSERT_EQ(blocked.wait_for(3s), std::future_status::ready);
  }

  // The stream still plays, without the discarded sound.
  start = SteadyClock::now();
  ASSERT_TRUE(stream->Write(Bytes(100 * kBytesPerMs, 0)));
  stream->Drain();
  EXPECT_GE(SteadyClock::now() - start, 60ms);
  EXPECT_LT(SteadyClock::now() - start, 3s);
}

TEST_F(PulseAudioOutputTest, NoServerAtTheNamedPlaceGivesNoOutput) {
  env_.Set("PULSE_SERVER", "unix:" + folder_.path().string() + "/nobody-here");
  EXPECT_EQ(ConnectPulseAudio(1000ms), nullptr);
}

}  // namespace
}  // namespace tsx
