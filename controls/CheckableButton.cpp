/*
 * Shared implementation of the check box and the radio button. A self-painted View draws the box
 * or ring, the caption and the focus mark from the unit's properties on each paint. When Qt
 * toggles the view, OnToggled stores Checked. A write of Checked goes back through SetChecked to
 * the view, whose toggled signal reaches OnToggled only when the state actually changes. Radio
 * exclusion happens in OnToggled, which unchecks the other checked radio Views among the same
 * parent widget's children.
 */
#include "controls/CheckableButton.h"

#include <QPaintEvent>
#include <QPainter>

#include "controls/Colors.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {

std::vector<PropertyDescriptor> checkable::PropertyTable(TextView default_caption,
                                                         bool with_data_binding) {
  // The back colour defaults to kSystemOrNoColor, held as a signed 32-bit property value.
  constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);
  // The order must match the checkable index enum. The two data-binding entries are appended last,
  // so kDataSource and kDataColumn exist only in tables built with with_data_binding.
  std::vector<PropertyDescriptor> table = {
      {"picture", PropertyKind::kPicture, Bytes{}},
      {"PushLike", PropertyKind::kBoolean, false},
      {"Flat", PropertyKind::kBoolean, false},
      {"caption", PropertyKind::kText, Text(default_caption)},
      {"BoxOnRight", PropertyKind::kBoolean, false},
      {"Alignment", PropertyKind::kChoice, 0, 2},
      {"VAlignment", PropertyKind::kChoice, 1, 2},
      {"TextColor", PropertyKind::kColor, 0},
      {"BackColor", PropertyKind::kBackColor, kButtonFace},
      {"font", PropertyKind::kFont, Bytes{}},
      {"Checked", PropertyKind::kBoolean, false},
  };
  if (with_data_binding) {
    table.push_back({"DataSource", PropertyKind::kDataBinding, Text()});
    table.push_back({"DataColumn", PropertyKind::kDataBinding2, Text()});
  }
  return table;
}

namespace {

using namespace checkable;

// The 3D greys of the default Windows desktop, as the frames use them.
const QColor kHighlight(255, 255, 255);
const QColor kLight(227, 227, 227);
const QColor kShadow(160, 160, 160);
const QColor kDarkShadow(105, 105, 105);
const QColor kGrayText(109, 109, 109);

constexpr int kCheckBoxSize = 13;
constexpr int kRadioSize = 12;
constexpr int kTextGap = 3;  // between the box and the text

// The classic check mark: seven columns of three pixels, down then up.
void PaintCheckMark(QPainter& painter, QPoint origin, const QColor& color) {
  // Each column is three pixels tall from its top, so the mark fills a 7 by 7 square: column 2
  // runs from 4 down to 6.
  static constexpr int kColumnTop[] = {2, 3, 4, 3, 2, 1, 0};
  for (int column = 0; column < 7; ++column) {
    painter.fillRect(origin.x() + column, origin.y() + kColumnTop[column], 1, 3, color);
  }
}

void PaintCheckBoxGlyph(QPainter& painter, QRect box, bool flat, bool checked, bool pressed,
                        bool enabled) {
  // PaintFrame returns the rectangle inside the frame, which gets the fill and the mark.
  box =
      flat ? PaintFrame(painter, box, kBorderSingleLine) : PaintFrame(painter, box, kBorderSunken);
  // Pressed or disabled, the box shows the button face instead of white.
  painter.fillRect(box, pressed || !enabled ? ButtonFaceColor() : kHighlight);
  if (checked) {
    // Centres the 7 by 7 mark in the inner box; with an inner width of 9, the mark starts one
    // pixel in.
    const QPoint origin(box.left() + (box.width() - 7) / 2, box.top() + (box.height() - 7) / 2);
    PaintCheckMark(painter, origin, enabled ? Qt::black : kGrayText);
  }
}

// Two half circles per ring, lit from the top left as Windows draws them.
void PaintRadioGlyph(QPainter& painter, QRectF box, bool flat, bool checked, bool pressed,
                     bool enabled) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor fill = pressed || !enabled ? ButtonFaceColor() : kHighlight;
  auto ring = [&](QRectF r, const QColor& top_left, const QColor& bottom_right) {
    // The half-pixel inset puts the 1-pixel pen on pixel centres under antialiasing.
    r.adjust(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(top_left, 1.0));
    // Qt angles are in sixteenths of a degree. The arc from 45° through 180° covers the top-left
    // half, and the one from 225° covers the bottom-right half.
    painter.drawArc(r, 45 * 16, 180 * 16);
    painter.setPen(QPen(bottom_right, 1.0));
    painter.drawArc(r, 225 * 16, 180 * 16);
  };
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  // The fill is drawn one pixel inside first, so the rings painted next cover its edge.
  painter.drawEllipse(box.adjusted(1, 1, -1, -1));
  if (flat) {
    ring(box, Qt::black, Qt::black);
  } else {
    ring(box, kShadow, kHighlight);
    ring(box.adjusted(1, 1, -1, -1), kDarkShadow, kLight);
  }
  if (checked) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? Qt::black : kGrayText);
    const QPointF centre = box.center();
    painter.drawEllipse(centre, 2.0, 2.0);
  }
  painter.restore();
}

}  // namespace

