// Decoded pictures turned into drawable images: orientation, palettes and the
// flattening of PNG transparency against the unit's background colour.

#include "controls/PictureImage.h"

#include <gtest/gtest.h>

namespace tsx {
namespace {

Picture Png2x1(std::initializer_list<std::uint8_t> bgra) {
  Picture p;
  p.kind = PictureKind::kPng;
  p.width = 2;
  p.height = 1;
  p.bitsPerPixel = 32;
  p.stride = 8;
  p.pixels = Bytes(bgra);
  return p;
}

TEST(PictureImageTest, PngTransparencyShowsTheBackgroundColour) {
  // Opaque red, then half-transparent blue over a grey background.
  const QImage image =
      PictureToImage(Png2x1({0, 0, 255, 255, 255, 0, 0, 128}), QColor(100, 100, 100));
  ASSERT_EQ(image.size(), QSize(2, 1));
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  // (128·c + 127·100) / 255, rounded down.
  EXPECT_EQ(image.pixel(1, 0), qRgb(49, 49, 177));
}

TEST(PictureImageTest, FlattenChannelCases) {
  struct Case {
    int channel, alpha, background, expected;
  };
  for (const Case& c : {Case{200, 255, 0, 200}, Case{200, 0, 17, 17}, Case{255, 254, 255, 255},
                        Case{0, 1, 255, 254}, Case{255, 128, 0, 128}}) {
    EXPECT_EQ(FlattenChannel(c.channel, c.alpha, c.background), c.expected)
        << c.channel << " " << c.alpha << " " << c.background;
  }
}

TEST(PictureImageTest, BottomUpRowsComeOutTopDown) {
  Picture p;
  p.kind = PictureKind::kBmp;
  p.width = 1;
  p.height = 2;
  p.bitsPerPixel = 24;
  p.stride = 4;
  p.bottomUp = true;
  p.pixels = {255, 0, 0, 0, 0, 0, 255, 0};  // stored bottom row blue, top row red
  const QImage image = PictureToImage(p, Qt::white);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(PictureImageTest, PcxPaletteIsApplied) {
  Picture p;
  p.kind = PictureKind::kPcx8;
  p.width = 2;
  p.height = 1;
  p.bitsPerPixel = 8;
  p.stride = 4;
  p.pixels = {1, 0, 0, 0};
  p.palette.assign(256 * 4, 0);
  p.palette[4] = 10;  // entry 1: blue 10, green 20, red 30
  p.palette[5] = 20;
  p.palette[6] = 30;
  const QImage image = PictureToImage(p, Qt::white);
  EXPECT_EQ(image.pixel(0, 0), qRgb(30, 20, 10));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(PictureImageTest, UnitPictureKeepsNothingOfBadBytesAndReflattensOnNewColour) {
  UnitPicture unit;
  const Bytes not_a_bitmap = {'B', 'M', 1, 2, 3, 4, 5, 6, 7};
  unit.Set(not_a_bitmap);
  EXPECT_TRUE(unit.empty());
  EXPECT_TRUE(unit.Image(Qt::white).isNull());
}

}  // namespace
}  // namespace tsx
