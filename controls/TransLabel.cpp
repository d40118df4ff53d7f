/*
 * A label unit whose widget draws only its caption and leaves its own rectangle unfilled. The View
 * paints through PaintLabelCaption with the label's Look(), which is rebuilt from the stored
 * properties on each paint. After a property write or a move, the label asks the widget beneath it
 * to repaint that area, so the background comes back before the text is drawn again. SetCaption
 * goes through PropertyChanged, so a caption set from code also refreshes the background.
 */
#include "controls/TransLabel.h"

#include <QMoveEvent>
#include <QPainter>

#include "controls/Colors.h"
#include "platform/qt/FontMapping.h"

namespace tsx {
namespace {

// The order matches the rows of kProperties, so each name is the index passed to TextProperty,
// IntProperty and the other property readers.
enum : int { kCaption, kEffect, kFont, kTextColor, kAlignment, kWordWrap, kVAlignment };

const PropertyDescriptor kProperties[] = {
    {"caption", PropertyKind::kText, Text("透明标签")},
    {"Effect", PropertyKind::kChoice, 0, 3},
    {"font", PropertyKind::kFont, Bytes{}},
    {"TextColor", PropertyKind::kColor, 0},
    {"Alignment", PropertyKind::kChoice, 0, 2},
    {"WordWrap", PropertyKind::kBoolean, false},
    {"VAlignment", PropertyKind::kChoice, 1, 2},
};

}  // namespace

class TransLabel::View final : public QWidget {
 public:
  View(TransLabel& label, QWidget* parent) : QWidget(parent), label_(label) {
    // Nothing of the label's own rectangle is filled: Qt paints what lies
    // beneath first.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    PaintLabelCaption(painter, rect(), label_.Look());
  }
  // Repaints two areas: the old rectangle, built from the previous position and the current size,
  // wipes the text left behind, and the current geometry draws it again.
  void moveEvent(QMoveEvent* event) override {
    label_.RefreshBackground(QRect(event->oldPos(), size()));
    label_.RefreshBackground(geometry());
  }

 private:
  TransLabel& label_;
};

const UnitType& TransLabel::Type() {
  static const UnitType type{
      unit_types::kTransLabel,
      "透明标签",
      "TransLabel",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<TransLabel>(c); }};
  return type;
}

TransLabel::TransLabel(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {}

// The unit deletes the view it created in its constructor.
TransLabel::~TransLabel() {
  delete view_;
}

QWidget* TransLabel::widget() const {
  return view_;
}

// Every own property is stored here, with no call to the base class, and any write repaints the
// label's whole rectangle in the parent's coordinates.
bool TransLabel::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  RefreshBackground(view_->geometry());
  return false;
}

void TransLabel::RefreshBackground(const QRect& area) {
  // The widget under the label repaints its background and every unit over
  // that area, the label's text last. (Asking the top-level window would
  // repaint nothing: its client area is an opaque child that covers it.)
  if (QWidget* parent = view_->parentWidget()) {
    parent->update(area);
  } else {
    // Without a parent there is nothing beneath to repaint, so only the label's own widget is
    // updated.
    view_->update();
  }
}

Text TransLabel::Caption() const {
  return TextProperty(kCaption);
}

void TransLabel::SetCaption(TextView caption) {
  PropertyChanged(kCaption, Text(caption));
}

LabelLook TransLabel::Look() const {
  LabelLook look;
  look.caption = TextProperty(kCaption);
  look.effect = IntProperty(kEffect);
  look.font = ToQFont(BytesProperty(kFont));
  // The colour is stored as a signed integer; the cast keeps its bits for QColorOf.
  look.text_color = QColorOf(static_cast<std::uint32_t>(IntProperty(kTextColor)));
  look.alignment = IntProperty(kAlignment);
  look.word_wrap = BoolProperty(kWordWrap);
  look.v_alignment = IntProperty(kVAlignment);
  return look;
}

}  // namespace tsx
