#pragma once
// PicBtn: a button drawn entirely from pictures, one for each of its states
// (normal, hover, pressed, disabled), as a push button or a toggle button.
// Its images are flattened against its window's background colour, and a
// transparent colour can cut its outline to the shown image.

#include <QImage>
#include <QWidget>
#include <array>

#include "runtime/Unit.h"

namespace tsx {

class PicBtn final : public Unit {
 public:
  static const UnitType& Type();
  PicBtn(UnitCreation& creation);
  ~PicBtn() override;

  enum State : int { kNormal = 0, kHot = 1, kPressed = 2 };

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;

  State state() const { return state_; }
  // The image the button shows now; null when it has none.
  const QImage& ShownImage() const;

 private:
  class View;
  bool IsToggle() const;
  bool IsChecked() const;
  // The state a toggle button rests in, and a push button when the mouse
  // is away.
  State RestingState() const;
  void SetState(State state);
  // Repaints at once and rebuilds the outline from the shown image.
  void Refresh();
  void ApplyRegion();

  // Mouse handling, in the widget's coordinates.
  void OnLeftDown();
  void OnMouseOver(bool inside, bool left_held);
  void OnLeftUp(bool inside);
  void OnEnabledChanged();

  View* view_;
  std::array<QImage, 4> images_;  // normal, hot, pressed, disabled; made once per write
  QColor flatten_color_;
  State state_ = kNormal;
  bool captured_ = false;  // pressed on the button and not yet released
};

}  // namespace tsx
