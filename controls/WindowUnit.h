#pragma once
// The window unit: the top-level window of a loaded template and its own
// properties (caption, border, colours, boxes, position, focus keys, taskbar,
// stacking, class name).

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
  QRect Geometry() const override;
  void SetGeometry(const QRect& rect) override;

  // The window's outer size counts the frame and caption its border style
  // stands for; the widget is the client area (with the menu bar).
  QMargins FrameMargins() const;

 private:
  void ApplyFlags();
  void ApplyPosition();
  WindowWidget* widget_;
};

// The X11 class of a window ("WTWindow" when the property is empty).
Text WindowClassName(TextView class_property);

}  // namespace tsx
