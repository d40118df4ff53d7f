#pragma once
// The drawing state of a drawing panel as Qt painter settings: coordinate
// units, pen, brush, text colours and the binary raster operation, and the
// raster operations pictures are drawn with.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <cstdint>
#include <optional>

namespace tsx {

// Device pixels per logical unit of a coordinate unit (0 pixels, 1 0.1 mm,
// 2 0.01 mm, 3 0.01 inch, 4 0.001 inch, 5 twips) on a screen of `dpi` pixels
// per inch. Units outside 0-5 count as pixels.
double DevicePixelsPerUnit(int coordinate_unit, int dpi);

// The Qt composition mode doing the binary raster operation whose truth
// table is `table` (bit 0: source 0 and destination 0, bit 1: source 0 and
// destination 1, bit 2: source 1 and destination 0, bit 3: both 1). This is
// also the DrawRop2 value: 0 black, 6 xor, 12 copy, 15 white.
QPainter::CompositionMode CompositionForTruthTable(int table);

// The composition mode of a raster-operation code for drawing a picture, or
// none for codes that involve the brush pattern (Qt has no ternary raster
// operations).
std::optional<QPainter::CompositionMode> CompositionForRasterCode(std::uint32_t code);

// The brush of a BrushStyle choice: 0 no fill, 1 solid, 2-7 hatches, 8-55
// 8 x 8 patterns of growing density.
QBrush PanelBrush(int style, const QColor& color);

// The pen of a PenStyle choice: 0 draws nothing, 1 solid, 2 dashed, 3
// dotted, 4 dash-dot, 5 dash-dot-dot, 6 inside frame (solid). A width of 0 is
// one pixel.
QPen PanelPen(int style, int width, const QColor& color);

struct PanelDrawingState {
  int coordinate_unit = 0;
  int dpi = 96;
  int pen_style = 1;
  int pen_width = 0;
  QColor pen_color = Qt::black;
  int brush_style = 1;
  QColor brush_color = Qt::white;
  int rop2 = 12;
  QColor text_color = Qt::black;
  std::optional<QColor> text_back_color;  // none: text is drawn transparently
  QColor back_color = Qt::white;          // the panel's resolved background
  QFont font;

  double scale() const { return DevicePixelsPerUnit(coordinate_unit, dpi); }
  // Logical coordinates to device pixels and back.
  int ToDevice(int logical) const;
  int ToLogical(int device) const;
  QPoint ToDevice(const QPoint& logical) const;
  // A logical rectangle given by its edges.
  QRect ToDevice(int left, int top, int right, int bottom) const;

  // Pen, brush (its origin at the client area's corner), font and raster
  // operation on `painter`, whose origin is the client area's corner.
  void ApplyTo(QPainter& painter) const;
};

}  // namespace tsx
