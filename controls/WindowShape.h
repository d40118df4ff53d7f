#pragma once
// The region a window's shape leaves visible, over its outer rectangle.

#include <QRegion>
#include <QSize>

namespace tsx {

// 0 rectangle (an empty region: no mask); 1 ellipse filling the rectangle;
// 2 rounded rectangle whose corner ellipse is a fifth of the smaller side;
// 3 ring: the ellipse less an inner ellipse inset by a quarter of the width
// and height on each side. The polygon outlines from 4 up are not drawn:
// those windows stay rectangular.
QRegion WindowShapeRegion(int shape, QSize outer);

}  // namespace tsx
