#include <gtest/gtest.h>

#include "controls/picture/Picture.h"
#include "tests/pictures/PictureBuilders.h"

namespace tsx {
namespace {

using test::ByteWriter;
using test::Colours;
using test::MakeBmp;

const Bytes kPalette = {0x00, 0x00, 0x00, 0,   // 0 black
                        0xFF, 0x00, 0x00, 0,   // 1 blue
                        0x00, 0xFF, 0x00, 0,   // 2 green
                        0x00, 0x00, 0xFF, 0};  // 3 red
constexpr std::uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000;

TEST(BmpDecoderTest, TwentyFourBitRowsBecomeBottomUpPaddedBgr) {
  // 3 x 2, stored bottom-up: the first stored row is the bottom one.
  const Bytes pixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,
                        0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0, 0, 0};
  const std::optional<Picture> picture = DecodePicture(MakeBmp(3, 2, 24, 0, {}, pixels));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kBmp);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->bitsPerPixel, 24);
  EXPECT_EQ(picture->stride, 12);
  EXPECT_TRUE(picture->bottomUp);
  EXPECT_EQ(picture->pixels, pixels);  // the file's own layout, byte for byte
  EXPECT_EQ(Colours(*picture),
            (std::vector<std::uint32_t>{0x302010, 0x605040, 0x908070, kRed, kGreen, kBlue}));

  // The same picture stored top-down (negative height) decodes the same.
  const Bytes topDown(pixels.begin() + 12, pixels.end());
  Bytes rows = topDown;
  rows.insert(rows.end(), pixels.begin(), pixels.begin() + 12);
  const std::optional<Picture> flipped = DecodePicture(MakeBmp(3, -2, 24, 0, {}, rows));
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->pixels, pixels);
}

struct PixelCase {
  const char* name;
  int bitsPerPixel;
  std::uint32_t compression;
  Bytes palette;
  Bytes data;  // 3 x 2 pixels, bottom row first
  std::vector<std::uint32_t> masks;
  std::vector<std::uint32_t> expected;  // top row first
};

TEST(BmpDecoderTest, PixelFormats) {
  const std::vector<PixelCase> cases = {
      {"1 bit",
       1,
       0,
       {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0},
       {0b10100000, 0, 0, 0, 0b01000000, 0, 0, 0},
       {},
       {kBlack, 0xFFFFFF, kBlack, 0xFFFFFF, kBlack, 0xFFFFFF}},
      {"4 bit",
       4,
       0,
       kPalette,
       {0x12, 0x30, 0, 0, 0x03, 0x21, 0, 0},
       {},
       {kBlack, kRed, kGreen, kBlue, kGreen, kRed}},
      {"8 bit",
       8,
       0,
       kPalette,
       {3, 2, 1, 0, 0, 0, 3, 0},
       {},
       {kBlack, kBlack, kRed, kRed, kGreen, kBlue}},
      {"16 bit 5-5-5 by default",
       16,
       0,
       {},
       {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0x00, 0x00, 0x10, 0x42, 0, 0},
       {},
       {0xFFFFFF, kBlack, 0x848484, kRed, kGreen, kBlue}},
      {"16 bit 5-6-5 fields",
       16,
       3,
       {},
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0, 0},
       {0xF800, 0x07E0, 0x001F},
       {0xFFFFFF, kBlack, kBlack, kRed, kGreen, kBlue}},
      {"32 bit, fourth byte ignored",
       32,
       0,
       {},
       {0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0xFF, 0x07, 0x08, 0x09, 0x80,
        0x0A, 0x0B, 0x0C, 0x00, 0x0D, 0x0E, 0x0F, 0x00, 0x10, 0x11, 0x12, 0x00},
       {},
       {0x0C0B0A, 0x0F0E0D, 0x121110, 0x030201, 0x060504, 0x090807}},
      {"32 bit fields",
       32,
       3,
       {},
       {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {0x000000FF, 0x0000FF00, 0x00FF0000},
       {0x112233, 0, 0, kRed, kGreen, kBlue}},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Picture> picture =
        DecodePicture(MakeBmp(3, 2, c.bitsPerPixel, c.compression, c.palette, c.data, c.masks));
    ASSERT_TRUE(picture);
    EXPECT_EQ(Colours(*picture), c.expected);
  }
}