class CheckableButton::View final : public QAbstractButton {
 public:
  View(CheckableButton& unit, QWidget* parent) : QAbstractButton(parent), unit_(unit) {
    // Qt flips the state on a click through nextCheckState, which is overridden below for radio
    // buttons.
    setCheckable(true);
    // Grouping follows our own container rule, not Qt's.
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    // The opaque-paint attribute holds because paintEvent fills the whole rectangle before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  bool is_radio() const { return unit_.kind_ == Kind::kRadioButton; }

 protected:
  // A click on a checked radio button leaves it checked (and still counts
  // as a click).
  void nextCheckState() override {
    if (is_radio()) {
      setChecked(true);
    } else {
      QAbstractButton::nextCheckState();
    }
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const CheckableButton& u = unit_;
    const bool push_like = u.BoolProperty(kPushLike);
    const bool flat = u.BoolProperty(kFlat);
    const bool pressed = isDown();
    painter.fillRect(rect(),
                     BackgroundColorOf(static_cast<std::uint32_t>(u.IntProperty(kBackColor))));

    const QFontMetrics metrics(font());
    QRect text_rect = rect();
    if (push_like) {
      // A push-like button looks sunken while pressed or checked, and its text then moves one
      // pixel down and right.
      const bool sunken = pressed || isChecked();
      text_rect = PaintFrame(painter, rect(),
                             flat     ? kBorderSingleLine
                             : sunken ? kBorderSunken
                                      : kBorderRaised)
                      .adjusted(2, 2, -2, -2);
      if (sunken) text_rect.translate(1, 1);
    } else {
      const int size = is_radio() ? kRadioSize : kCheckBoxSize;
      const int line = metrics.height();
      int top = (height() - size) / 2;
      if (u.IntProperty(kVAlignment) == 0) top = (line - size) / 2;
      if (u.IntProperty(kVAlignment) == 2) top = height() - line + (line - size) / 2;
      const bool box_on_right = u.BoolProperty(kBoxOnRight);
      // The max with 0 keeps the box from starting above the widget when the widget is shorter
      // than the box.
      const QRect box(box_on_right ? width() - size : 0, std::max(0, top), size, size);
      if (is_radio()) {
        PaintRadioGlyph(painter, box, flat, isChecked(), pressed, isEnabled());
      } else {
        PaintCheckBoxGlyph(painter, box, flat, isChecked(), pressed, isEnabled());
      }
      // The text takes the rest of the width, minus the box and the 3-pixel gap on the box's side.
      text_rect = box_on_right ? rect().adjusted(0, 0, -(size + kTextGap), 0)
                               : rect().adjusted(size + kTextGap, 0, 0, 0);
    }

    static constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                    Qt::AlignRight};
    static constexpr Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Alignment and VAlignment index three-entry tables, so both must stay within 0 to 2, as their
    // property table limits them.
    const int flags = static_cast<int>(kHorizontal[u.IntProperty(kAlignment)] |
                                       kVertical[u.IntProperty(kVAlignment)]) |
                      Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QString caption = ToQString(u.TextProperty(kCaption));
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColorOf(static_cast<std::uint32_t>(u.IntProperty(kTextColor)))
                               : kGrayText);
    painter.drawText(text_rect, flags, caption);
    // The focus mark is the text's bounding box, widened by one pixel on each side and clipped to
    // the widget; an empty caption shows none.
    if (hasFocus() && !caption.isEmpty()) {
      const QRect bounds =
          painter.boundingRect(text_rect, flags, caption).adjusted(-1, 0, 1, 0) & rect();
      QPen dotted(Qt::black);
      dotted.setStyle(Qt::DotLine);
      painter.setPen(dotted);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    }
  }

 private:
  CheckableButton& unit_;
};

