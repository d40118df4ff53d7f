#pragma once
// PicBox: a picture on a background colour inside an optional frame. The
// picture sits at the top-left corner, stretched over the box, or centred and
// shrunk to fit; an animated GIF plays on a thread of its own while
// PlayAnimation is true. Like a window it paints its background for others
// (message 0x8389).

#include <QWidget>
#include <memory>

#include "controls/FramedView.h"
#include "controls/PictureImage.h"
#include "runtime/Unit.h"

namespace tsx {

class GifPlayer;

class PicBox final : public Unit {
 public:
  // Own property indexes (property number - 8).
  enum Property : int {
    kBorder,
    kBackColor,
    kPicture,
    kPicDrawMode,
    kPlayAnimation,
    kDataSource,
    kDataColumn,
  };

  static const UnitType& Type();
  PicBox(UnitCreation& creation);
  ~PicBox() override;

  QWidget* widget() const override;
  bool PropertyChanged(int own_index, const Value& value) override;
  // 0x8389 with wParam a QPainter* and lParam a const QRect* (client
  // coordinates) paints the background there; the answer 20141111 tells the
  // sender the message is understood.
  MessageParam HandleMessage(std::uint32_t message, MessageParam wparam,
                             MessageParam lparam) override;

  // Paints the background colour and the picture (or the playing animation's
  // current frame) into `area` of the client area; `painter` has its origin
  // at the client area's top-left corner.
  void PaintBackground(QPainter& painter, const QRect& area) const;

  bool playing() const { return player_ != nullptr; }
  // Frames the animation has shown since it started playing; 0 when still.
  int frames_shown() const;

 private:
  QColor BackColor() const;
  void ApplyBorder();
  // Stops the animation, and starts it again when it should play.
  void RestartAnimation();

  FramedView* view_;
  UnitPicture picture_;
  std::unique_ptr<GifPlayer> player_;
};

}  // namespace tsx