TEST(BmpDecoderTest, RunLengthEncodedRows) {
  // RLE8, 4 x 3, bottom row first: a run, an absolute run, a delta that skips
  // pixels (left black), end of row and end of bitmap.
  const Bytes data = {2, 3,              // bottom row: red red
                      0, 2, 1, 0,        // delta: one right (x 2 -> 3), same row
                      1, 1,              // blue at x 3
                      0, 0,              // end of row
                      0, 3, 2, 1, 2, 0,  // middle row: absolute green blue green, padded
                      1, 3,              // red
                      0, 1};             // end of bitmap; the top row stays colour 0
  const std::optional<Picture> picture = DecodePicture(MakeBmp(4, 3, 8, 1, kPalette, data));
  ASSERT_TRUE(picture);
  EXPECT_EQ(Colours(*picture), (std::vector<std::uint32_t>{kBlack, kBlack, kBlack, kBlack,  //
                                                           kGreen, kBlue, kGreen, kRed,     //
                                                           kRed, kRed, kBlack, kBlue}));

  // RLE4, 6 x 1: a run alternating two indices, then an absolute run of three.
  const Bytes data4 = {3, 0x31, 0, 3, 0x23, 0x10, 0, 1};
  const std::optional<Picture> four = DecodePicture(MakeBmp(6, 1, 4, 2, kPalette, data4));
  ASSERT_TRUE(four);
  EXPECT_EQ(Colours(*four), (std::vector<std::uint32_t>{kRed, kBlue, kRed, kGreen, kRed, kBlue}));
}

TEST(BmpDecoderTest, RunLengthDataThatSkipsMostOfALargeImage) {
  // A few bytes may declare a large image and move over nearly all of it: every
  // pixel the data never sets takes colour 0 of the palette (not black here),
  // however many there are.
  const Bytes palette = {0x30, 0x20, 0x10, 0,   // 0
                         0xFF, 0x00, 0x00, 0};  // 1 blue
  const Bytes data = {0, 2, 250, 1,             // delta: to x 250 of the middle row
                      1, 1,                     // one blue pixel
                      0, 1};                    // end of bitmap
  const std::optional<Picture> picture = DecodePicture(MakeBmp(1001, 3, 8, 1, palette, data));
  ASSERT_TRUE(picture);
  std::vector<std::uint32_t> expected(1001 * 3, 0x102030);
  expected[1001 + 250] = kBlue;
  EXPECT_EQ(Colours(*picture), expected);
}

TEST(BmpDecoderTest, OldCoreHeaderWithThreeBytePalette) {
  ByteWriter w;
  w.Raw("BM").U32(0).U32(0).U32(14 + 12 + 6);
  w.U32(12).U16(2).U16(1).U16(1).U16(1);
  w.Raw({0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00});  // red, blue
  w.Raw({0b01000000, 0, 0, 0});
  const std::optional<Picture> picture = DecodePicture(w.bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Colours(*picture), (std::vector<std::uint32_t>{kRed, kBlue}));
}

TEST(BmpDecoderTest, MalformedFilesGiveNoPicture) {
  const Bytes good = MakeBmp(3, 2, 8, 0, kPalette, {0, 1, 2, 0, 3, 2, 1, 0});
  ASSERT_TRUE(DecodePicture(good));
  const auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
  };
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"BM and nothing else", {'B', 'M', 0, 0, 0, 0}},
      {"BM then text", test::ByteWriter().Raw("BM is not a bitmap, just text here").bytes},
      {"truncated pixel rows", Bytes(good.begin(), good.end() - 1)},
      {"truncated header", Bytes(good.begin(), good.begin() + 30)},
      {"zero width", patched(18, {0, 0, 0, 0})},
      {"zero height", patched(22, {0, 0, 0, 0})},
      {"huge width", patched(18, {0xA0, 0x86, 0x01, 0x00})},  // 100000
      {"most negative height", patched(22, {0x00, 0x00, 0x00, 0x80})},
      {"16384 x 16384 x 24 bits passes the byte limit",
       MakeBmp(16384, 16384, 24, 0, {}, {1, 2, 3})},
      {"index past the palette", MakeBmp(3, 2, 8, 0, kPalette, {0, 1, 4, 0, 3, 2, 1, 0})},
      {"pixel offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
      {"bits per pixel 2", patched(28, {2})},
      {"unknown header size", patched(14, {20})},
      {"embedded JPEG", patched(30, {4})},
      {"RLE8 on 24 bits", MakeBmp(3, 2, 24, 1, {}, {0, 1})},
      {"RLE run past the row", MakeBmp(3, 2, 8, 1, kPalette, {4, 1, 0, 1})},
      {"RLE absolute run past the data", MakeBmp(3, 2, 8, 1, kPalette, {0, 3, 1, 2})},
      {"RLE delta out of the image", MakeBmp(3, 2, 8, 1, kPalette, {0, 2, 0, 5, 1, 1, 0, 1})},
      {"RLE without end", MakeBmp(3, 2, 8, 1, kPalette, {3, 1, 0, 0})},
      {"RLE index past the palette", MakeBmp(3, 1, 8, 1, kPalette, {3, 9, 0, 1})},
      {"palette missing", Bytes(good.begin(), good.begin() + 54)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

}  // namespace
}  // namespace tsx