CheckableButton::CheckableButton(UnitCreation& creation, const UnitType& type, Kind kind)
    : Unit(creation, type), kind_(kind), view_(new View(*this, creation.parent)) {
  // The font is set before the first paint, since paintEvent measures with font().
  view_->setFont(ToQFont(BytesProperty(kFont)));
  // The template's state is taken as it is: two radio buttons checked in
  // one container stay so until the user or the program picks one.
  view_->setChecked(BoolProperty(kChecked));
  // Connected after the initial setChecked, so a template state never reaches OnToggled and
  // unchecks no siblings.
  QObject::connect(view_, &QAbstractButton::toggled, [this](bool on) { OnToggled(on); });
  // QAbstractButton emits toggled before clicked, so a handler of event 0 already reads the new
  // Checked.
  QObject::connect(view_, &QAbstractButton::clicked, [this] { Raise(events::kOwnFirst); });
}

CheckableButton::~CheckableButton() {
  delete view_;
}

QWidget* CheckableButton::widget() const {
  return view_;
}

bool CheckableButton::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  if (own_index == kFont) view_->setFont(ToQFont(BytesProperty(kFont)));
  // Checked is already stored here; setChecked emits toggled only on a real change, which then
  // runs the radio exclusion.
  if (own_index == kChecked) SetChecked(BoolProperty(kChecked));
  view_->update();
  return false;
}

void CheckableButton::Click() {
  // A disabled view ignores Click: no toggle and no event.
  if (view_->isEnabled()) view_->click();
}

Text CheckableButton::Caption() const {
  return TextProperty(kCaption);
}

void CheckableButton::SetCaption(TextView caption) {
  PropertyChanged(kCaption, Text(caption));
}

void CheckableButton::SetChecked(bool checked) {
  view_->setChecked(checked);
}

void CheckableButton::OnToggled(bool checked) {
  // Stored before the siblings are touched, so Checked is current while they change.
  Store(kChecked, checked);
  // Only checking a radio button affects other buttons; unchecking, or any change to a check box,
  // stops here.
  if (kind_ != Kind::kRadioButton || !checked) return;
  QWidget* container = view_->parentWidget();
  if (container == nullptr) return;
  // Only direct children of the same parent widget count. Unchecking a sibling emits its own
  // toggled with false, which stores false in that unit and returns early, so this never recurses
  // further.
  for (QObject* child : container->children()) {
    // dynamic_cast keeps only checkable Views; is_radio then leaves check boxes untouched.
    auto* sibling = dynamic_cast<View*>(child);
    if (sibling && sibling != view_ && sibling->is_radio() && sibling->isChecked()) {
      sibling->setChecked(false);
    }
  }
}

}  // namespace tsx
