#include "controls/WindowUnit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "commands/ConversionCommands.h"
#include "controls/Colors.h"
#include "platform/CodePage.h"
#include "runtime/WindowObject.h"
#include "runtime/core/WindowProperties.h"

namespace tsx {
namespace {

namespace wp = window_properties;
constexpr int Own(int index) {
  return index - common_properties::kFirstOwn;
}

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

QString ToQString(TextView text) {
  const std::u16string utf16 = GbkToUtf16(text);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

// Frame thickness and caption height of the Windows border styles the
// templates were laid out for.
constexpr int kCaptionHeight = 23, kToolCaptionHeight = 17, kFixedFrame = 3, kSizableFrame = 4,
              kClientEdge = 2;

}  // namespace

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
  widget_->paint_background = [this](QPainter& painter, const QRect& update) {
    painter.fillRect(
        update, BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(Own(wp::kBackColor)))));
  };
  widget_->setWindowTitle(ToQString(TextProperty(Own(wp::kCaption))));
  widget_->setObjectName(
      QString::fromUtf8(GbkToUtf8(WindowClassName(TextProperty(Own(wp::kClassName)))).c_str()));
  const QMargins frame = FrameMargins();
  const UnitTemplate& r = record();
  widget_->resize(std::max(0, r.width - frame.left() - frame.right()),
                  std::max(0, r.height - frame.top() - frame.bottom()));
  widget_->move(r.left + frame.left(), r.top + frame.top());
  ApplyFlags();
  ApplyPosition();
}

WindowUnit::~WindowUnit() = default;  // the window object deletes the widget

QMargins WindowUnit::FrameMargins() const {
  const int border = IntProperty(Own(wp::kBorder));
  if (border == 0) return {};
  const bool sizable = border == 1 || border == 3 || border == 5;
  const bool tool = border == 3 || border == 4;
  const bool client_edge = border == 5 || border == 6;
  const int side = (sizable ? kSizableFrame : kFixedFrame) + (client_edge ? kClientEdge : 0);
  const bool caption =
      !TextProperty(Own(wp::kCaption)).empty() || BoolProperty(Own(wp::kControlBox));
  const int top = side + (caption ? (tool ? kToolCaptionHeight : kCaptionHeight) : 0);
  return {side, top, side, side};
}

void WindowUnit::ApplyFlags() {
  const int border = IntProperty(Own(wp::kBorder));
  Qt::WindowFlags flags = Qt::Window;
  if (border == 0) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (border == 3 || border == 4) flags |= Qt::Tool;
    if (BoolProperty(Own(wp::kControlBox))) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (BoolProperty(Own(wp::kMaxButton))) flags |= Qt::WindowMaximizeButtonHint;
      if (BoolProperty(Own(wp::kMinButton))) flags |= Qt::WindowMinimizeButtonHint;
    }
  }
  // Without a taskbar button the window is owned like a tool window.
  if (!BoolProperty(Own(wp::kShowInTaskbar))) flags |= Qt::Tool;
  if (BoolProperty(Own(wp::kAlwaysOnTop))) flags |= Qt::WindowStaysOnTopHint;
  const bool visible = widget_->isVisible();
  widget_->setWindowFlags(flags);
  const bool fixed = border == 2 || border == 4 || border == 6;
  if (fixed) {
    widget_->setFixedSize(widget_->size());
  } else {
    widget_->setMinimumSize(0, 0);
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  if (visible) widget_->show();
}

void WindowUnit::ApplyPosition() {
  switch (IntProperty(Own(wp::kPosition))) {
    case 1:
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QMargins frame = FrameMargins();
        const QSize outer = widget_->size().grownBy(frame);
        widget_->move(area.center().x() - outer.width() / 2 + frame.left(),
                      area.center().y() - outer.height() / 2 + frame.top());
      }
      break;
    case 2:
      widget_->setWindowState(Qt::WindowMinimized);
      break;
    case 3:
      widget_->setWindowState(Qt::WindowMaximized);
      break;
    default:
      widget_->setWindowState(Qt::WindowNoState);
      break;
  }
}

bool WindowUnit::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  switch (own_index + common_properties::kFirstOwn) {
    case wp::kCaption:
      widget_->setWindowTitle(ToQString(TextProperty(own_index)));
      break;
    case wp::kBorder:
    case wp::kControlBox:
    case wp::kMaxButton:
    case wp::kMinButton:
    case wp::kShowInTaskbar:
    case wp::kAlwaysOnTop:
      ApplyFlags();
      break;
    case wp::kBackColor:
      widget_->client()->update();
      break;
    case wp::kPosition:
      if (widget_->isVisible()) ApplyPosition();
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

QRect WindowUnit::Geometry() const {
  return widget_->geometry().marginsAdded(FrameMargins());
}

void WindowUnit::SetGeometry(const QRect& rect) {
  const QRect client = rect.marginsRemoved(FrameMargins());
  if (widget_->minimumSize() == widget_->maximumSize()) widget_->setFixedSize(client.size());
  widget_->setGeometry(client);
}

Text WindowUnit::Caption() const {
  return TextProperty(Own(wp::kCaption));
}

}  // namespace tsx
