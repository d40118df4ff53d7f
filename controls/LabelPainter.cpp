/*
 * Paints a label from a LabelLook. PaintLabel clips to the update area and draws either the banded
 * border or one of the Windows frames. It then fills the inside with the picture, a gradient or
 * the back colour, and draws the caption with its effect on top. Gradients are computed pixel by
 * pixel with GradientColorAt into square tiles, and only tiles touching the update area are made.
 * The banded border reuses PaintGradient and clips the side bands to trapezoids.
 */
#include "controls/LabelPainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>

#include "controls/PictureDrawing.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

// Side of the square tiles a gradient is built in; tiles on the far edges are cut to the
// rectangle.
constexpr int kGradientTile = 50;

// COLORREF keeps red in the low byte and QRgb keeps blue there, so red and blue swap places.
QRgb RgbFromColorRef(std::uint32_t color) {
  return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The gradient runs left to right over the whole band, and the clip keeps only the trapezoid; save
// and restore give the caller its clip back.
void FillTrapezoid(QPainter& painter, const QPolygon& trapezoid, const QRect& band,
                   std::span<const std::uint32_t> colors, const QRect& update) {
  QPainterPath clip;
  clip.addPolygon(trapezoid);
  clip.closeSubpath();
  painter.save();
  // IntersectClip keeps the caller's clip to the visible area in force as well.
  painter.setClipPath(clip, Qt::IntersectClip);
  PaintGradient(painter, band, kGradientLeftToRight, colors, update);
  painter.restore();
}

// The banded border: the top and bottom bands run top to bottom over their
// own rectangles, the left and right bands left to right over theirs, clipped
// to trapezoids so that the corners meet on the diagonals.
void PaintBandedBorder(QPainter& painter, const QRect& client, int width,
                       std::span<const std::uint32_t> colors, const QRect& update) {
  // Bands are at most half the client, so opposite bands meet but do not overlap; a width of 5 on
  // a label 6 pixels wide gives 3.
  const int across = std::min(width, client.width() / 2);  // left and right bands
  const int down = std::min(width, client.height() / 2);   // top and bottom bands
  // A label under two pixels wide or high gets no border at all.
  if (across <= 0 || down <= 0) return;
  const int left = client.left(), top = client.top();
  // Exclusive edges let the trapezoid polygons reach the client's far sides.
  const int right = left + client.width(), bottom = top + client.height();  // exclusive

  // The top and bottom bands are drawn first over the full width. The side trapezoids then repaint
  // the outer half of each corner square, so the corners split on the diagonal.
  PaintGradient(painter, QRect(left, top, client.width(), down), kGradientTopToBottom, colors,
                update);
  // This band also runs top to bottom, so its outer edge shows the last colour, not the first; it
  // does not mirror the top band.
  PaintGradient(painter, QRect(left, bottom - down, client.width(), down), kGradientTopToBottom,
                colors, update);
  FillTrapezoid(painter,
                QPolygon({QPoint(left, top), QPoint(left + across, top + down),
                          QPoint(left + across, bottom - down), QPoint(left, bottom)}),
                QRect(left, top, across, client.height()), colors, update);
  FillTrapezoid(painter,
                QPolygon({QPoint(right, top), QPoint(right - across, top + down),
                          QPoint(right - across, bottom - down), QPoint(right, bottom)}),
                QRect(right - across, top, across, client.height()), colors, update);
}

Qt::Alignment HorizontalAlignment(int alignment) {
  // 0 or less aligns left, 1 centres, and anything else aligns right; VerticalAlignment follows
  // the same rule.
  if (alignment <= 0) return Qt::AlignLeft;
  return alignment == 1 ? Qt::AlignHCenter : Qt::AlignRight;
}

Qt::Alignment VerticalAlignment(int alignment) {
  if (alignment <= 0) return Qt::AlignTop;
  return alignment == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
}

// Carriage returns, alone or before a line feed, end a line as a line feed does.
QString CaptionText(TextView caption) {
  QString text = ToQString(caption);
  // CRLF is replaced first, so it becomes one line break rather than two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The caption is not clipped to its rectangle, and "&" marks a mnemonic
// ("&&" shows one "&"), as in Windows text output.
void PaintCaption(QPainter& painter, QRect rect, const LabelLook& look) {
  if (look.caption.empty()) return;
  const QString text = CaptionText(look.caption);
  int flags = Qt::TextDontClip | Qt::TextShowMnemonic | HorizontalAlignment(look.alignment);
  // A wrapped caption always starts at the top; VAlignment applies only to single-line captions.
  flags |= look.word_wrap ? (Qt::TextWordWrap | Qt::AlignTop)
                          : (Qt::TextSingleLine | VerticalAlignment(look.v_alignment));
  painter.setFont(look.font);
  const auto draw = [&](const QRect& at, const QColor& color) {
    painter.setPen(color);
    painter.drawText(at, flags, text);
  };
  switch (look.effect) {
    // Raised: a white copy one pixel down and right, under the text.
    case kEffectRaised:
      draw(rect.translated(1, 1), Qt::white);
      break;
    // Sunken, the reverse of raised: white at the rectangle itself, with the text moved one pixel
    // down and right.
    case kEffectSunken:
      draw(rect, Qt::white);
      rect.translate(1, 1);
      break;
    // Shadow: a black copy two pixels down and right, under the text.
    case kEffectShadow:
      draw(rect.translated(2, 2), Qt::black);
      break;
    default:
      break;
  }
  draw(rect, look.text_color);
}

}  // namespace

// Draws a caption alone, with the same flags and effects PaintLabel uses.
void PaintLabelCaption(QPainter& painter, const QRect& rect, const LabelLook& look) {
  PaintCaption(painter, rect, look);
}

void PaintGradient(QPainter& painter, const QRect& rect, int style,
                   std::span<const std::uint32_t> colors, const QRect& update) {
  const QRect area = rect & update;
  if (area.isEmpty()) return;
  // Tiles are counted from the rectangle's corner; with rect left at 10 and an update from x 70 to
  // 129, the columns run from (70-10)/50 = 1 to (129-10)/50 = 2.
  const int first_column = (area.left() - rect.left()) / kGradientTile;
  const int last_column = (area.right() - rect.left()) / kGradientTile;
  const int first_row = (area.top() - rect.top()) / kGradientTile;
  const int last_row = (area.bottom() - rect.top()) / kGradientTile;
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      const int x0 = column * kGradientTile, y0 = row * kGradientTile;
      // A 120-wide rectangle ends with a 20-wide tile.
      const int w = std::min(kGradientTile, rect.width() - x0);
      const int h = std::min(kGradientTile, rect.height() - y0);
      QImage tile(w, h, QImage::Format_RGB32);
      for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < w; ++x) {
          // Whole tiles are computed even where they reach past the update area.
          line[x] = RgbFromColorRef(
              GradientColorAt(style, x0 + x, y0 + y, rect.width(), rect.height(), colors));
        }
      }
      painter.drawImage(QPoint(rect.left() + x0, rect.top() + y0), tile);
    }
  }
}

