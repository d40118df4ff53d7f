/*
 * Holds the properties of a progress bar unit, and its View paints them on each repaint.
 * Construction and every property write clamp Minimum, Maximum and Position into 0 to 32767.
 * FilledFraction orders the two bounds and clamps the position into them. paintEvent turns that
 * fraction into a pixel length and fills it with green blocks. Every property write queues a
 * repaint, and only a change of Vertical or Smooth returns true to the caller.
 */
#include "controls/ProcessBar.h"

#include <QPainter>
#include <algorithm>

#include "controls/Colors.h"

namespace tsx {
namespace {

enum : int { kBorder, kVertical, kSmooth, kMinimum, kMaximum, kPosition };

// No events of its own.
const PropertyDescriptor kProperties[] = {
    {"border", PropertyKind::kChoice, 0, 5},   {"Vertical", PropertyKind::kBoolean, false},
    {"Smooth", PropertyKind::kBoolean, false}, {"Minimum", PropertyKind::kInteger, 0},
    {"Maximum", PropertyKind::kInteger, 100},  {"Position", PropertyKind::kInteger, 0},
};

constexpr int kLargestValue = 32767;
const QColor kBarColor(6, 176, 37);
constexpr int kBlockGap = 2;

bool IsRangeProperty(int own_index) {
  return own_index == kMinimum || own_index == kMaximum || own_index == kPosition;
}

}  // namespace

class ProcessBar::View final : public QWidget {
 public:
  View(ProcessBar& unit, QWidget* parent) : QWidget(parent), unit_(unit) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const ProcessBar& u = unit_;
    painter.fillRect(rect(), ButtonFaceColor());
    const QRect inside = PaintFrame(painter, rect(), u.IntProperty(kBorder));
    const bool vertical = u.BoolProperty(kVertical);
    const int length = vertical ? inside.height() : inside.width();
    // This rounds to the nearest pixel: a 200-pixel bar at 0.333 fills 67 pixels (66.6 + 0.5
    // truncates to 67), and a zero result draws nothing past the frame.
    const int filled = static_cast<int>(length * u.FilledFraction() + 0.5);
    if (filled <= 0) return;
    painter.setClipRect(inside);
    // Smooth bars are one block; others are blocks two thirds as long as the
    // bar is thick, whole blocks up to the filled end.
    const int thickness = vertical ? inside.width() : inside.height();
    // For a bar 15 pixels thick, blocks are 10 long (15 * 2 / 3) with a 2-pixel gap. A 40-pixel
    // fill then draws blocks starting at 0, 12, 24 and 36, and only the clip to the inside bounds
    // the last one.
    const int block = u.BoolProperty(kSmooth) ? filled : std::max(1, thickness * 2 / 3);
    const int step = u.BoolProperty(kSmooth) ? filled : block + kBlockGap;
    for (int start = 0; start < filled; start += step) {
      if (vertical) {
        // Vertical bars grow upward, so start counts from the bottom edge and each block's top is
        // bottom + 1 - start - block.
        painter.fillRect(
            QRect(inside.left(), inside.bottom() + 1 - start - block, thickness, block), kBarColor);
      } else {
        painter.fillRect(QRect(inside.left() + start, inside.top(), block, thickness), kBarColor);
      }
    }
  }

 private:
  ProcessBar& unit_;
};

const UnitType& ProcessBar::Type() {
  static const UnitType type{
      unit_types::kProcessBar,
      "进度条",
      "ProcessBar",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<ProcessBar>(c); }};
  return type;
}

ProcessBar::ProcessBar(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  for (int index : {kMinimum, kMaximum, kPosition}) {
    Store(index, std::clamp(IntProperty(index), 0, kLargestValue));
  }
}

ProcessBar::~ProcessBar() {
  delete view_;
}

QWidget* ProcessBar::widget() const {
  return view_;
}

bool ProcessBar::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  if (IsRangeProperty(own_index)) {
    Store(own_index, std::clamp(IntProperty(own_index), 0, kLargestValue));
  }
  view_->update();
  return own_index == kVertical || own_index == kSmooth;
}

double ProcessBar::FilledFraction() const {
  const int low = std::min(IntProperty(kMinimum), IntProperty(kMaximum));
  const int high = std::max(IntProperty(kMinimum), IntProperty(kMaximum));
  // Equal bounds give an empty bar instead of a division by zero. With Minimum 100, Maximum 0 and
  // Position 25, the bounds become 0 and 100 and the result is 0.25. Position 150 clamps to 100
  // and gives 1.
  if (high == low) return 0.0;
  const int position = std::clamp(IntProperty(kPosition), low, high);
  return static_cast<double>(position - low) / (high - low);
}

}  // namespace tsx
