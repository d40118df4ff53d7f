/*
 * Puts a decoded picture, or the current frame of a playing animation, on the box's background
 * colour inside a framed widget, and paints that same background for anyone who sends it the paint
 * message. The constructor builds the frame view, whose paint callback goes to PaintBackground,
 * then applies the border, decodes the picture property and starts any animation. PropertyChanged
 * stores each write and re-derives only what depends on it before scheduling a repaint. A
 * GifPlayer exists only while the picture is a GIF and PlayAnimation is true; PaintBackground
 * draws from its canvas when it exists, and otherwise from the cached still image.
 */
#include "controls/PicBox.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

#include "controls/Colors.h"
#include "controls/GifPlayer.h"
#include "controls/PictureDrawing.h"

namespace tsx {
namespace {

constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);

// No events of its own.
const PropertyDescriptor kProperties[] = {
    {"border", PropertyKind::kChoice, 0, 5},
    {"BackColor", PropertyKind::kBackColor, kButtonFace},
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PicDrawMode", PropertyKind::kChoice, 0, 2},
    {"PlayAnimation", PropertyKind::kBoolean, true},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

// The box numbers its modes 0 top-left, 1 stretched, 2 centred.
int DrawingModeOf(int pic_draw_mode) {
  // The box's own numbering maps onto the shared drawing modes: 1 gives kPictureStretched and 2
  // gives kPictureCentred, while 0 and any other value give top-left, so a PicBox never tiles.
  switch (pic_draw_mode) {
    case 1:
      return kPictureStretched;
    case 2:
      return kPictureCentred;
    default:
      return kPictureTopLeft;
  }
}

}  // namespace

// Built on the first call and shared by every PicBox; the factory lambda makes a new box from a
// creation record.
const UnitType& PicBox::Type() {
  static const UnitType type{
      unit_types::kPicBox,
      "图片框",
      "PicBox",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<PicBox>(c); }};
  return type;
}

PicBox::PicBox(UnitCreation& creation)
    : Unit(creation, Type()),
      view_(new FramedView(creation.parent, [this](QPainter& painter, const QRect& update) {
        PaintBackground(painter, update);
      })) {
  // Only units flagged as tab stops can take focus, and then only by Tab, not by click.
  const bool tab_stop = (creation.record.flags & unit_flags::kTabStop) != 0;
  view_->setFocusPolicy(tab_stop ? Qt::TabFocus : Qt::NoFocus);
  ApplyBorder();
  // The picture is set before RestartAnimation because RestartAnimation reads picture_ to decide
  // whether to start a player.
  picture_.Set(BytesProperty(kPicture));
  RestartAnimation();
}

PicBox::~PicBox() {
  player_.reset();  // the thread stops before the widget it updates goes
  delete view_;
}

QWidget* PicBox::widget() const {
  return view_;
}

QColor PicBox::BackColor() const {
  return BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(kBackColor)));
}

void PicBox::ApplyBorder() {
  view_->SetBorder(IntProperty(kBorder));
}

bool PicBox::PropertyChanged(int own_index, const Value& value) {
  // The value is stored first so that the helpers below read the new value through the property
  // getters.
  Store(own_index, value);
  switch (own_index) {
    case kBorder:
      ApplyBorder();
      break;
    case kPicture:
      picture_.Set(BytesProperty(kPicture));
      RestartAnimation();
      break;
    case kBackColor:  // the canvas starts from the background colour
    case kPlayAnimation:
      RestartAnimation();
      break;
    default:
      break;
  }
  // Every write repaints, including the data binding properties that change nothing else here.
  view_->update();
  return false;
}

void PicBox::RestartAnimation() {
  // The old player is destroyed first, so a box never has two animation threads, even when the new
  // picture cannot play.
  player_.reset();
  const Picture* picture = picture_.picture();
  // No picture, a picture that is not a GIF, or PlayAnimation false leaves player_ empty, so
  // painting falls back to the still image.
  if (picture == nullptr || picture->kind != PictureKind::kGif || !BoolProperty(kPlayAnimation)) {
    return;
  }
  // The thread asks for a repaint through the widget's event queue; Qt drops
  // the request should the widget be gone by the time it would run.
  QWidget* view = view_;
  // The background colour is fixed when the player starts, which is why a BackColor change
  // restarts it.
  player_ = std::make_unique<GifPlayer>(*picture, BackColor(), [view] {
    QMetaObject::invokeMethod(
        view, [view] { view->update(); }, Qt::QueuedConnection);
  });
}

int PicBox::frames_shown() const {
  return player_ ? player_->frames_shown() : 0;
}

void PicBox::PaintBackground(QPainter& painter, const QRect& area) const {
  const QColor color = BackColor();
  // The rectangle starts at 0,0 because the painter's origin is the client area's corner; only its
  // size comes from contentsRect, which leaves out the frame.
  const QRect client(QPoint(), view_->contentsRect().size());
  const int mode = DrawingModeOf(IntProperty(kPicDrawMode));
  if (player_) {
    // The frame is drawn inside the callback rather than copied out, so the player controls access
    // to its canvas while it is painted.
    player_->WithCanvas([&](const QImage& canvas) {
      PaintColorAndPicture(painter, client, area, color, &canvas, mode);
    });
    return;
  }
  // Image(color) rebuilds the cached image only when this colour differs from the one it was last
  // made for.
  PaintColorAndPicture(painter, client, area, color, &picture_.Image(color), mode);
}

MessageParam PicBox::HandleMessage(std::uint32_t message, MessageParam wparam,
                                   MessageParam lparam) {
  if (message != messages::kPaintBackground) return Unit::HandleMessage(message, wparam, lparam);
  // With a null painter or rectangle nothing is painted, but the reply still says the message was
  // understood.
  if (wparam != 0 && lparam != 0) {
    PaintBackground(*reinterpret_cast<QPainter*>(wparam), *reinterpret_cast<const QRect*>(lparam));
  }
  return messages::kPaintBackgroundAnswer;
}

}  // namespace tsx
