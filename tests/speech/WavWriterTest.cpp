// The wave file writer: a complete header, replaced files, and files that
// stop at their size limit on a whole sample with a valid header.

#include <gtest/gtest.h>

#include "speech/WavWriter.h"
#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

TEST(WavWriter, WritesAHeaderThatMatchesTheSamples) {
  testing::TempFolder folder;
  const auto path = folder.path() / "a.wav";
  testing::WriteNativeFile(path, std::string(1000, 'x'));
  WavWriter writer;
  ASSERT_TRUE(writer.Open(path.string(), {22050, 1, 16}));
  const std::int16_t samples[] = {0, 1, -1, 32767, -32768};
  EXPECT_TRUE(writer.Write(samples));
  EXPECT_TRUE(writer.Close());

  const std::string bytes = testing::ReadNativeFile(path);
  ASSERT_EQ(bytes.size(), 44u + 10u) << "the old content is replaced";
  const std::string expected_header =
      std::string("RIFF") + std::string("\x2E\0\0\0", 4) + "WAVEfmt " +
      std::string("\x10\0\0\0", 4) + std::string("\x01\0\x01\0", 4) +
      std::string("\x22\x56\0\0", 4) +                                   // PCM, mono, 22050
      std::string("\x44\xAC\0\0", 4) + std::string("\x02\0\x10\0", 4) +  // bytes/s, align, bits
      "data" + std::string("\x0A\0\0\0", 4);
  EXPECT_EQ(bytes.substr(0, 44), expected_header);
  EXPECT_EQ(bytes.substr(44), std::string("\0\0\x01\0\xFF\xFF\xFF\x7F\0\x80", 10));
}

TEST(WavWriter, StopsBelowItsLimitOnAWholeFrame) {
  testing::TempFolder folder;
  const auto path = folder.path() / "cut.wav";
  // Room for the header and 5 data bytes: two whole 16-bit samples fit.
  WavWriter writer(44 + 5);
  ASSERT_TRUE(writer.Open(path.string(), {8000, 1, 16}));
  const std::int16_t samples[] = {1, 2, 3, 4};
  EXPECT_FALSE(writer.Write(samples));
  EXPECT_TRUE(writer.cut());
  EXPECT_FALSE(writer.Write(samples)) << "nothing more once cut";
  EXPECT_TRUE(writer.Close());
  const std::string bytes = testing::ReadNativeFile(path);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(Le32(bytes, 4), 40u);
  EXPECT_EQ(Le32(bytes, 40), 4u);

  // The default limit keeps a file under 2 GiB.
  EXPECT_LT(WavWriter::kDefaultByteLimit, 1ull << 31);
}

TEST(WavWriter, RefusesFilesItCannotCreateAndFormatsItCannotWrite) {
  testing::TempFolder folder;
  WavWriter writer;
  EXPECT_FALSE(writer.Open((folder.path() / "no/such/folder.wav").string(), {22050, 1, 16}));
  EXPECT_FALSE(writer.Open(folder.path().string(), {22050, 1, 16}));
  EXPECT_FALSE(writer.Open((folder.path() / "8bit.wav").string(), {22050, 1, 8}));
  EXPECT_FALSE(writer.Write(std::vector<std::int16_t>{1, 2}));
}

}  // namespace
}  // namespace tsx
