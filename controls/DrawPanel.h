#pragma once
// DrawPanel: a drawing surface inside an optional frame, and a container of
// other units. The panel operations (clear, pixels, pictures, text) draw on
// it with its drawing state. With AutoRedraw it keeps an image of everything
// drawn and paints from it; without, it paints its background and raises its
// paint event (0) with the area to repaint, and drawing done by the handler
// goes into that paint.

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "controls/PanelDrawingState.h"
#include "controls/PictureImage.h"
#include "runtime/Unit.h"

namespace tsx {

class DrawPanel final : public Unit {
 public:
  // Own property indexes (property number - 8).
  enum Property : int {
    kBorder,
    kBackColor,
    kPicture,
    kPicDrawMode,
    kAutoRedraw,
    kCoordinateUnit,
    kPenStyle,
    kDrawRop2,
    kPenWidth,
    kPenColor,
    kBrushStyle,
    kBrushColor,
    kTextColor,
    kTextBackColor,
    kFont,
  };
  static constexpr int kPaintEvent = events::kOwnFirst;
  // The extra pixels between lines of written text.
  static constexpr int kLineGap = 2;

  static const UnitType& Type();
  DrawPanel(UnitCreation& creation);
  ~DrawPanel() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  // The drawing operations, in logical coordinates.
  // Erases the rectangle (edges given replace the client area's, width and
  // height counted from the left and top) with the background, and moves the
  // write position to its top-left corner.
  void Clear(std::optional<int> left, std::optional<int> top, std::optional<int> width,
             std::optional<int> height);
  void DrawPixel(int x, int y, std::uint32_t color);
  // The colour (0x00BBGGRR) at the point: from the kept image when there is
  // one, otherwise as the panel shows now; -1 outside the client area.
  std::int32_t PixelAt(int x, int y) const;
  // Draws `picture` (PNG flattened against the background) at x, y,
  // stretched to width and height when given, with the raster-operation
  // code; codes Qt cannot do draw nothing.
  void DrawPicture(const UnitPicture& picture, int x, int y, std::optional<int> width,
                   std::optional<int> height, std::uint32_t raster_code);
  void SetWritePosition(std::optional<int> x, std::optional<int> y);
  // Writes the text at the write position, line by line, and moves it.
  void Write(TextView text);
  // The write position in device pixels of the client area.
  QPoint write_position() const { return write_position_; }

  // The client area as drawn: the kept image, or what the panel paints now.
  QImage ClientImage() const;
  const QImage& kept_image() const { return kept_; }
  PanelDrawingState DrawingState() const;
  // Paints the background colour and picture into `area` (client
  // coordinates) of `painter`, whose origin is the client area's corner.
  void PaintBackground(QPainter& painter, const QRect& area) const;

 private:
  class View;
  friend class View;
  QColor BackColor() const;
  QSize ClientSize() const;
  void ApplyBorder();
  void ApplyFocusPolicy(bool tab_stop);
  // The kept image, filled with the background again (or dropped).
  void RebuildKeptImage();
  // Runs `draw` on each surface the drawing goes to: the paint in progress,
  // or else the kept image (with AutoRedraw) or the layer over the
  // background that shows until the panel is cleared or resized.
  void Draw(const std::function<void(QPainter&, const PanelDrawingState&)>& draw);
  void Paint(QPainter& painter, const QRect& update);

  View* view_;
  UnitPicture picture_;
  QFont font_;
  QImage kept_;
  QImage screen_layer_;
  QPainter* paint_in_progress_ = nullptr;
  QPoint write_position_;
};

}  // namespace tsx
