/*
 * Checks the sound image parsers on images built by the SoundBuilders helpers. KindOfSound chooses
 * a kind by leading bytes, ParseWav walks RIFF chunks, IsPlayablePcm applies format rules, and
 * IsPlayableMidi checks the header and tracks. Most cases carry lying lengths, cut ends or pad
 * bytes, and each table row states what the parser must make of them.
 */
#include "platform/audio/SoundImage.h"

#include <gtest/gtest.h>

#include "tests/audio/SoundBuilders.h"

namespace tsx {
namespace {

using testing::Chunk;
using testing::FormatBody;
using testing::Riff;

const AudioFormat kMono16{.sample_rate = 8000, .channels = 1, .bits_per_sample = 16};

Bytes Fmt() {
  return FormatBody(1, 1, 8000, 16);
}
Bytes Data(std::size_t size = 40) {
  // Half as many two-byte frames, so an even size gives that many bytes; the default of 40 is 20
  // frames.
  return testing::Samples(kMono16, size / 2);
}

// By the table, a WAV needs "RIFF" at the start and "WAVE" at byte 8, a MIDI needs "MThd" and at
// least one byte more, and the tags are case-sensitive.
TEST(SoundImageTest, KindComesFromTheFirstBytes) {
  const struct {
    const char* name;
    // Built with explicit lengths so that the zero bytes of the length fields are kept rather than
    // ending the string.
    std::string bytes;
    SoundKind kind;
  } cases[] = {
      {"riff wave of 12 bytes", std::string("RIFF\0\0\0\0WAVE", 12), SoundKind::kWav},
      {"riff wave of 11 bytes", std::string("RIFF\0\0\0\0WAV", 11), SoundKind::kNone},
      {"riff without wave", std::string("RIFF\0\0\0\0AVI LIST", 16), SoundKind::kNone},
      {"midi of 5 bytes", std::string("MThd\0", 5), SoundKind::kMidi},
      {"midi of 4 bytes", "MThd", SoundKind::kNone},
      {"lower case", std::string("riff\0\0\0\0wave", 12), SoundKind::kNone},
      {"empty", "", SoundKind::kNone},
      {"an mp3", "ID3\x03\0\0\0\0\0\0\0\0\0", SoundKind::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfSound(AsBytes(c.bytes)), c.kind) << c.name;
  }
}

TEST(SoundImageTest, WavChunkWalk) {
  const Bytes ok = Riff({{"fmt ", Fmt()}, {"data", Data()}});
  Bytes cut_to_35 = ok;
  // The header takes 12 bytes and the format chunk 8 plus 16, ending at 36, so cutting to 35 bytes
  // removes the format body's last byte and leaves no data chunk.
  cut_to_35.resize(35);
  // A RIFF length of 4 + 24 = 28 ends the walk at byte 36, right after the format body, so the
  // data chunk falls outside. A RIFF or data length past the image is clipped to the 40 bytes
  // present. A format chunk claiming 400 bytes, or a junk chunk claiming nearly 0xFFFFFFFF, gets
  // no result.
  const struct {
    const char* name;
    Bytes image;
    std::optional<std::size_t> data_size;  // nullopt: not a WAV to play
  } cases[] = {
      {"format then data", ok, 40},
      {"data then format", Riff({{"data", Data()}, {"fmt ", Fmt()}}), 40},
      {"35 bytes", cut_to_35, std::nullopt},
      {"no format chunk", Riff({{"data", Data(64)}}), std::nullopt},
      {"no data chunk", Riff({{"fmt ", Fmt()}, {"LIST", Bytes(30)}}), std::nullopt},
      // Odd chunks carry a pad byte; the walk must step over it.
      {"odd chunk before the format",
       Riff({{"junk", Bytes(3, 0xEE)}, {"fmt ", Fmt()}, {"data", Data()}}), 40},
      {"odd data keeps its last byte", Riff({{"fmt ", Fmt()}, {"data", Bytes(41, 7)}}), 41},
      {"extended format chunk of 18 bytes",
       Riff({{"fmt ",
              [] {
                Bytes f = Fmt();
                f.insert(f.end(), {0, 0});
                return f;
              }()},
             {"data", Data()}}),
       40},
      // The RIFF length ends the walk before the data chunk.
      {"riff length cut before data", Riff({{"fmt ", Fmt()}, {"data", Data()}}, 4 + 24),
       std::nullopt},
      {"riff length beyond the image", Riff({{"fmt ", Fmt()}, {"data", Data()}}, 0xFFFFFFFF), 40},
      // Regression: a declared length past the image must not be read.
      {"data longer than the image", Riff({{"fmt ", Fmt()}, {"data", Data(), 0x7FFFFFF0}}), 40},
      {"data length 0xFFFFFFFF", Riff({{"fmt ", Fmt()}, {"data", Data(), 0xFFFFFFFF}}), 40},
      {"format chunk cut short", Riff({{"data", Data()}, {"fmt ", Fmt(), 400}}), std::nullopt},
      {"format chunk of 14 bytes",
       Riff({{"fmt ",
              [] {
                Bytes f = Fmt();
                // Cut to 14 bytes, the body loses its bits-per-sample field, and the image gets no
                // result.
                f.resize(14);
                return f;
              }()},
             {"data", Data()}}),
       std::nullopt},
      {"huge chunk hides the rest",
       Riff({{"junk", Bytes(8), 0xFFFFFFF0}, {"fmt ", Fmt()}, {"data", Data()}}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wav = ParseWav(c.image);
    ASSERT_EQ(wav.has_value(), c.data_size.has_value());
    if (!wav) continue;
    EXPECT_EQ(wav->data.size(), *c.data_size);
    EXPECT_EQ(wav->format, kMono16);
    // The samples are the data chunk's body inside the image.
    EXPECT_GE(wav->data.data(), c.image.data());
    // Checking both ends of the span, not only its size, also catches a clipped length whose bytes
    // would be taken from past the image.
    EXPECT_LE(wav->data.data() + wav->data.size(), c.image.data() + c.image.size());
  }
}

TEST(SoundImageTest, OnlyPcmOfEightOrSixteenBitsInOneOrTwoChannelsPlays) {
  // An extensible format: tag 0xFFFE and a 40-byte body. It declares 22 extra bytes at offset 16
  // (16 + 2 + 22 = 40). The sub-format's first byte sits at offset 24, after the valid-bits and
  // channel-mask fields; 1 there is PCM and 3 is float.
  Bytes extensible_pcm = FormatBody(0xFFFE, 2, 44100, 16);
  extensible_pcm.resize(40);
  extensible_pcm[16] = 22;  // extra size
  extensible_pcm[24] = 1;   // sub-format PCM
  Bytes extensible_float = extensible_pcm;
  extensible_float[24] = 3;
  const struct {
    const char* name;
    Bytes fmt;
    std::size_t data_size;
    bool playable;
  } cases[] = {
      {"16-bit mono", FormatBody(1, 1, 8000, 16), 2, true},
      {"8-bit stereo", FormatBody(1, 2, 11025, 8), 2, true},
      {"extensible PCM", extensible_pcm, 4, true},
      {"extensible float", extensible_float, 4, false},
      {"24-bit", FormatBody(1, 1, 8000, 24), 6, false},
      {"three channels", FormatBody(1, 3, 8000, 16), 6, false},
      {"IEEE float", FormatBody(3, 1, 8000, 32), 4, false},
      {"ADPCM", FormatBody(2, 1, 8000, 4), 4, false},
      {"sample rate 0", FormatBody(1, 1, 0, 16), 4, false},
      {"no channels", FormatBody(1, 0, 8000, 16), 4, false},
      {"less than one frame", FormatBody(1, 2, 8000, 16), 3, false},
  };
  for (const auto& c : cases) {
    // Every image must parse, so a false answer comes from IsPlayablePcm; "less than one frame"
    // gives 3 bytes where a 16-bit stereo frame needs 4.
    const auto wav = ParseWav(Riff({{"fmt ", c.fmt}, {"data", Bytes(c.data_size, 0x80)}}));
    ASSERT_TRUE(wav.has_value()) << c.name;
    EXPECT_EQ(IsPlayablePcm(*wav), c.playable) << c.name;
  }
}

// By the table, a MIDI plays only with a header length of 6 and either format 0 with one track or
// format 1. Its division must be nonzero without the top bit that marks SMPTE timing (0xE728 has
// it), and every counted track must be present as a whole "MTrk" chunk.
TEST(SoundImageTest, MidiHeaderAndTracks) {
  using testing::Midi;
  using testing::NoteTrack;
  Bytes one_byte_short = Midi(0, 1, 96, {NoteTrack()});
  // Drops the last byte of the end-of-track event, so the track's declared 15 bytes are no longer
  // all there.
  one_byte_short.pop_back();
  const struct {
    const char* name;
    Bytes image;
    bool playable;
  } cases[] = {
      {"format 0", Midi(0, 1, 96, {NoteTrack()}), true},
      {"format 1 with two tracks", Midi(1, 2, 480, {NoteTrack(), NoteTrack()}), true},
      {"header only", Midi(0, 1, 96, {}), false},
      {"five bytes", Bytes{'M', 'T', 'h', 'd', 0}, false},
      {"header length 7", Midi(0, 1, 96, {NoteTrack()}, 7), false},
      {"format 2", Midi(2, 1, 96, {NoteTrack()}), false},
      {"format 0 with two tracks", Midi(0, 2, 96, {NoteTrack(), NoteTrack()}), false},
      {"no tracks", Midi(1, 0, 96, {}), false},
      {"division 0", Midi(0, 1, 0, {NoteTrack()}), false},
      {"SMPTE division", Midi(0, 1, 0xE728, {NoteTrack()}), false},
      {"fewer tracks than counted", Midi(1, 3, 96, {NoteTrack(), NoteTrack()}), false},
      {"track cut short", one_byte_short, false},
      {"track length 0xFFFFFFFF", Midi(0, 1, 96, {{"MTrk", Bytes(4), 0xFFFFFFFF}}), false},
      {"another chunk in place of a track", Midi(0, 1, 96, {{"XTrk", NoteTrack().body}}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlayableMidi(c.image), c.playable) << c.name;
  }
}

}  // namespace
}  // namespace tsx
