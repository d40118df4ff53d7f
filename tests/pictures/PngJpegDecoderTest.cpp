/*
 * Checks PNG and JPEG decoding through DecodePicture on images made by the shared test encoders,
 * and checks DetectPictureKind's choice from the first bytes. PNGs come back top-down as 32-bit
 * straight-alpha BGRA, and JPEGs come back bottom-up as 24-bit BGR. The malformed inputs are made
 * by truncating, patching bytes or hand-writing a header-only PNG, and each must give no picture.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "controls/picture/Picture.h"
#include "tests/pictures/PictureBuilders.h"
#include "tests/support/PictureEncoders.h"

namespace tsx {
namespace {

using test::ByteWriter;
using test::Colours;
using Byte = std::uint8_t;

Bytes EncodePng(int width, int height, png_uint_32 format, const std::uint8_t* pixels) {
  return testing::EncodePng(width, height, format, pixels);
}

// 16 x 16, top half red and bottom half blue, as RGB rows.
Bytes EncodeJpeg(bool progressive) {
  std::uint8_t rgb[16 * 16 * 3] = {};
  for (int i = 0; i < 16 * 16; ++i) {
    // The first 128 pixels are the top 8 rows and are red; the rest are blue. Green stays 0 from
    // the zero initialiser.
    const bool top = i < 16 * 8;
    rgb[3 * i] = top ? 255 : 0;
    rgb[3 * i + 2] = top ? 0 : 255;
  }
  return testing::EncodeJpeg({.width = 16, .height = 16, .quality = 95, .progressive = progressive},
                             rgb);
}

TEST(PngDecoderTest, DecodesToTopDownStraightBgra) {
  const std::uint8_t rgba[] = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                               10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 255};
  const std::optional<Picture> picture = DecodePicture(EncodePng(3, 2, PNG_FORMAT_RGBA, rgba));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kPng);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->bitsPerPixel, 32);
  // Stride 12 is 3 pixels of 4 bytes.
  EXPECT_EQ(picture->stride, 12);
  EXPECT_FALSE(picture->bottomUp);
  // The alpha-0 blue pixel still reads 0x000000FF, because the colour is not premultiplied.
  EXPECT_EQ(Colours(*picture), (std::vector<std::uint32_t>{0xFFFF0000, 0x8000FF00, 0x000000FF,
                                                           0x280A141E, 0x50323C46, 0xFF5A646E}));

  // Grey without alpha comes out opaque.
  const std::uint8_t grey[] = {0, 128, 255};
  const std::optional<Picture> greyPicture = DecodePicture(EncodePng(3, 1, PNG_FORMAT_GRAY, grey));
  ASSERT_TRUE(greyPicture);
  EXPECT_EQ(Colours(*greyPicture),
            (std::vector<std::uint32_t>{0xFF000000, 0xFF808080, 0xFFFFFFFF}));
}

// A PNG of only a header chunk declaring the given size, with a correct CRC.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  ByteWriter w;
  w.Raw({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13});
  // The CRC covers the chunk type and data but not the 4-byte length, so it starts here, at byte
  // 12.
  const std::size_t chunk = w.bytes.size();
  w.Raw("IHDR");
  for (std::uint32_t v : {width, height})
    w.Raw({Byte(v >> 24), Byte(v >> 16), Byte(v >> 8), Byte(v)});
  // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace at 0. With width
  // and height that makes the 13 data bytes the length promised.
  w.Raw({8, 6, 0, 0, 0});
  const uLong crc = crc32(0, w.bytes.data() + chunk, w.bytes.size() - chunk);
  w.Raw({Byte(crc >> 24), Byte(crc >> 16), Byte(crc >> 8), Byte(crc)});
  return w.bytes;
}

TEST(PngDecoderTest, MalformedFilesGiveNoPicture) {
  const std::uint8_t rgba[4 * 16] = {1, 2, 3, 4};
  const Bytes good = EncodePng(4, 4, PNG_FORMAT_RGBA, rgba);
  ASSERT_TRUE(DecodePicture(good));
  Bytes badCrc = good;
  // Byte 29 is 8 signature, 4 length, 4 type and 13 data bytes into the file.
  badCrc[29] ^= 0xFF;  // the header chunk's CRC
  // The last case would need 8192 * 16384 * 4 = 536870912 bytes of 32-bit output.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"signature start only", Bytes(good.begin(), good.begin() + 7)},
      {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"no image data", PngHeaderOnly(4, 4)},
      {"header CRC wrong", badCrc},
      {"20000 x 20000", PngHeaderOnly(20000, 20000)},
      {"8192 x 16384 passes the byte limit", PngHeaderOnly(8192, 16384)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

TEST(JpegDecoderTest, BaselineAndProgressiveBecomeBottomUpBgr) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::optional<Picture> picture = DecodePicture(EncodeJpeg(progressive));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind, PictureKind::kJpeg);
    EXPECT_EQ(picture->width, 16);
    EXPECT_EQ(picture->height, 16);
    EXPECT_EQ(picture->bitsPerPixel, 24);
    // 48 is 16 pixels of 3 bytes.
    EXPECT_EQ(picture->stride, 48);
    EXPECT_TRUE(picture->bottomUp);
    // The last stored row is the top one: red, stored blue-green-red.
    const std::uint8_t* top = picture->pixels.data() + 15 * 48;
    const std::uint8_t* bottom = picture->pixels.data();
    for (int x : {0, 7, 15}) {
      // The tolerance of 12 allows for lossy coding. In each stored pixel, offset 0 is blue and
      // offset 2 is red.
      EXPECT_NEAR(top[3 * x], 0, 12);
      EXPECT_NEAR(top[3 * x + 2], 255, 12);
      EXPECT_NEAR(bottom[3 * x], 255, 12);
      EXPECT_NEAR(bottom[3 * x + 2], 0, 12);
    }
  }
}

TEST(JpegDecoderTest, MalformedFilesGiveNoPicture) {
  const Bytes good = EncodeJpeg(false);
  ASSERT_TRUE(DecodePicture(good));
  Bytes huge = good;
  for (std::size_t i = 2; i + 8 < huge.size(); ++i) {
    // After FF C0 come a 2-byte length and a precision byte, so the big-endian height sits at i +
    // 5 and the width at i + 7. 0xEA60 is 60000.
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // start of frame: height, then width
      huge[i + 5] = huge[i + 7] = 0xEA;
      huge[i + 6] = huge[i + 8] = 0x60;
      break;
    }
  }
  // The end marker right after a scan's header: the data stops before the
  // image is complete, as in a truncated file, though the file ends properly.
  const auto endMarkerInScan = [](Bytes jpeg) {
    for (std::size_t i = 2; i + 4 < jpeg.size(); ++i) {
      if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
        // The scan header's length field counts itself, so i + 2 + length is where the header
        // ends. Everything after that, the coded data included, is dropped.
        jpeg.resize(i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]));
        break;
      }
    }
    // If no scan marker is found, only the end marker is appended.
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
  };
  // The first case is padded to six bytes, since the detection test below turns down a five-byte
  // input.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"start and end markers only", {0xFF, 0xD8, 0xFF, 0xD9, 0, 0}},
      {"baseline scan cut by the end marker", endMarkerInScan(good)},
      {"progressive scan cut by the end marker", endMarkerInScan(EncodeJpeg(true))},
      {"start marker then text", ByteWriter().Raw({0xFF, 0xD8}).Raw("not a JPEG at all").bytes},
      {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"cut before the scan", Bytes(good.begin(), good.begin() + 200)},
      {"60000 x 60000", huge},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

TEST(DetectPictureKindTest, FirstBytesNameTheKind) {
  // PCX bytes read as manufacturer 0x0A, version, encoding and bits per pixel. Icon bytes read as
  // reserved 0, type, then a little-endian image count.
  const std::vector<std::pair<Bytes, std::optional<PictureKind>>> cases = {
      {{'B', 'M', 0, 0, 0, 0}, PictureKind::kBmp},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, PictureKind::kJpeg},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A}, PictureKind::kPng},
      {{0, 0, 1, 0, 1, 0}, PictureKind::kIcon},
      {{0, 0, 2, 0, 3, 0}, PictureKind::kCursor},
      {{0, 0, 1, 0, 0, 0}, std::nullopt},  // an icon directory of no images
      {ByteWriter().Raw("GIF87a").bytes, PictureKind::kGif},
      {ByteWriter().Raw("GIF89a").bytes, PictureKind::kGif},
      {ByteWriter().Raw("GIF88a").bytes, std::nullopt},
      {{0x0A, 5, 1, 8, 0, 0}, PictureKind::kPcx8},
      {{0x0A, 0, 1, 8, 0, 0}, PictureKind::kPcx8},
      {{0x0A, 6, 1, 8, 0, 0}, std::nullopt},
      {{0x0A, 3, 1, 1, 0, 0}, PictureKind::kPcx1},
      {{0x0A, 5, 1, 1, 0, 0}, std::nullopt},  // 1-bit only as version 3
      {{0x0A, 5, 0, 8, 0, 0}, std::nullopt},  // not run-length encoded
      {{'B', 'M', 0, 0, 0}, std::nullopt},    // fewer than 6 bytes
      {{}, std::nullopt},
      {ByteWriter().Raw("plain text").bytes, std::nullopt},
  };
  for (const auto& [bytes, kind] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(DetectPictureKind(bytes), kind);
  }
  // Empty input decodes to nothing as well.
  EXPECT_FALSE(DecodePicture({}));
}

}  // namespace
}  // namespace tsx
