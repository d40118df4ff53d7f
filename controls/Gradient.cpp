/*
 * Computes one pixel's gradient colour. MeasureAlong turns the pixel into a distance and a total
 * length along the style's direction. GradientColorAt then finds the segment holding that
 * distance, and Blend mixes that segment's two colours channel by channel. UsableColors drops "no
 * colour" entries before colours are passed in.
 */
#include "controls/Gradient.h"

#include <algorithm>

namespace tsx {
namespace {

// Keeps only the three colour bytes of a COLORREF in every result.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

struct Measure {
  int position;
  int length;
};

// Where the pixel lies along the gradient's direction, measured from the
// side of the first colour.
Measure MeasureAlong(int style, int x, int y, int width, int height) {
  const int right = width - 1 - x;
  const int bottom = height - 1 - y;
  // For a 100 x 40 rectangle the diagonal length is 80, while x + y reaches 138 at the far corner;
  // positions past the last segment take the last colour.
  const int diagonal = 2 * std::min(width, height);
  switch (style) {
    case kGradientTopToBottom:
      return {y, height};
    case kGradientLeftToRight:
      return {x, width};
    case kGradientTopLeftToBottomRight:
      return {x + y, diagonal};
    case kGradientTopRightToBottomLeft:
      return {right + y, diagonal};
    case kGradientBottomToTop:
      return {bottom, height};
    case kGradientRightToLeft:
      return {right, width};
    case kGradientBottomRightToTopLeft:
      return {right + bottom, diagonal};
    case kGradientBottomLeftToTopRight:
      return {x + bottom, diagonal};
    default:
      return {0, 0};
  }
}

// c_from + trunc(offset / segment x (c_to - c_from)), channel by channel. The
// product is exact in integers, and C++ division truncates toward zero.
std::uint32_t Blend(std::uint32_t from, std::uint32_t to, int offset, int segment) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF);
    const int b = static_cast<int>((to >> shift) & 0xFF);
    // The offset is below the segment, so the channel stays between a and b; for a = 0, b = 255,
    // offset 25 and segment 50, this gives 6375 / 50 = 127.
    const int channel = a + offset * (b - a) / segment;
    result |= static_cast<std::uint32_t>(channel) << shift;
  }
  return result;
}

}  // namespace

std::uint32_t GradientColorAt(int style, int x, int y, int width, int height,
                              std::span<const std::uint32_t> colors) {
  if (colors.empty()) return 0;
  const int n = static_cast<int>(colors.size());
  const Measure measure = MeasureAlong(style, x, y, width, height);
  if (n < 2 || measure.length <= 0) return colors.front() & kRgbMask;
  // Three colours over a length of 100 give segments of 50; seven colours over 5 pixels give a
  // segment of 0, and the first colour is used.
  const int segment = measure.length / (n - 1);
  if (segment <= 0) return colors.front() & kRgbMask;
  const int position = std::max(measure.position, 0);
  // Position 120 in segments of 50 gives k = 2; with three colours that exceeds n - 2 = 1, so the
  // last colour is returned.
  const int k = position / segment;
  if (k > n - 2) return colors.back() & kRgbMask;
  return Blend(colors[k], colors[k + 1], position % segment, segment);
}

std::vector<std::uint32_t> UsableColors(std::span<const std::uint32_t> colors) {
  std::vector<std::uint32_t> usable;
  usable.reserve(colors.size());
  for (std::uint32_t color : colors) {
    if (color != kSystemOrNoColor) usable.push_back(color);
  }
  return usable;
}

}  // namespace tsx
