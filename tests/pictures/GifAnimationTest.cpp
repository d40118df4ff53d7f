// Frame after frame onto the canvas: placement, transparency, delays,
// disposal and looping, on hand-made frames.

#include "controls/picture/GifAnimation.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tsx {
namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                        kWhite = 0xFFFFFFFF, kClear = 0x00000000;

// A frame of `colours` (0xAARRGGBB, rows from the top; alpha 0 transparent).
GifFrame Frame(int left, int top, int width, int height,
               std::initializer_list<std::uint32_t> colours, int delay = 0, int disposal = 0) {
  GifFrame frame{left, top, width, height, delay, -1, disposal, {}};
  for (std::uint32_t c : colours) {
    frame.bgra.insert(frame.bgra.end(), {std::uint8_t(c), std::uint8_t(c >> 8),
                                         std::uint8_t(c >> 16), std::uint8_t(c >> 24)});
  }
  return frame;
}

GifFrame Solid(int left, int top, int width, int height, std::uint32_t colour, int disposal = 0) {
  GifFrame frame = Frame(left, top, 0, 0, {}, 0, disposal);
  frame.width = width;
  frame.height = height;
  for (int i = 0; i < width * height; ++i) {
    frame.bgra.insert(frame.bgra.end(), {std::uint8_t(colour), std::uint8_t(colour >> 8),
                                         std::uint8_t(colour >> 16), 0xFF});
  }
  return frame;
}

Picture Gif(int width, int height, std::vector<GifFrame> frames) {
  Picture picture;
  picture.kind = PictureKind::kGif;
  picture.width = width;
  picture.height = height;
  picture.frames = std::move(frames);
  return picture;
}

std::vector<std::uint32_t> Row(const GifAnimation& a, int y) {
  std::vector<std::uint32_t> row;
  for (int x = 0; x < a.width(); ++x) row.push_back(a.PixelAt(x, y));
  return row;
}

TEST(GifAnimationTest, FramesLandAtTheirPlaceAndTransparentPixelsShowTheCanvas) {
  GifAnimation animation(
      Gif(4, 2, {Solid(0, 0, 4, 2, kRed, 1), Frame(1, 1, 2, 1, {kGreen, kClear}, 3)}), 0x000000FF);
  EXPECT_EQ(animation.frame_index(), -1);
  EXPECT_EQ(Row(animation, 0), std::vector<std::uint32_t>(4, kBlue));  // the background first

  EXPECT_EQ(animation.ShowNextFrame(), GifAnimation::kDefaultDelayMs);  // no delay given
  EXPECT_EQ(Row(animation, 1), std::vector<std::uint32_t>(4, kRed));

  EXPECT_EQ(animation.ShowNextFrame(), 30);  // hundredths of a second
  EXPECT_EQ(animation.frame_index(), 1);
  EXPECT_EQ(Row(animation, 0), std::vector<std::uint32_t>(4, kRed));
  EXPECT_EQ(Row(animation, 1), (std::vector<std::uint32_t>{kRed, kGreen, kRed, kRed}));
}

// A full red frame that stays, a green patch with the disposal under test,
// then a white pixel elsewhere: what is left where the patch was.
TEST(GifAnimationTest, DisposalDecidesWhatRemainsOfAFrame) {
  struct Case {
    int disposal;
    std::uint32_t left_behind;
  };
  const Case cases[] = {
      {0, kGreen},  // unspecified: stays
      {1, kGreen},  // keep
      {2, kRed},    // restored from what lay under it
      {3, kRed},    // restore to previous
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disposal);
    GifAnimation animation(Gif(4, 2,
                               {Solid(0, 0, 4, 2, kRed, 1), Solid(0, 0, 2, 1, kGreen, c.disposal),
                                Solid(3, 1, 1, 1, kWhite)}),
                           0x000000FF);
    animation.ShowNextFrame();
    animation.ShowNextFrame();
    EXPECT_EQ(animation.PixelAt(0, 0), kGreen);  // shown while it is the current frame
    animation.ShowNextFrame();
    EXPECT_EQ(Row(animation, 0),
              (std::vector<std::uint32_t>{c.left_behind, c.left_behind, kRed, kRed}));
    EXPECT_EQ(animation.PixelAt(3, 1), kWhite);
  }
}

TEST(GifAnimationTest, AfterTheLastFrameTheFirstComesAgainAndTheLastIsDisposed) {
  GifAnimation animation(Gif(2, 1, {Solid(0, 0, 1, 1, kRed), Solid(1, 0, 1, 1, kGreen, 2)}),
                         0x000000FF);
  animation.ShowNextFrame();
  animation.ShowNextFrame();
  EXPECT_EQ(Row(animation, 0), (std::vector<std::uint32_t>{kRed, kGreen}));
  animation.ShowNextFrame();
  EXPECT_EQ(animation.frame_index(), 0);
  EXPECT_EQ(Row(animation, 0), (std::vector<std::uint32_t>{kRed, kBlue}));
}

TEST(GifAnimationTest, NoFramesOrShortFrameDataDrawNothing) {
  GifAnimation empty(Gif(2, 2, {}), 0x00FFFFFF);
  EXPECT_EQ(empty.ShowNextFrame(), GifAnimation::kDefaultDelayMs);
  EXPECT_EQ(empty.PixelAt(1, 1), kWhite);

  GifFrame short_data = Solid(0, 0, 2, 2, kRed);
  short_data.bgra.resize(8);
  GifAnimation animation(Gif(2, 2, {short_data}), 0x00FFFFFF);
  animation.ShowNextFrame();
  EXPECT_EQ(Row(animation, 0), (std::vector<std::uint32_t>{kWhite, kWhite}));
}

}  // namespace
}  // namespace tsx
