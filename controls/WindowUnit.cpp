#include "controls/WindowUnit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "commands/ConversionCommands.h"
#include "controls/BackgroundMusic.h"
#include "controls/Colors.h"
#include "controls/PictureDrawing.h"
#include "controls/WindowShape.h"
#include "controls/X11Window.h"
#include "platform/CodePage.h"
#include "platform/qt/QtText.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

namespace wp = window_properties;
using common_properties::OwnIndex;

constexpr std::int32_t kSystemColor = static_cast<std::int32_t>(kSystemOrNoColor);

const PropertyDescriptor kProperties[] = {
    {"caption", PropertyKind::kText, Text()},
    {"border", PropertyKind::kChoice, 2, 6},
    {"BackColor", PropertyKind::kBackColor, kSystemColor},
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PicDrawMode", PropertyKind::kChoice, 1, 3},
    {"BackMusic", PropertyKind::kSound, Bytes{}},
    {"MusicPlayMode", PropertyKind::kChoice, 0, 2},
    {"ControlBox", PropertyKind::kBoolean, true},
    {"MaxButton", PropertyKind::kBoolean, false},
    {"MinButton", PropertyKind::kBoolean, false},
    {"Position", PropertyKind::kChoice, 1, 3},
    {"Movable", PropertyKind::kBoolean, true},
    {"icon", PropertyKind::kIcon, Bytes{}},
    {"EnterMovesFocus", PropertyKind::kBoolean, false},
    {"EscCloses", PropertyKind::kBoolean, true},
    {"F1OpensHelp", PropertyKind::kBoolean, false},
    {"HelpFile", PropertyKind::kFileName, Text()},
    {"HelpContext", PropertyKind::kInteger, 0},
    {"ShowInTaskbar", PropertyKind::kBoolean, true},
    {"DragAnywhere", PropertyKind::kBoolean, false},
    {"Shape", PropertyKind::kChoice, 0, 29},
    {"AlwaysOnTop", PropertyKind::kBoolean, false},
    {"KeepTitleActive", PropertyKind::kBoolean, false},
    {"ClassName", PropertyKind::kText, Text()},
};

// Frame thickness and caption height of the Windows border styles the
// templates were laid out for.
constexpr int kCaptionHeight = 23, kToolCaptionHeight = 17, kFixedFrame = 3, kSizableFrame = 4,
              kClientEdge = 2;

bool IsSizable(int border) {
  return border == 1 || border == 3 || border == 5;
}
bool IsToolWindow(int border) {
  return border == 3 || border == 4;
}

// A rectangle with its size kept from going negative.
QRect Sane(const QRect& rect) {
  return {rect.topLeft(), QSize(std::max(0, rect.width()), std::max(0, rect.height()))};
}

}  // namespace

// Sees the window's own geometry and show events after the runtime has
// translated them.
class WindowUnit::Watcher final : public QObject {
 public:
  Watcher(WindowUnit& unit, QObject* parent) : QObject(parent), unit_(unit) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
        unit_.OnMoved();
        break;
      case QEvent::Resize:
        unit_.OnResized();
        break;
      case QEvent::Show:
        unit_.OnShowing();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  WindowUnit& unit_;
};

const UnitType& WindowUnit::Type() {
  static const UnitType type{
      unit_types::kWindow,
      "窗口",
      "Window",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<WindowUnit>(c); }};
  return type;
}

Text WindowClassName(TextView class_property) {
  return class_property.empty() ? Text("WTWindow") : Text(class_property);
}

