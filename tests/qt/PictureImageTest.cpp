// Decoded pictures turned into drawable images: orientation, palettes and the
// flattening of PNG transparency against the unit's background colour.

#include "controls/PictureImage.h"

#include <gtest/gtest.h>

#include "tests/support/TestPictures.h"

namespace tsx {
namespace {

// Fills only the fields these tests need. Every kind except PNG is marked bottom-up, so BMP and
// PCX rows are stored last row first.
Picture MakePicture(PictureKind kind, int width, int height, int bits_per_pixel, int stride,
                    Bytes pixels) {
  Picture p;
  p.kind = kind;
  p.width = width;
  p.height = height;
  p.bitsPerPixel = bits_per_pixel;
  p.stride = stride;
  p.bottomUp = kind != PictureKind::kPng;
  p.pixels = std::move(pixels);
  return p;
}

TEST(PictureImageTest, PngTransparencyShowsTheBackgroundColour) {
  // Opaque red, then half-transparent blue over a grey background.
  const QImage image =
      PictureToImage(MakePicture(PictureKind::kPng, 2, 1, 32, 8, {0, 0, 255, 255, 255, 0, 0, 128}),
                     QColor(100, 100, 100));
  // Pixels are four bytes each in blue, green, red, alpha order, so stride 8 holds both. Traced
  // for the second pixel's blue channel: (128·255 + 127·100) / 255 = 45340 / 255, which gives 177.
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
  // Each case fits (channel·alpha + background·(255 − alpha)) / 255. For example, 0 at alpha 1
  // over 255 gives 254·255 / 255 = 254, and 255 at alpha 128 over 0 gives exactly 128.
  for (const Case& c : {Case{200, 255, 0, 200}, Case{200, 0, 17, 17}, Case{255, 254, 255, 255},
                        Case{0, 1, 255, 254}, Case{255, 128, 0, 128}}) {
    EXPECT_EQ(FlattenChannel(c.channel, c.alpha, c.background), c.expected)
        << c.channel << " " << c.alpha << " " << c.background;
  }
}

TEST(PictureImageTest, BottomUpRowsComeOutTopDown) {
  // Stored bottom row blue, top row red.
  const Picture p = MakePicture(PictureKind::kBmp, 1, 2, 24, 4, {255, 0, 0, 0, 0, 0, 255, 0});
  // Each 3-byte row is padded to stride 4. The first stored row (255, 0, 0 in blue-green-red
  // order) is blue and must land at y = 1.
  const QImage image = PictureToImage(p, Qt::white);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
}

TEST(PictureImageTest, PcxPaletteIsApplied) {
  Picture p = MakePicture(PictureKind::kPcx8, 2, 1, 8, 4, {1, 0, 0, 0});
  // 256 four-byte entries, with entry i starting at byte 4·i in blue, green, red order.
  p.palette.assign(256 * 4, 0);
  p.palette[4] = 10;  // entry 1: blue 10, green 20, red 30
  p.palette[5] = 20;
  p.palette[6] = 30;
  const QImage image = PictureToImage(p, Qt::white);
  EXPECT_EQ(image.pixel(0, 0), qRgb(30, 20, 10));
  // The second pixel is index 0, whose entry was left all zero.
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(PictureImageTest, UnitPictureKeepsNothingOfBadBytesAndReflattensOnNewColour) {
  UnitPicture unit;
  const Bytes not_a_bitmap = {'B', 'M', 1, 2, 3, 4, 5, 6, 7};
  // Bytes that start with the BM signature but do not decode leave the unit empty, with a null
  // image.
  unit.Set(not_a_bitmap);
  EXPECT_TRUE(unit.empty());
  EXPECT_TRUE(unit.Image(Qt::white).isNull());

  // A fully transparent 2 x 2 PNG, so every flattened pixel is exactly the background colour asked
  // for.
  unit.Set(testing::PngBytes(testing::SolidImage(2, 2, QColor(0, 0, 0, 0))));
  ASSERT_FALSE(unit.empty());
  EXPECT_EQ(unit.size(), QSize(2, 2));
  const qint64 white_key = unit.Image(Qt::white).cacheKey();
  EXPECT_EQ(unit.Image(Qt::white).cacheKey(), white_key);  // kept, not flattened again
  EXPECT_EQ(unit.Image(Qt::white).pixel(1, 1), qRgb(255, 255, 255));
  // A different background yields a newly flattened image rather than the kept white one.
  EXPECT_EQ(unit.Image(Qt::black).pixel(1, 1), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace tsx
