#pragma once
// How a label paints itself: its frame or banded border, its background
// (picture, gradient or colour) and its caption with the chosen effect. The
// `Label` unit keeps its properties and calls PaintLabel from its paint event.

#include <QColor>
#include <QFont>
#include <QRect>
#include <array>
#include <cstdint>
#include <span>

#include "controls/FramePainter.h"
#include "controls/Gradient.h"
#include "runtime/core/Text.h"

class QImage;
class QPainter;

namespace tsx {

enum LabelEffect : int {
  kEffectPlain = 0,
  kEffectRaised = 1,  // white copy one pixel down and right, under the text
  kEffectSunken = 2,  // white copy under the text, the text one pixel down and right
  kEffectShadow = 3,  // black copy two pixels down and right, under the text
};

// The smallest width of a drawn (choice 6) border; smaller values are stored
// as this.
inline constexpr int kMinBorderWidth = 5;

// Everything painting needs, with colours already resolved where the unit
// resolves them (the background's system colour) and left as COLORREF where
// "no colour" matters (the border and gradient colours).
struct LabelLook {
  Text caption;  // GBK
  int effect = kEffectPlain;
  int border = kBorderNone;  // 0-5 frames, 6 the banded border below
  int border_width = kMinBorderWidth;
  std::array<std::uint32_t, 3> border_colors{kSystemOrNoColor, kSystemOrNoColor, kSystemOrNoColor};
  QFont font;
  QColor text_color = Qt::black;
  QColor back_color = ButtonFaceColor();
  const QImage* picture = nullptr;  // decoded once by the unit; null for none
  int pic_draw_mode = 0;            // 0 top-left, 1 tiled, 2 centred
  int gradient = kGradientNone;     // 0 none, 1-8 a GradientStyle
  std::array<std::uint32_t, 3> gradient_colors{kSystemOrNoColor, kSystemOrNoColor,
                                               kSystemOrNoColor};
  int alignment = 0;  // 0 left, 1 centre, 2 right
  bool word_wrap = false;
  int v_alignment = 0;  // 0 top, 1 centre, 2 bottom; single-line captions only
};

// Paints the label whose client area is `client`, touching nothing outside
// `update`. Borders 1-5 are drawn as frames inside `client`, and the rest is
// painted within them.
void PaintLabel(QPainter& painter, const QRect& client, const QRect& update, const LabelLook& look);

// Draws only the caption of `look` in `rect`, with its effect and alignment and
// no background: the transparent label's whole painting.
void PaintLabelCaption(QPainter& painter, const QRect& rect, const LabelLook& look);

// Fills `rect` with the gradient `style` through `colors` (at least two), in
// tiles of at most 50 x 50 pixels; only the tiles meeting `update` are built.
void PaintGradient(QPainter& painter, const QRect& rect, int style,
                   std::span<const std::uint32_t> colors, const QRect& update);

}  // namespace tsx