WindowUnit::WindowUnit(UnitCreation& creation)
    : Unit(creation, Type()), widget_(new WindowWidget(creation.window)) {
  if (creation.parent) widget_->setParent(creation.parent, Qt::Window);
  background_picture_.Set(BytesProperty(OwnIndex(wp::kPicture)));
  widget_->paint_background = [this](QPainter& painter, const QRect& update) {
    PaintBackground(painter, update);
  };
  widget_->setWindowTitle(ToQString(TextProperty(OwnIndex(wp::kCaption))));
  widget_->setObjectName(QString::fromUtf8(
      GbkToUtf8(WindowClassName(TextProperty(OwnIndex(wp::kClassName)))).c_str()));
  const UnitTemplate& r = record();
  program_geometry_ = Sane(QRect(r.left, r.top, r.width, r.height).marginsRemoved(FrameMargins()));
  ApplyFlags();
  ApplyPosition(/*at_creation=*/true);
  start_state_ = widget_->windowState();
  ApplyIcon();
  ApplyShape();
  watcher_ = new Watcher(*this, widget_);
  widget_->installEventFilter(watcher_);
  StartBackgroundMusic(BytesProperty(OwnIndex(wp::kBackMusic)),
                       IntProperty(OwnIndex(wp::kMusicPlayMode)));
}

WindowUnit::~WindowUnit() {
  // The window object deletes the widget, and the watcher with it; one that
  // outlives this unit must not call it.
  if (watcher_) {
    widget_->removeEventFilter(watcher_);
    delete watcher_;
  }
}

QMargins WindowUnit::FrameMargins() const {
  const int border = IntProperty(OwnIndex(wp::kBorder));
  if (border == 0) return {};
  const bool client_edge = border == 5 || border == 6;
  const int side =
      (IsSizable(border) ? kSizableFrame : kFixedFrame) + (client_edge ? kClientEdge : 0);
  const bool caption =
      !TextProperty(OwnIndex(wp::kCaption)).empty() || BoolProperty(OwnIndex(wp::kControlBox));
  const int top =
      side + (caption ? (IsToolWindow(border) ? kToolCaptionHeight : kCaptionHeight) : 0);
  return {side, top, side, side};
}

void WindowUnit::ApplyFlags(bool keep_stacking) {
  const int border = IntProperty(OwnIndex(wp::kBorder));
  Qt::WindowFlags flags = IsToolWindow(border) ? Qt::Tool : Qt::Window;
  if (border == 0) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint;
    const bool control_box = BoolProperty(OwnIndex(wp::kControlBox));
    if (control_box || !TextProperty(OwnIndex(wp::kCaption)).empty()) flags |= Qt::WindowTitleHint;
    if (control_box) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (BoolProperty(OwnIndex(wp::kMaxButton))) flags |= Qt::WindowMaximizeButtonHint;
      if (BoolProperty(OwnIndex(wp::kMinButton))) flags |= Qt::WindowMinimizeButtonHint;
    }
  }
  // Stacking set by a window operation stays until the property is written.
  if (BoolProperty(OwnIndex(wp::kAlwaysOnTop)) ||
      (keep_stacking && widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint))) {
    flags |= Qt::WindowStaysOnTopHint;
  }

  const Qt::WindowStates states = widget_->windowState();
  const QRect client = program_geometry_;
  const bool visible = widget_->isVisible();
  const bool changed = flags != applied_flags_;
  if (changed) {
    // New flags hide the window and may recreate its native window.
    applied_flags_ = flags;
    widget_->setWindowFlags(flags);
    widget_->setWindowState(states);
  }
  if (IsSizable(border)) {
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // Showing again may bring back the old position; the place comes after.
  if (changed && visible) widget_->show();
  if (states == Qt::WindowNoState) PlaceClient(client);
}

void WindowUnit::PlaceClient(const QRect& client) {
  const QRect target = Sane(client);
  program_geometry_ = target;
  refusals_ = 0;
  placing_ = true;  // the geometry events on the way are the program's
  if (!IsSizable(IntProperty(OwnIndex(wp::kBorder)))) widget_->setFixedSize(target.size());
  widget_->setGeometry(target);
  placing_ = false;
}

void WindowUnit::ApplyPosition(bool at_creation) {
  // The stored value: reading the property gives the window's state.
  switch (ToInteger(properties_[OwnIndex(wp::kPosition)])) {
    case 1:
      if (!at_creation) widget_->setWindowState(Qt::WindowNoState);
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameMargins();
        QRect outer = program_geometry_.marginsAdded(frame);
        outer.moveCenter(area.center());
        PlaceClient(outer.marginsRemoved(frame));
      }
      break;
    case 2:
      widget_->setWindowState(Qt::WindowMinimized);
      break;
    case 3:
      // A window starts maximised only when it has a sizing border.
      if (!at_creation || IsSizable(IntProperty(OwnIndex(wp::kBorder)))) {
        widget_->setWindowState(Qt::WindowMaximized);
      }
      break;
    default:
      if (!at_creation) widget_->setWindowState(Qt::WindowNoState);
      break;
  }
}

