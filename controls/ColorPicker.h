#pragma once
// ColorPicker: a drop-down colour chooser. The face shows the chosen colour;
// a click opens the colour popup (controls/ColorPopup.h), and picking there
// sets `SelColor` and raises event 0, also when the colour is the same.
// 0xFF000000 is transparent, which only a picker with `AllowTransparent`
// offers and shows; any other picker takes it as black.

#include <QPointer>
#include <QRect>
#include <cstdint>
#include <optional>

#include "controls/ColorPopup.h"
#include "runtime/Unit.h"

class QPainter;

namespace tsx {

// What the face shows.
struct ColorPickerFace {
  std::uint32_t color = 0;  // 0xFF000000: transparent
  bool enabled = true;
  bool pushed = false;
  bool focused = false;
};

// The width of the drop-down arrow button: a scroll-bar thumb's.
inline constexpr int kDropArrowWidth = 17;

// Paints the face into `rect`: white, a sunken edge, the drop-down arrow at
// the right, and the colour in a black-outlined rectangle. Returns that
// rectangle (outline included).
QRect PaintColorPickerFace(QPainter& painter, const QRect& rect, const ColorPickerFace& face);

class ColorPicker final : public Unit {
 public:
  static const UnitType& Type();
  ColorPicker(UnitCreation& creation);
  ~ColorPicker() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  // The stored colour (0xFF000000 only when transparency is allowed).
  std::uint32_t color() const;
  // What the face shows: the colour, or the popup's highlight while it is open.
  std::uint32_t shown_color() const;
  bool allow_transparent() const;

  void OpenPopup();
  ColorPopup* popup() const { return popup_; }

 private:
  class View;
  void Normalise();
  void PopupFinished(std::optional<std::uint32_t> picked);

  View* view_;
  QPointer<ColorPopup> popup_;
  std::optional<std::uint32_t> preview_;
};

}  // namespace tsx
