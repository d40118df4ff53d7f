/*
 * Checks GradientColorAt, which gives the COLORREF of one pixel of a rectangle filled with a
 * gradient. Styles 1 to 8 each pick a direction: vertical, horizontal or diagonal, either way. The
 * colour list is split into equal whole-pixel segments, and each channel moves from one colour to
 * the next in proportion to the pixel's distance into its segment. UsableColors is checked too: it
 * removes kSystemOrNoColor entries, so a gradient runs over the remaining colours in order.
 */
#include "controls/Gradient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tsx {
namespace {

// COLORREF values 0x00BBGGRR.
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kBlue = 0xC86432;  // red 50, green 100, blue 200
constexpr std::uint32_t kWhite = 0xFFFFFF;

// One expectation: a label printed on failure, the style, the pixel, the rectangle size, the
// colours and the COLORREF expected.
struct GradientCase {
  const char* what;
  int style, x, y, width, height;
  std::vector<std::uint32_t> colors;
  std::uint32_t expected;
};

// On 100 x 50 with two colours, row 25 halves each channel of kBlue to red 25, green 50, blue 100,
// which is 0x643219. With three colours each segment is 50 / 2 = 25 rows, so row 35 lies 10/25 of
// the way from kBlue to white, giving 0xDEA284.
TEST(GradientColorAt, FollowsEachStyleThroughItsColours) {
  const std::vector<std::uint32_t> two = {kBlack, kBlue};
  const std::vector<std::uint32_t> three = {kBlack, kBlue, kWhite};
  // A 100 x 50 rectangle unless stated.
  const GradientCase cases[] = {
      {"top to bottom, first row", 1, 0, 0, 100, 50, two, kBlack},
      {"top to bottom, halfway", 1, 70, 25, 100, 50, two, 0x643219},
      {"top to bottom, last row stops short of the last colour", 1, 0, 49, 100, 50, two, 0xC46231},
      {"bottom to top, last row", 5, 0, 49, 100, 50, two, kBlack},
      {"bottom to top, first row", 5, 0, 0, 100, 50, two, 0xC46231},
      {"left to right, halfway", 2, 50, 10, 100, 50, two, 0x643219},
      {"left to right, last column", 2, 99, 0, 100, 50, two, 0xC66331},
      {"right to left, first column", 6, 0, 0, 100, 50, two, 0xC66331},
      {"right to left, last column", 6, 99, 0, 100, 50, two, kBlack},
      {"top-left to bottom-right, at x + y = 30", 3, 10, 20, 100, 50, two, 0x3C1E0F},
      {"top-right to bottom-left", 4, 89, 20, 100, 50, two, 0x3C1E0F},
      {"bottom-right to top-left", 7, 89, 29, 100, 50, two, 0x3C1E0F},
      {"bottom-left to top-right", 8, 10, 29, 100, 50, two, 0x3C1E0F},
      {"three colours, first segment", 1, 0, 10, 100, 50, three, 0x502814},
      {"three colours, second colour at the segment start", 1, 0, 25, 100, 50, three, kBlue},
      {"three colours, second segment", 1, 0, 35, 100, 50, three, 0xDEA284},
      {"three colours, last row", 1, 0, 49, 100, 50, three, 0xFCF8F6},
      {"three colours left to right", 2, 60, 0, 100, 50, three, 0xD3835B},
      // 101 / 2 = 50, so position 100 is segment 2, past the last pair.
      {"whole-pixel segments leave the last colour at the end", 1, 0, 100, 10, 101, three, kWhite},
      // 100 - 100/3 = 66.7: the fraction is cut toward zero, not floored to 66.
      {"a falling channel truncates toward zero", 1, 0, 1, 10, 3, {0x64, kBlack}, 0x43},
  };
  // Each diagonal case sits 30 pixels from its start corner: style 4 counts (99 - x) + y, style 7
  // (99 - x) + (49 - y) and style 8 x + (49 - y), so each gives 30/100 of kBlue, 0x3C1E0F.
  for (const GradientCase& c : cases) {
    EXPECT_EQ(GradientColorAt(c.style, c.x, c.y, c.width, c.height, c.colors), c.expected)
        << c.what;
  }
}

TEST(GradientColorAt, DiagonalsRunAlongTwiceTheShorterSide) {
  const std::vector<std::uint32_t> two = {kBlack, kBlue};
  // On 100 x 50 the diagonal length is 100, not 148: the last colour is
  // reached where x + y = 100 and fills the rest up to the far corner.
  EXPECT_EQ(GradientColorAt(3, 50, 49, 100, 50, two), 0xC66331u);
  EXPECT_EQ(GradientColorAt(3, 51, 49, 100, 50, two), kBlue);
  EXPECT_EQ(GradientColorAt(3, 99, 49, 100, 50, two), kBlue);
  // Style 7 starts at the bottom-right corner, so the top-left pixel lies (99 - 0) + (49 - 0) =
  // 148 away, past the length of 100.
  EXPECT_EQ(GradientColorAt(7, 0, 0, 100, 50, two), kBlue);
  // The same rule on a tall rectangle.
  EXPECT_EQ(GradientColorAt(8, 20, 20, 40, 100, two), kBlue);  // 20 + 79 >= 80
  EXPECT_EQ(GradientColorAt(8, 0, 99, 40, 100, two), kBlack);
}

// Zero-pixel segments, an empty rectangle, a style outside 1 to 8 or a pixel before the start all
// give the first colour. A pixel past the end gives the last colour, a lone colour comes back as
// is, and an empty list gives black.
TEST(GradientColorAt, DegenerateInputsGiveAPlainColour) {
  const std::vector<std::uint32_t> three = {kBlue, kBlack, kWhite};
  EXPECT_EQ(GradientColorAt(1, 0, 0, 10, 1, three), kBlue) << "segment 1 / 2 = 0 pixels";
  EXPECT_EQ(GradientColorAt(2, 0, 0, 0, 10, three), kBlue) << "no width";
  EXPECT_EQ(GradientColorAt(3, 0, 0, 10, 0, three), kBlue) << "no height";
  EXPECT_EQ(GradientColorAt(0, 5, 5, 10, 10, three), kBlue) << "style 0";
  EXPECT_EQ(GradientColorAt(9, 5, 5, 10, 10, three), kBlue) << "style out of range";
  EXPECT_EQ(GradientColorAt(1, 5, 5, 10, 10, std::vector<std::uint32_t>{kWhite}), kWhite);
  EXPECT_EQ(GradientColorAt(1, 5, 5, 10, 10, {}), kBlack);
  EXPECT_EQ(GradientColorAt(1, 0, 20, 10, 10, three), kWhite) << "below the rectangle";
  EXPECT_EQ(GradientColorAt(1, 0, -5, 10, 10, three), kBlue) << "above the rectangle";
}

TEST(UsableColors, DropsNoColourAndKeepsTheOrder) {
  const std::vector<std::uint32_t> colors = {kSystemOrNoColor, 0x123456, kSystemOrNoColor, kBlack,
                                             kWhite};
  EXPECT_EQ(UsableColors(colors), (std::vector<std::uint32_t>{0x123456, kBlack, kWhite}));
  EXPECT_TRUE(UsableColors(std::vector<std::uint32_t>{kSystemOrNoColor}).empty());
  // A gradient over the usable colours ignores the gaps between them.
  const std::vector<std::uint32_t> with_gap = {kBlack, kSystemOrNoColor, kBlue};
  // With the gap dropped only black and kBlue remain, so row 25 of 50 is halfway between them,
  // 0x643219.
  EXPECT_EQ(GradientColorAt(1, 0, 25, 100, 50, UsableColors(with_gap)), 0x643219u);
}

}  // namespace
}  // namespace tsx
