/*
 * Wraps a QSlider as a track bar unit. Every property write is clamped, and Apply pushes the
 * range, steps and position into the slider. The slider's valueChanged signal comes back through
 * OnValueChanged, which stores Position and raises event 0 unless Apply caused the change.
 * Orientation and tick marks are read only in the constructor, so PropertyChanged returns true for
 * them instead of applying. The View insets the style's area by the border, then paints the frame
 * and the selection band over the stock slider.
 */
#include "controls/SliderBar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>

#include "controls/Colors.h"

namespace tsx {
namespace {

enum : int {
  kBorder,
  kVertical,
  kTickStyle,
  kTickFrequency,
  kSelectionEnabled,
  kSelectionStart,
  kSelectionLength,
  kPageSize,
  kLineSize,
  kMinimum,
  kMaximum,
  kPosition,
};

// Event 0: position changed (no arguments).
const PropertyDescriptor kProperties[] = {
    {"border", PropertyKind::kChoice, 0, 5},
    {"Vertical", PropertyKind::kBoolean, false},
    {"TickStyle", PropertyKind::kChoice, 2, 3},
    {"TickFrequency", PropertyKind::kInteger, 1},
    {"SelectionEnabled", PropertyKind::kBoolean, false},
    {"SelectionStart", PropertyKind::kInteger, 0},
    {"SelectionLength", PropertyKind::kInteger, 0},
    {"PageSize", PropertyKind::kInteger, 2},
    {"LineSize", PropertyKind::kInteger, 1},
    {"Minimum", PropertyKind::kInteger, 0},
    {"Maximum", PropertyKind::kInteger, 10},
    {"Position", PropertyKind::kInteger, 0},
};

constexpr int kLargestValue = 32767;
const QColor kSelectionColor(0, 120, 215);

// The smallest value each integer property holds (the others are choices
// and booleans).
int SmallestValue(int own_index) {
  return own_index == kPageSize || own_index == kLineSize ? 1 : 0;
}
bool IsIntegerProperty(int own_index) {
  // This is true for every index from TickFrequency on except SelectionEnabled, which depends on
  // the enum's order.
  return own_index >= kTickFrequency && own_index != kSelectionEnabled;
}

bool IsRecreateProperty(int own_index) {
  return own_index == kVertical || own_index == kTickStyle || own_index == kSelectionEnabled;
}

// The classic Windows look: a sunken channel and a thumb that points at the
// ticks. One instance serves every slider.
QStyle* TrackBarStyle() {
  // The QPointer lets a destroyed style be created again on the next call. Parenting it to the
  // application instance ties its life to the application's. If creation fails, the View keeps its
  // default style.
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

class SliderBar::View final : public QSlider {
 public:
  View(SliderBar& unit, QWidget* parent) : QSlider(parent), unit_(unit) {
    if (QStyle* style = TrackBarStyle()) setStyle(style);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // The slider lies inside the border; painting and hit testing both ask here.
  void initStyleOption(QStyleOptionSlider* option) const override {
    QSlider::initStyleOption(option);
    const int frame = FrameWidth(unit_.IntProperty(kBorder));
    // With a frame width of 2, a 100 by 30 widget gives a 96 by 26 slider area starting at (2, 2).
    option->rect = rect().adjusted(frame, frame, -frame, -frame);
  }

  void paintEvent(QPaintEvent* event) override {
    // The frame and the selection band are painted after the stock slider so they lie over it.
    QSlider::paintEvent(event);
    QPainter painter(this);
    PaintFrame(painter, rect(), unit_.IntProperty(kBorder));
    if (const auto selection = unit_.Selection()) PaintSelection(painter, *selection);
  }

  // The keys move as a Windows track bar's do: left and up towards the
  // minimum, right and down towards the maximum.
  void keyPressEvent(QKeyEvent* event) override {
    SliderAction action = SliderNoAction;
    switch (event->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
      case Qt::Key_Right:
      case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
      case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
      case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
      case Qt::Key_Home:
        action = SliderToMinimum;
        break;
      case Qt::Key_End:
        action = SliderToMaximum;
        break;
      default:
        // Ignored keys pass on to the parent widget. The handled keys never reach
        // QAbstractSlider's own key mapping.
        event->ignore();
        return;
    }
    triggerAction(action);
  }

 private:
  // A band in the channel from the selection's start to its end, under the
  // thumb.
  void PaintSelection(QPainter& painter, std::pair<int, int> selection) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int handle_length = horizontal ? handle.width() : handle.height();
    // The thumb's centre travels over the area less one thumb length. With a 200-pixel area, a
    // 10-pixel thumb and range 0 to 10, value 5 maps to the area's left + 5 + 95.
    const int span = (horizontal ? option.rect.width() : option.rect.height()) - handle_length;
    auto pixel = [&](int value) {
      return (horizontal ? option.rect.x() : option.rect.y()) + handle_length / 2 +
             QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    };
    const int a = pixel(selection.first);
    const int b = pixel(selection.second);
    const int from = std::min(a, b);
    const int to = std::max(a, b);
    // The band is 4 pixels across the channel's centre. The +1 lets an empty selection still draw
    // a one-pixel mark.
    QRect band = horizontal ? QRect(from, groove.center().y() - 1, to - from + 1, 4)
                            : QRect(groove.center().x() - 1, from, 4, to - from + 1);
    // Cutting the thumb out of the clip keeps the band from painting over it.
    painter.setClipRegion(QRegion(rect()) - QRegion(handle));
    painter.fillRect(band, kSelectionColor);
  }

  SliderBar& unit_;
};

const UnitType& SliderBar::Type() {
  static const UnitType type{
      unit_types::kSliderBar,
      "滑块条",
      "SliderBar",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<SliderBar>(c); }};
  return type;
}

SliderBar::SliderBar(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  const bool vertical = BoolProperty(kVertical);
  view_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  // A vertical track bar has its minimum at the top.
  view_->setInvertedAppearance(vertical);
  static constexpr QSlider::TickPosition kTicks[] = {QSlider::NoTicks, QSlider::TicksAbove,
                                                     QSlider::TicksBelow, QSlider::TicksBothSides};
  // The TickStyle value indexes this table, from no ticks at 0 to both sides at 3.
  view_->setTickPosition(kTicks[IntProperty(kTickStyle)]);
  // Each integer property is clamped once here, so Apply starts from the same bounds that
  // PropertyChanged keeps.
  for (int index = kTickFrequency; index <= kPosition; ++index) {
    if (IsIntegerProperty(index)) {
      Store(index, std::clamp(IntProperty(index), SmallestValue(index), kLargestValue));
    }
  }
  // Apply runs before valueChanged is connected, so setting the first range and value raises no
  // event.
  Apply();
  QObject::connect(view_, &QSlider::valueChanged, [this](int value) { OnValueChanged(value); });
}

SliderBar::~SliderBar() {
  delete view_;
}

QWidget* SliderBar::widget() const {
  return view_;
}

bool SliderBar::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  if (IsIntegerProperty(own_index)) {
    Store(own_index, std::clamp(IntProperty(own_index), SmallestValue(own_index), kLargestValue));
  }
  // Vertical and TickStyle are read only in the constructor. For them and SelectionEnabled, the
  // call returns true without Apply.
  if (IsRecreateProperty(own_index)) return true;
  Apply();
  return false;
}

std::optional<std::pair<int, int>> SliderBar::Selection() const {
  if (!BoolProperty(kSelectionEnabled)) return std::nullopt;
  const int low = view_->minimum();
  const int high = view_->maximum();
  const int start = IntProperty(kSelectionStart);
  // Both ends are clamped to the slider's current range: with range 0 to 10, start 8 and length 5
  // give (8, 10).
  return std::make_pair(std::clamp(start, low, high),
                        std::clamp(start + IntProperty(kSelectionLength), low, high));
}

void SliderBar::Apply() {
  // This flag marks the slider writes below as the program's own, so OnValueChanged drops the
  // value changes they cause.
  applying_ = true;
  const int low = std::min(IntProperty(kMinimum), IntProperty(kMaximum));
  const int high = std::max(IntProperty(kMinimum), IntProperty(kMaximum));
  const int width = high - low;
  // Steps and tick interval stay within 1 and the range width. With range 0 to 10, a PageSize of
  // 50 becomes 10. With equal bounds the width is 0, so every step becomes 1.
  auto limited = [width](int value) { return std::max(1, std::min(value, width)); };
  view_->setRange(low, high);
  view_->setTickInterval(limited(IntProperty(kTickFrequency)));
  view_->setPageStep(limited(IntProperty(kPageSize)));
  view_->setSingleStep(limited(IntProperty(kLineSize)));
  view_->setValue(std::clamp(IntProperty(kPosition), low, high));
  // Position is written back from the slider so the stored value matches what shows: Position 15
  // in range 0 to 10 stores 10.
  Store(kPosition, view_->value());
  applying_ = false;
  view_->update();
}

void SliderBar::OnValueChanged(int value) {
  // Changes caused by Apply arrive here synchronously while applying_ is set.
  if (applying_) return;
  Store(kPosition, value);
  Raise(events::kOwnFirst);
}

}  // namespace tsx
