#pragma once
// The up-down control of a single-line edit box: two arrow buttons, 18
// pixels wide, right of the box in the same parent and as tall as it. It
// follows the box when the box moves, is resized, shown, hidden, enabled,
// disabled or re-parented, and stays directly behind it in the stacking
// order.

#include <QWidget>
#include <functional>

class QToolButton;

namespace tsx {

class SpinButton final : public QWidget {
 public:
  static constexpr int kWidth = 18;

  // `step` is called with +1 for the upper arrow and -1 for the lower one;
  // holding an arrow repeats it. `edged` draws a one-pixel static edge.
  SpinButton(QWidget* buddy, bool edged, std::function<void(int)> step);
  ~SpinButton() override;

  // Presses an arrow as the user would (+1 up, -1 down).
  void Press(int direction);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FollowBuddy();

  QWidget* buddy_;
  bool edged_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace tsx
