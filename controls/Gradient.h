#pragma once
// Gradient colours of a label's background and of its drawn border.
//
// Colours are COLORREF values 0x00BBGGRR. A gradient runs through its colours
// in order along one of eight directions; the colour at a pixel is found by
// cutting the direction's length into equal whole-pixel segments, one per
// pair of neighbouring colours, and blending each channel linearly inside a
// segment.

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/UnitModel.h"

namespace tsx {

enum GradientStyle : int {
  kGradientNone = 0,
  kGradientTopToBottom = 1,
  kGradientLeftToRight = 2,
  kGradientTopLeftToBottomRight = 3,
  kGradientTopRightToBottomLeft = 4,
  kGradientBottomToTop = 5,
  kGradientRightToLeft = 6,
  kGradientBottomRightToTopLeft = 7,
  kGradientBottomLeftToTopRight = 8,
};

// The colour at (x, y) of a width x height rectangle filled with the gradient
// `style` (1-8) through `colors`. The diagonal styles measure along
// 2 x min(width, height), so on a rectangle that is not square the last colour
// is reached before the far corner. No colours give black; one colour, a
// style outside 1-8 or a segment shorter than a pixel give the first colour.
std::uint32_t GradientColorAt(int style, int x, int y, int width, int height,
                              std::span<const std::uint32_t> colors);

// The colours that take part in a gradient: those that are not "no colour"
// (kSystemOrNoColor), in order.
std::vector<std::uint32_t> UsableColors(std::span<const std::uint32_t> colors);

}  // namespace tsx
