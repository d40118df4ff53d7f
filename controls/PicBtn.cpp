/*
 * Runs a button drawn wholly from up to four pictures chosen by state. A nested View widget turns
 * mouse and enable events into calls on the PicBtn, which keeps state_ and captured_ and picks the
 * image to show. Each picture is decoded once per write and flattened onto the window background
 * colour that is read at construction. Every state change goes through Refresh, which rebuilds the
 * widget mask from the shown image and the transparent colour and then repaints. A push button
 * clicks on a release over itself after a press on itself, and a toggle button flips Checked on a
 * release over itself; both raise the same own event.
 */
#include "controls/PicBtn.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <vector>

#include "commands/ConversionCommands.h"
#include "controls/Colors.h"
#include "controls/PictureImage.h"
#include "runtime/WindowObject.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

// These are the own property indexes, in the order of kProperties. The four picture indexes are
// consecutive, so images_ is indexed by index minus kPicNormal.
enum : int {
  kCheckMode,
  kChecked,
  kPicNormal,
  kPicHot,
  kPicPressed,
  kPicDisabled,
  kTransparentColor,
};

constexpr std::int32_t kDefaultColor = static_cast<std::int32_t>(kSystemOrNoColor);

const PropertyDescriptor kProperties[] = {
    {"CheckMode", PropertyKind::kChoice, 0, 1},
    {"Checked", PropertyKind::kBoolean, false},
    {"PicNormal", PropertyKind::kPicture, Bytes{}},
    {"PicHot", PropertyKind::kPicture, Bytes{}},
    {"PicPressed", PropertyKind::kPicture, Bytes{}},
    {"PicDisabled", PropertyKind::kPicture, Bytes{}},
    {"TransparentColor", PropertyKind::kBackColor, kDefaultColor},
};

bool IsImageProperty(int own_index) {
  return own_index >= kPicNormal && own_index <= kPicDisabled;
}

// The window's background colour, resolved, that every image is laid on.
QColor WindowBackground(const WindowObject& window) {
  // This default is used when the window has no unit.
  std::uint32_t color = kSystemOrNoColor;
  if (const Unit* unit = window.window_unit()) {
    color = static_cast<std::uint32_t>(
        ToInteger(unit->GetProperty(common_properties::OwnIndex(window_properties::kBackColor))));
  }
  return BackgroundColorOf(color);
}

// The picture as an opaque image on `background`: a PNG's transparency and an
// icon's alpha both show that colour. Null when the bytes are no picture.
QImage FlattenedImage(BytesView bytes, const QColor& background) {
  const std::optional<Picture> picture = DecodePicture(bytes);
  if (!picture) return {};
  QImage image = PictureToImage(*picture, background);
  // A null image, or one with no alpha channel, is already what the caller needs and is returned
  // as it is.
  if (image.isNull() || !image.hasAlphaChannel()) return image;
  // A PNG comes back already flattened, while an icon or cursor keeps straight alpha; drawing it
  // over a filled RGB32 image composites that alpha onto the background.
  QImage opaque(image.size(), QImage::Format_RGB32);
  opaque.fill(background);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

// Each run of pixels in a row that differ from `transparent` becomes one
// rectangle.
QRegion OpaqueRuns(const QImage& image, QRgb transparent) {
  // The pixels are converted to RGB32 so that each one reads as a QRgb with full alpha; the next
  // line gives the key full alpha too, so the two compare equal.
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  transparent = qRgb(qRed(transparent), qGreen(transparent), qBlue(transparent));
  std::vector<QRect> runs;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    // For example, a row T T A B T C with T transparent gives one run at x=2 of width 2 and one at
    // x=5 of width 1.
    for (int x = 0; x < pixels.width();) {
      if (row[x] == transparent) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < pixels.width() && row[x] != transparent) ++x;
      runs.emplace_back(start, y, x - start, 1);
    }
  }
  QRegion region;
  // If there are no runs, the region is empty, and ApplyRegion handles that case.
  region.setRects(runs.data(), static_cast<int>(runs.size()));
  return region;
}

}  // namespace

// This widget paints the shown image and forwards mouse state to the button. It holds a reference,
// so the button must outlive it; the PicBtn destructor ensures this by deleting it.
class PicBtn::View final : public QWidget {
 public:
  View(PicBtn& button, QWidget* parent) : QWidget(parent), button_(button) {
    // The widget is marked opaque because paintEvent covers every pixel. It fills black first, so
    // any area the image does not reach shows black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers move events even with no button held, which is what lets the hover
    // state work.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }

  // The point is on the button itself, not cut away by its outline.
  bool Covers(const QPoint& at) const {
    // With no mask, the whole rectangle counts; with a mask, only the pixels it keeps count.
    return rect().contains(at) && (mask().isEmpty() || mask().contains(at));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& image = button_.ShownImage();
    if (!image.isNull()) painter.drawImage(0, 0, image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    // A press outside the outline is accepted but has no effect.
    if (event->button() == Qt::LeftButton && Covers(event->position().toPoint())) {
      button_.OnLeftDown();
    }
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    button_.OnMouseOver(Covers(event->position().toPoint()),
                        event->buttons().testFlag(Qt::LeftButton));
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release is passed on even when it happens outside, so a press that was dragged away
    // still ends its capture.
    if (event->button() == Qt::LeftButton) button_.OnLeftUp(Covers(event->position().toPoint()));
    event->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // The second press of a double click presses the button again.
    mousePressEvent(event);
  }
  void enterEvent(QEnterEvent* event) override {
    // Enter and leave read the held button from the application's state.
    button_.OnMouseOver(Covers(event->position().toPoint()), LeftHeld());
  }
  void leaveEvent(QEvent*) override { button_.OnMouseOver(false, LeftHeld()); }
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) button_.OnEnabledChanged();
    QWidget::changeEvent(event);
  }

