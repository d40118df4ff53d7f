#include "controls/PanelDrawingState.h"

#include <QBitmap>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>

namespace tsx {
namespace {

// Logical units per inch of each coordinate unit (pixels have none).
constexpr std::array<double, 6> kUnitsPerInch = {0, 253.807, 2538.07, 100, 1000, 1440};

constexpr QPainter::CompositionMode kByTruthTable[16] = {
    QPainter::RasterOp_ClearDestination,            // 0  black
    QPainter::RasterOp_NotSourceAndNotDestination,  // 1  not (S or D)
    QPainter::RasterOp_NotSourceAndDestination,     // 2  not S and D
    QPainter::RasterOp_NotSource,                   // 3  not S
    QPainter::RasterOp_SourceAndNotDestination,     // 4  S and not D
    QPainter::RasterOp_NotDestination,              // 5  not D
    QPainter::RasterOp_SourceXorDestination,        // 6  S xor D
    QPainter::RasterOp_NotSourceOrNotDestination,   // 7  not (S and D)
    QPainter::RasterOp_SourceAndDestination,        // 8  S and D
    QPainter::RasterOp_NotSourceXorDestination,     // 9  not (S xor D)
    QPainter::CompositionMode_Destination,          // 10 D: nothing changes
    QPainter::RasterOp_NotSourceOrDestination,      // 11 not S or D
    QPainter::CompositionMode_SourceOver,           // 12 S: copy
    QPainter::RasterOp_SourceOrNotDestination,      // 13 S or not D
    QPainter::RasterOp_SourceOrDestination,         // 14 S or D
    QPainter::RasterOp_SetDestination,              // 15 white
};

constexpr Qt::BrushStyle kHatches[] = {
    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern,
    Qt::FDiagPattern, Qt::HorPattern,   Qt::VerPattern,
};
constexpr int kFirstPattern = 8;
constexpr int kPatternCount = 48;

// An 8 x 8 ordered-dither matrix: pattern n sets the cells whose rank is
// below its density, so the 48 patterns run from sparse to nearly solid.
constexpr int kBayer8[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

QBrush PatternBrush(int pattern, const QColor& color) {
  const int density = (pattern + 1) * 64 / (kPatternCount + 1);
  QImage bits(8, 8, QImage::Format_MonoLSB);
  bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) bits.setPixel(x, y, kBayer8[y][x] < density ? 1 : 0);
  }
  QBrush brush(color, QBitmap::fromImage(bits));
  return brush;
}

}  // namespace

double DevicePixelsPerUnit(int coordinate_unit, int dpi) {
  if (coordinate_unit <= 0 || coordinate_unit >= static_cast<int>(kUnitsPerInch.size())) {
    return 1.0;
  }
  return dpi / kUnitsPerInch[coordinate_unit];
}

QPainter::CompositionMode CompositionForTruthTable(int table) {
  return kByTruthTable[table & 0xF];
}

std::optional<QPainter::CompositionMode> CompositionForRasterCode(std::uint32_t code) {
  // The operation index in bits 16-23 is the truth table over pattern
  // (0xF0), source (0xCC) and destination (0xAA); without the pattern both
  // halves agree and the low half is the binary table.
  const int index = (code >> 16) & 0xFF;
  if ((index >> 4) != (index & 0xF)) return std::nullopt;
  return CompositionForTruthTable(index & 0xF);
}

QBrush PanelBrush(int style, const QColor& color) {
  if (style <= 0) return Qt::NoBrush;
  if (style == 1) return QBrush(color, Qt::SolidPattern);
  if (style < kFirstPattern) return QBrush(color, kHatches[style - 2]);
  return PatternBrush(std::min(style - kFirstPattern, kPatternCount - 1), color);
}

QPen PanelPen(int style, int width, const QColor& color) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                             Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                             Qt::SolidLine};
  QPen pen(color, std::max(1, width));
  pen.setStyle(kStyles[std::clamp(style, 0, 6)]);
  pen.setCapStyle(Qt::FlatCap);
  if (style == 6) pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

int PanelDrawingState::ToDevice(int logical) const {
  return static_cast<int>(std::lround(logical * scale()));
}

int PanelDrawingState::ToLogical(int device) const {
  return static_cast<int>(std::lround(device / scale()));
}

QPoint PanelDrawingState::ToDevice(const QPoint& logical) const {
  return {ToDevice(logical.x()), ToDevice(logical.y())};
}

QRect PanelDrawingState::ToDevice(int left, int top, int right, int bottom) const {
  const QPoint top_left = ToDevice(QPoint(left, top));
  const QPoint bottom_right = ToDevice(QPoint(right, bottom));
  return QRect(top_left, bottom_right - QPoint(1, 1));  // empty when inverted
}

void PanelDrawingState::ApplyTo(QPainter& painter) const {
  // The pen width is in logical units, as the drawing is.
  const int device_width = pen_width == 0 ? 0 : std::max(1, ToDevice(pen_width));
  painter.setPen(PanelPen(pen_style, device_width, pen_color));
  painter.setBrush(PanelBrush(brush_style, brush_color));
  painter.setBrushOrigin(0, 0);
  painter.setFont(font);
  painter.setBackground(text_back_color.value_or(back_color));
  painter.setBackgroundMode(text_back_color ? Qt::OpaqueMode : Qt::TransparentMode);
  painter.setCompositionMode(CompositionForTruthTable(rop2));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace tsx