void WindowUnit::ApplyIcon() {
  // Only PNG images are decoded here; other icon images stay stored, and the
  // window shows the program's icon.
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  const Bytes icon = BytesProperty(OwnIndex(wp::kIcon));
  QIcon shown;
  if (icon.size() > 8 && std::equal(icon.begin(), icon.begin() + 8, kPngSignature,
                                    [](std::uint8_t a, char b) { return a == std::uint8_t(b); })) {
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(icon.data()),
                                          static_cast<int>(icon.size()));
    if (!image.isNull()) shown = QIcon(QPixmap::fromImage(image));
  }
  widget_->setWindowIcon(shown);
}

void WindowUnit::ApplyShape() {
  const QMargins frame = FrameMargins();
  const QRegion region =
      WindowShapeRegion(IntProperty(OwnIndex(wp::kShape)), widget_->size().grownBy(frame));
  // The region is laid over the outer rectangle; the widget is the client.
  if (region.isEmpty()) {
    widget_->clearMask();
  } else {
    widget_->setMask(region.translated(-frame.left(), -frame.top()));
  }
}

void WindowUnit::ReassertTopmost() {
  if (!BoolProperty(OwnIndex(wp::kAlwaysOnTop))) return;
  ApplyFlags();
  widget_->raise();
}

bool WindowUnit::OnMoved() {
  if (!TracksGeometry()) return false;
  const QRect now = widget_->geometry();
  if (now == program_geometry_) {
    refusals_ = 0;
    return false;
  }
  // A pure move the program did not make is refused when the window cannot
  // be moved. Late notices of a refused move are refused again; a window
  // manager that keeps the window elsewhere wins after a few rounds.
  constexpr int kMaxRefusals = 4;
  if (!BoolProperty(OwnIndex(wp::kMovable)) && now.size() == program_geometry_.size() &&
      refusals_ < kMaxRefusals) {
    ++refusals_;
    const QRect back = program_geometry_;
    widget_->setGeometry(back);
    return true;
  }
  program_geometry_ = now;  // the user moved or sized the window
  refusals_ = 0;
  return false;
}

bool WindowUnit::TracksGeometry() const {
  return shown_once_ && !placing_ && widget_->isVisible() &&
         widget_->windowState() == Qt::WindowNoState;
}

void WindowUnit::OnResized() {
  if (TracksGeometry()) program_geometry_ = widget_->geometry();
  ApplyShape();
}

void WindowUnit::OnShowing() {
  if (!shown_once_) {
    // Whatever placed the hidden widget, the window first shows where and
    // as the program put it.
    shown_once_ = true;
    if (widget_->windowState() != start_state_) widget_->setWindowState(start_state_);
    if (start_state_ == Qt::WindowNoState && widget_->geometry() != program_geometry_) {
      PlaceClient(program_geometry_);
    }
  }
  if (x11::Available()) {
    const Text class_name = WindowClassName(TextProperty(OwnIndex(wp::kClassName)));
    x11::SetWindowClass(widget_, QCoreApplication::applicationName().toLocal8Bit(),
                        QByteArray::fromStdString(GbkToUtf8(class_name)));
    x11::SetSkipTaskbar(widget_, !BoolProperty(OwnIndex(wp::kShowInTaskbar)), /*mapped=*/false);
  }
}

