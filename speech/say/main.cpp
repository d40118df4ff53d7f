// tingshuxia-say: reads a text aloud, or into a wave file, with the reader's
// speech object.
//
//   tingshuxia-say --list-voices
//   tingshuxia-say [-v voice] [-r rate] [-a volume] [-w out.wav] [-f file.txt | text...]
//
// Exit codes: 0 done, 1 bad arguments, 2 missing text file, 3 unknown voice,
// 4 output file not writable, 5 no speech engine.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "speech/ETextToSpeech.h"

namespace {

// Exit codes as listed in the usage comment above.
constexpr int kBadArguments = 1;
constexpr int kMissingFile = 2;
constexpr int kUnknownVoice = 3;
constexpr int kUnwritableOutput = 4;
constexpr int kNoEngine = 5;

constexpr const char* kUsage =
    "usage: tingshuxia-say --list-voices\n"
    "       tingshuxia-say [-v voice] [-r rate] [-a volume] [-w out.wav] [-f file.txt | text...]\n"
    "  -v voice    a voice name as --list-voices prints it\n"
    "  -r rate     -10 (slowest) to 10 (fastest), 0 normal\n"
    "  -a volume   0 to 100\n"
    "  -w out.wav  write the speech into a wave file instead of playing it\n"
    "  -f file     read a text file (GBK or UTF-8)\n";

// Nothing to deliver to: the command waits for the end of speech instead.
class NoFeedback final : public tsx::SpeechFeedback {
 public:
  // A handle of 0 means no label, so no feedback is sent, and Post runs the work at once on the
  // caller's thread.
  std::int32_t Resolve(const tsx::Value&) override { return 0; }
  void Send(std::int32_t, std::int32_t) override {}
  void Post(std::function<void()> work) override { work(); }
};

struct Options {
  bool list_voices = false;
  std::optional<std::string> voice, output, file;  // UTF-8
  std::optional<int> rate, volume;
  std::string text;  // UTF-8
};

// The whole argument must be a number: "3x", "" and " 3" are rejected, and a leading '-' is
// accepted.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "tingshuxia-say: %s\n", message.c_str());
  if (code == kBadArguments) std::fputs(kUsage, stderr);
  return code;
}

// Parses the arguments; a non-zero result is the exit code of a failure.
int Parse(int argc, char** argv, Options& options) {
  // Set by "--": every later argument is text, even one starting with '-'.
  bool only_text = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Plain words, empty arguments and "-" are joined with single spaces. "say hello - world"
    // reads "hello - world", while "-5" counts as an unknown option unless it comes after "--".
    if (only_text || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!options.text.empty()) options.text += ' ';
      options.text += arg;
      continue;
    }
    if (arg == "--") {
      only_text = true;
    } else if (arg == "--list-voices") {
      options.list_voices = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "-v" || arg == "-r" || arg == "-a" || arg == "-w" || arg == "-f") {
      if (i + 1 >= argc)
        return Fail(kBadArguments, "option " + std::string(arg) + " needs a value");
      // The value is taken as it is, even when it starts with '-'.
      const std::string value = argv[++i];
      if (arg == "-v") options.voice = value;
      if (arg == "-w") options.output = value;
      if (arg == "-f") options.file = value;
      if (arg == "-r" || arg == "-a") {
        const std::optional<int> number = ParseInt(value);
        const int low = arg == "-r" ? -10 : 0, high = arg == "-r" ? 10 : 100;
        if (!number || *number < low || *number > high)
          return Fail(kBadArguments, "option " + std::string(arg) + " takes a whole number from " +
                                         std::to_string(low) + " to " + std::to_string(high));
        (arg == "-r" ? options.rate : options.volume) = number;
      }
    } else {
      return Fail(kBadArguments, "unknown option " + std::string(arg));
    }
  }
  // Listing voices needs no text, so the text checks are skipped.
  if (options.list_voices) return 0;
  if (options.file && !options.text.empty())
    return Fail(kBadArguments, "give either -f file or a text, not both");
  if (!options.file && options.text.empty()) return Fail(kBadArguments, "nothing to read");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int failure = Parse(argc, argv, options)) return failure;

  NoFeedback feedback;
  tsx::ETextToSpeech speech(feedback);
  if (!speech.bound()) return Fail(kNoEngine, "the speech engine espeak-ng is not available");

  if (options.list_voices) {
    for (const tsx::Text& name : speech.GetVoices())
      std::printf("%s\n", tsx::GbkToUtf8(name).c_str());
    return 0;
  }
  // Voice names are GBK, so the UTF-8 argument is converted before it is compared.
  if (options.voice && !speech.SelectVoice(tsx::Utf8ToGbk(*options.voice)))
    return Fail(kUnknownVoice, "no voice named \"" + *options.voice +
                                   "\" (tingshuxia-say --list-voices lists them)");
  if (options.rate) speech.SetRate(*options.rate);
  if (options.volume) speech.SetVolume(*options.volume);

  // Mode 1 passes the file path in place of the text.
  const int mode = options.file ? 1 : 0;
  const tsx::Text text = tsx::Utf8ToGbk(options.file ? *options.file : options.text);
  if (options.file) {
    std::error_code ec;
    // A missing path or a folder is rejected here with exit code 2, before any speech starts.
    if (!std::filesystem::is_regular_file(*options.file, ec))
      return Fail(kMissingFile, "cannot read the text file " + *options.file);
  }
  if (options.output) {
    if (!speech.SpeakToFile(mode, text, tsx::Utf8ToGbk(*options.output)))
      return Fail(kUnwritableOutput, "cannot write the wave file " + *options.output);
    // Writing still counts as done; the cut is only reported on stderr.
    if (speech.last_file_was_cut())
      std::fprintf(stderr, "tingshuxia-say: the wave file reached 2 GiB and was cut there\n");
    return 0;
  }
  if (!speech.Speak(mode, text, -1))
    return Fail(kMissingFile, "cannot read the text file " + *options.file);
  return 0;
}