 private:
  static bool LeftHeld() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }
  PicBtn& button_;
};

const UnitType& PicBtn::Type() {
  static const UnitType type{
      unit_types::kPicBtn,
      "图形按钮",
      "PicBtn",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<PicBtn>(c); }};
  return type;
}

PicBtn::PicBtn(UnitCreation& creation)
    : Unit(creation, Type()),
      view_(new View(*this, creation.parent)),
      flatten_color_(WindowBackground(creation.window)) {
  for (int i = kPicNormal; i <= kPicDisabled; ++i) {
    images_[i - kPicNormal] = FlattenedImage(BytesProperty(i), flatten_color_);
  }
  // The button starts at rest. ApplyRegion runs after the images exist because the mask is built
  // from the shown image.
  state_ = RestingState();
  ApplyRegion();
}

PicBtn::~PicBtn() {
  delete view_;
}

QWidget* PicBtn::widget() const {
  return view_;
}

bool PicBtn::IsToggle() const {
  return IntProperty(kCheckMode) == 1;
}

bool PicBtn::IsChecked() const {
  return BoolProperty(kChecked);
}

PicBtn::State PicBtn::RestingState() const {
  return IsToggle() && IsChecked() ? kPressed : kNormal;
}

const QImage& PicBtn::ShownImage() const {
  int chosen = kPicNormal;
  // Disabled takes priority over every state. If the chosen state has no picture, the normal one
  // is used instead, and that may itself be null.
  if (!view_->isEnabled()) {
    chosen = kPicDisabled;
  } else if (state_ == kHot) {
    chosen = kPicHot;
  } else if (state_ == kPressed) {
    chosen = kPicPressed;
  }
  const QImage& image = images_[chosen - kPicNormal];
  return image.isNull() ? images_[kPicNormal - kPicNormal] : image;
}

bool PicBtn::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  if (IsImageProperty(own_index)) {
    images_[own_index - kPicNormal] = FlattenedImage(BytesProperty(own_index), flatten_color_);
  } else if (own_index == kCheckMode || own_index == kChecked) {
    // A push button keeps its state; only a toggle button shows Checked.
    if (IsToggle() || own_index == kCheckMode) state_ = RestingState();
  }
  // Refresh runs for every write, including TransparentColor, which changes only the mask.
  Refresh();
  return false;
}

void PicBtn::SetState(State state) {
  // If the state is unchanged, the mask rebuild and the repaint are both skipped.
  if (state == state_) return;
  state_ = state;
  Refresh();
}

void PicBtn::Refresh() {
  ApplyRegion();
  view_->repaint();
}

void PicBtn::ApplyRegion() {
  const std::uint32_t transparent = static_cast<std::uint32_t>(IntProperty(kTransparentColor));
  const QImage& image = ShownImage();
  // With no key colour or no image, there is no mask, so the whole rectangle is shown and
  // clickable.
  if (transparent == kSystemOrNoColor || image.isNull()) {
    view_->clearMask();
    return;
  }
  // The key is compared with the flattened image, so it has to match a colour that is present
  // after flattening.
  const QRegion region = OpaqueRuns(image, QColorOf(transparent).rgb());
  // An image of nothing but the transparent colour leaves nothing to see;
  // an empty mask would show the whole rectangle instead.
  view_->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
}

void PicBtn::OnLeftDown() {
  // A toggle button ignores the press and acts only on release; a disabled button never captures.
  if (IsToggle() || !view_->isEnabled()) return;
  captured_ = true;
  SetState(kPressed);
}

void PicBtn::OnMouseOver(bool inside, bool left_held) {
  // A toggle or disabled button shows no hover, and any capture is dropped.
  if (IsToggle() || !view_->isEnabled()) {
    captured_ = false;
    return;
  }
  if (inside) {
    // Moving back over the button while still held and captured shows it pressed again; otherwise
    // it shows hot.
    SetState(left_held && captured_ ? kPressed : kHot);
  } else {
    // Leaving with the button held keeps the capture, so coming back before release can still
    // click.
    if (!left_held) captured_ = false;
    SetState(kNormal);
  }
}

void PicBtn::OnLeftUp(bool inside) {
  // For example, press inside, drag out and release outside: was_pressed is true and inside is
  // false, so the state goes to normal and no event is raised.
  const bool was_pressed = captured_;
  captured_ = false;
  if (!IsToggle()) {
    // Released away from the button, or never pressed on it: back to
    // normal, and no click.
    SetState(kNormal);
    if (!inside || !was_pressed || !view_->isEnabled()) return;
  } else {
    if (!inside || !view_->isEnabled()) return;
    // Checked is stored directly rather than through PropertyChanged, and the state then follows
    // it.
    Store(kChecked, !IsChecked());
    SetState(RestingState());
  }
  // Both kinds of button raise the same first own event.
  Raise(events::kOwnFirst);
}

void PicBtn::OnEnabledChanged() {
  // A disabled button can see no release; it comes back at rest.
  captured_ = false;
  state_ = RestingState();
  Refresh();
}

}  // namespace tsx
