#pragma once
// The window unit: the top-level window of a loaded template and its own
// properties (caption, border, colours, boxes, position, focus keys, taskbar,
// shape, stacking, class name).

#include <QPointer>

#include "controls/PictureImage.h"
#include "runtime/Unit.h"
#include "runtime/WindowWidget.h"

namespace tsx {

class WindowUnit final : public Unit {
 public:
  static const UnitType& Type();
  WindowUnit(UnitCreation& creation);
  ~WindowUnit() override;

  QWidget* widget() const override { return widget_; }
  bool PropertyChanged(int own_index, const Value& value) override;
  Value GetProperty(int own_index) const override;
  Text Caption() const override;
  void SetCaption(TextView caption) override;
  QRect Geometry() const override;
  void SetGeometry(const QRect& rect) override;

  // The window's outer size counts the frame and caption its border style
  // stands for; the widget is the client area (with the menu bar).
  QMargins FrameMargins() const;

  // The icon's bytes as the template or a handler gave them.
  Bytes IconData() const;

  // Puts an always-on-top window at the top of the topmost windows again.
  void ReassertTopmost();

  // Paints the window's background (colour and picture in its display mode)
  // into `area` of the client area; units without a background of their own
  // ask for it by message 0x8389 with a painter and a rectangle.
  void PaintBackground(QPainter& painter, const QRect& area) const;
  MessageParam HandleMessage(std::uint32_t message, MessageParam wparam,
                             MessageParam lparam) override;

 private:
  class Watcher;
  // Position, size, state and visibility survive a change of window flags.
  void ApplyFlags(bool keep_stacking = true);
  void ApplyPosition(bool at_creation);
  void ApplyIcon();
  void ApplyShape();
  // Moves and sizes the widget for the program, which a fixed window and a
  // window that cannot be moved both accept.
  void PlaceClient(const QRect& client);
  // Geometry changes that did not come from the program: the user's moves
  // and sizes of a shown, normal window.
  bool TracksGeometry() const;
  bool OnMoved();
  void OnResized();
  void OnShowing();

  WindowWidget* widget_;
  UnitPicture background_picture_;  // decoded once per write of `picture`
  QPointer<QObject> watcher_;
  Qt::WindowFlags applied_flags_;
  QRect program_geometry_;  // the client rectangle the program last asked for
  int refusals_ = 0;        // moves refused in a row
  Qt::WindowStates start_state_;
  bool shown_once_ = false;
  bool placing_ = false;
};

// The X11 class of a window ("WTWindow" when the property is empty).
Text WindowClassName(TextView class_property);

}  // namespace tsx