bool WindowUnit::PropertyChanged(int own_index, const Value& value) {
  const QMargins old_frame = FrameMargins();
  const bool was_on_top = BoolProperty(OwnIndex(wp::kAlwaysOnTop));
  if (own_index == OwnIndex(wp::kBackMusic) || own_index == OwnIndex(wp::kMusicPlayMode)) {
    StopBackgroundMusic(BytesProperty(OwnIndex(wp::kBackMusic)));  // the music playing now
  }
  Store(own_index, value);
  switch (own_index + common_properties::kFirstOwn) {
    case wp::kCaption:
      widget_->setWindowTitle(ToQString(TextProperty(own_index)));
      [[fallthrough]];
    case wp::kBorder:
    case wp::kControlBox:
      // The outer rectangle stays; the client area gives or takes what the
      // new frame needs.
      program_geometry_ =
          Sane(program_geometry_.marginsAdded(old_frame).marginsRemoved(FrameMargins()));
      ApplyFlags();
      ApplyShape();
      break;
    case wp::kMaxButton:
    case wp::kMinButton:
      ApplyFlags();
      break;
    case wp::kAlwaysOnTop:
      ApplyFlags(/*keep_stacking=*/false);
      if (BoolProperty(own_index)) {
        if (widget_->isVisible()) widget_->raise();
      } else if (was_on_top) {
        // Others that asked to stay on top come back above this one.
        for (WindowObject* other : Application::Instance().LoadedWindows()) {
          auto* unit = dynamic_cast<WindowUnit*>(other->window_unit());
          if (unit != nullptr && unit != this) unit->ReassertTopmost();
        }
      }
      break;
    case wp::kPicture:
      background_picture_.Set(BytesProperty(own_index));
      widget_->client()->update();
      break;
    case wp::kBackColor:
    case wp::kPicDrawMode:
      // Children without a background of their own show the new background.
      widget_->client()->update();
      break;
    case wp::kBackMusic:
    case wp::kMusicPlayMode:
      StartBackgroundMusic(BytesProperty(OwnIndex(wp::kBackMusic)),
                           IntProperty(OwnIndex(wp::kMusicPlayMode)));
      break;
    case wp::kPosition:
      if (widget_->isVisible()) ApplyPosition(/*at_creation=*/false);
      break;
    case wp::kIcon:
      ApplyIcon();
      break;
    case wp::kShape:
      ApplyShape();
      break;
    case wp::kShowInTaskbar:
      // A hidden window gets the state when it is next shown.
      if (widget_->isVisible()) {
        x11::SetSkipTaskbar(widget_, !BoolProperty(own_index), /*mapped=*/true);
      }
      break;
    default:
      break;
  }
  return false;
}

Value WindowUnit::GetProperty(int own_index) const {
  if (own_index + common_properties::kFirstOwn == wp::kPosition) {
    if (widget_->isMinimized()) return 2;
    if (widget_->isMaximized()) return 3;
    return 0;
  }
  return Unit::GetProperty(own_index);
}

void WindowUnit::PaintBackground(QPainter& painter, const QRect& area) const {
  const QColor color =
      BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(OwnIndex(wp::kBackColor))));
  PaintColorAndPicture(painter, widget_->client()->rect(), area, color,
                       &background_picture_.Image(color), IntProperty(OwnIndex(wp::kPicDrawMode)));
}

MessageParam WindowUnit::HandleMessage(std::uint32_t message, MessageParam wparam,
                                       MessageParam lparam) {
  if (message != messages::kPaintBackground || wparam == 0 || lparam == 0) {
    return Unit::HandleMessage(message, wparam, lparam);
  }
  // wParam: the painter to paint with; lParam: the rectangle, in client
  // coordinates.
  PaintBackground(*reinterpret_cast<QPainter*>(wparam), *reinterpret_cast<const QRect*>(lparam));
  return messages::kPaintBackgroundAnswer;
}

Bytes WindowUnit::IconData() const {
  return BytesProperty(OwnIndex(wp::kIcon));
}

QRect WindowUnit::Geometry() const {
  // Until it is first shown the window is where the program put it.
  const QRect client = shown_once_ ? widget_->geometry() : program_geometry_;
  return client.marginsAdded(FrameMargins());
}

void WindowUnit::SetGeometry(const QRect& rect) {
  PlaceClient(rect.marginsRemoved(FrameMargins()));
}

Text WindowUnit::Caption() const {
  return TextProperty(OwnIndex(wp::kCaption));
}

void WindowUnit::SetCaption(TextView caption) {
  PropertyChanged(OwnIndex(wp::kCaption), Text(caption));
}

}  // namespace tsx
