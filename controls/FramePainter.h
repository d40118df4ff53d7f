#pragma once
// The Windows-like frames of the border choice shared by several unit types,
// drawn in the fixed greys of the default Windows desktop so that every
// Qt style shows the same frames.

#include <QColor>
#include <QRect>

class QPainter;

namespace tsx {

enum BorderChoice : int {
  kBorderNone = 0,
  kBorderSunken = 1,         // client edge, 2 pixels
  kBorderRaised = 2,         // dialog modal frame, 3 pixels
  kBorderShallowSunken = 3,  // static edge, 1 pixel
  kBorderPictureFrame = 4,   // dialog modal frame around a client edge, 5 pixels
  kBorderSingleLine = 5,     // 1 black pixel
  kBorderDrawn = 6,          // a label's banded border in its own colours
};

// The system button-face colour, which a background colour of 0xFF000000
// stands for.
QColor ButtonFaceColor();

// How many pixels the frame of `border` takes on each side (0 for none and
// for choices that are not frames).
int FrameWidth(int border);

// Draws the frame of `border` (1-5) along the inside of `rect` and returns the
// rectangle left inside it; other choices draw nothing and return `rect`.
QRect PaintFrame(QPainter& painter, const QRect& rect, int border);

}  // namespace tsx
