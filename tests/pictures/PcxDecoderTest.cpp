#include <gtest/gtest.h>

#include "controls/picture/Picture.h"
#include "tests/pictures/PictureBuilders.h"

namespace tsx {
namespace {

using test::ByteWriter;

// A PCX header for one plane; `data` is the run-length encoded scan lines.
Bytes MakePcx(int version, int bitsPerPixel, int width, int height, int bytesPerLine,
              const Bytes& data, bool withPalette, int planes = 1) {
  ByteWriter w;
  w.U8(0x0A).U8(version).U8(1).U8(bitsPerPixel);
  w.U16(10).U16(20).U16(10 + width - 1).U16(20 + height - 1).U16(72).U16(72);
  w.Raw(Bytes(48, 0)).U8(0).U8(planes).U16(bytesPerLine).U16(1);
  w.Raw(Bytes(128 - w.bytes.size(), 0));
  w.Raw(data);
  if (withPalette) {
    w.U8(0x0C);
    for (int i = 0; i < 256; ++i) w.U8(i).U8(255 - i).U8(i / 2);  // red, green, blue
  }
  return w.bytes;
}

TEST(PcxDecoderTest, EightBitBecomesABottomUpBitmapWithItsPalette) {
  // 3 x 2, 4 bytes a line: a run of 3 crossing nothing, a literal, then a run
  // of 4 covering the whole second line (0xC5 itself must be coded as a run).
  const Bytes data = {0xC3, 0x07, 0x00, 0xC3, 0xC5, 0x09};
  const std::optional<Picture> picture = DecodePicture(MakePcx(5, 8, 3, 2, 4, data, true));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kPcx8);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->bitsPerPixel, 8);
  EXPECT_EQ(picture->stride, 4);
  EXPECT_TRUE(picture->bottomUp);
  EXPECT_EQ(picture->pixels, (Bytes{0xC5, 0xC5, 0xC5, 0, 0x07, 0x07, 0x07, 0}));
  ASSERT_EQ(picture->palette.size(), 256u * 4);
  EXPECT_EQ(Bytes(picture->palette.begin() + 7 * 4, picture->palette.begin() + 8 * 4),
            (Bytes{3, 248, 7, 0}));  // blue, green, red of entry 7
}

TEST(PcxDecoderTest, OneBitIsBlackAndWhite) {
  // 10 x 1, two bytes a line; the bits past the width are cleared.
  const std::optional<Picture> picture =
      DecodePicture(MakePcx(3, 1, 10, 1, 2, {0xC1, 0xF0, 0xC1, 0xFF}, false));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kPcx1);
  EXPECT_EQ(picture->bitsPerPixel, 1);
  EXPECT_EQ(picture->pixels, (Bytes{0xF0, 0xC0, 0, 0}));
  EXPECT_EQ(picture->palette, (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
}

TEST(PcxDecoderTest, MalformedFilesGiveNoPicture) {
  const Bytes good = MakePcx(5, 8, 3, 2, 4, {0xC8, 0x01}, true);
  ASSERT_TRUE(DecodePicture(good));
  Bytes badMarker = good;
  badMarker[badMarker.size() - 769] = 0x0B;
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"header only", Bytes(good.begin(), good.begin() + 128)},
      {"no palette", MakePcx(5, 8, 3, 2, 4, {0xC8, 0x01}, false)},
      {"wrong palette marker", badMarker},
      {"scan lines run out", MakePcx(5, 8, 3, 2, 4, {0xC7, 0x01}, true)},
      {"run without its value", MakePcx(3, 1, 8, 1, 2, {0xC2}, false)},
      {"three planes", MakePcx(5, 8, 3, 2, 4, {0xC8, 0x01, 0xC8, 0x01, 0xC8, 0x01}, true, 3)},
      {"line shorter than the width", MakePcx(5, 8, 3, 2, 2, {0xC4, 0x01}, true)},
      {"end before start", MakePcx(5, 8, 0, 2, 4, {0xC8, 0x01}, true)},
      {"huge, with little data", MakePcx(5, 8, 16000, 16000, 16000, {0xFF, 0x01}, true)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

}  // namespace
}  // namespace tsx