void PaintLabel(QPainter& painter, const QRect& client, const QRect& update,
                const LabelLook& look) {
  // Everything is clipped to the part of the client inside the update area, and the caller's
  // painter state is restored at the end.
  const QRect visible = client & update;
  if (visible.isEmpty()) return;
  painter.save();
  painter.setClipRect(visible, Qt::IntersectClip);

  QRect rect = client;
  if (look.border == kBorderDrawn) {
    const std::vector<std::uint32_t> colors = UsableColors(look.border_colors);
    // Fewer than two usable border colours draw no border and leave the whole client to the
    // inside.
    if (colors.size() >= 2) {
      const int width = std::max(look.border_width, kMinBorderWidth);
      PaintBandedBorder(painter, client, width, colors, update);
      // The inside is cut by the full width even when the bands were narrowed to half the label,
      // so it can be invalid; then only the border is painted.
      rect = client.adjusted(width, width, -width, -width);
    }
  } else {
    // Choices outside 1-5 draw nothing and leave the whole client as the inside.
    rect = PaintFrame(painter, client, look.border);
  }

  if (rect.isValid()) {
    // `rest` is what still needs the back colour: the inside within the update area, less whatever
    // the picture covers.
    QRegion rest = QRegion(rect) & QRegion(update);
    const std::vector<std::uint32_t> gradient_colors = UsableColors(look.gradient_colors);
    // A picture takes precedence over a gradient. A gradient needs a style of 1-8 and at least two
    // usable colours.
    if (look.picture != nullptr && !look.picture->isNull()) {
      DrawPictureInMode(painter, rect, *look.picture, look.pic_draw_mode, update, look.back_color);
      rest -= PictureCoverage(rect, look.picture->size(), look.pic_draw_mode);
    } else if (look.gradient >= kGradientTopToBottom &&
               look.gradient <= kGradientBottomLeftToTopRight && gradient_colors.size() >= 2) {
      PaintGradient(painter, rect, look.gradient, gradient_colors, update);
      // A gradient covers the whole inside, so no back colour is filled.
      rest = QRegion();
    }
    // The back colour goes only into the gaps, so the picture is not painted over.
    for (const QRect& part : rest) painter.fillRect(part, look.back_color);
    // The caption goes last, over the picture or gradient, and is placed in the inside rectangle,
    // not the whole client.
    PaintCaption(painter, rect, look);
  }
  painter.restore();
}

}  // namespace tsx
