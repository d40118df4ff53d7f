/*
 * Implements the label unit: a property table, a View that hands its painting to PaintLabel, and
 * Look, which gathers the stored properties into a LabelLook for each paint. Writes store the
 * value, keep BorderWidth at least kMinBorderWidth, decode the picture again when it changes, and
 * repaint. Message kSpeechFeedback becomes the first own event with its two parameters, and the
 * handler's result goes back to the sender.
 */
#include "controls/Label.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "commands/ConversionCommands.h"
#include "controls/Colors.h"
#include "platform/qt/FontMapping.h"

namespace tsx {
namespace {

// Indices into kProperties, in the same order; Look relies on the three border colours and the
// three gradient colours each being consecutive.
enum : int {
  kCaption,
  kEffect,
  kBorder,
  kBorderWidth,
  kBorderColor1,
  kBorderColor2,
  kBorderColor3,
  kFont,
  kTextColor,
  kBackColor,
  kPicture,
  kPicDrawMode,
  kGradient,
  kGradientColor1,
  kGradientColor2,
  kGradientColor3,
  kAlignment,
  kWordWrap,
  kVAlignment,
  kDataSource,
  kDataColumn,
};

// "No colour" as a signed property value. It is the default of the optional colours and of
// BackColor.
constexpr std::int32_t kNone = static_cast<std::int32_t>(kSystemOrNoColor);

const PropertyDescriptor kProperties[] = {
    {"caption", PropertyKind::kText, Text("标签")},
    {"Effect", PropertyKind::kChoice, 0, 3},
    {"border", PropertyKind::kChoice, 0, 6},
    {"BorderWidth", PropertyKind::kInteger, kMinBorderWidth},
    {"BorderColor1", PropertyKind::kColorOrNone, kNone},
    {"BorderColor2", PropertyKind::kColorOrNone, kNone},
    {"BorderColor3", PropertyKind::kColorOrNone, kNone},
    {"font", PropertyKind::kFont, Bytes{}},
    {"TextColor", PropertyKind::kColor, 0},
    {"BackColor", PropertyKind::kBackColor, kNone},
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PicDrawMode", PropertyKind::kChoice, 0, 2},
    {"Gradient", PropertyKind::kChoice, 0, 8},
    {"GradientColor1", PropertyKind::kColorOrNone, kNone},
    {"GradientColor2", PropertyKind::kColorOrNone, kNone},
    {"GradientColor3", PropertyKind::kColorOrNone, kNone},
    {"Alignment", PropertyKind::kChoice, 0, 2},
    {"WordWrap", PropertyKind::kBoolean, false},
    {"VAlignment", PropertyKind::kChoice, 0, 2},
    {"DataSource", PropertyKind::kDataBinding, Text()},
    {"DataColumn", PropertyKind::kDataBinding2, Text()},
};

}  // namespace

class Label::View final : public QWidget {
 public:
  View(Label& label, QWidget* parent) : QWidget(parent), label_(label) {
    // Qt does not clear the widget before paintEvent; PaintLabel paints the area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    // Look is gathered again on every paint, so a property change needs only an update to show.
    PaintLabel(painter, rect(), event->rect(), label_.Look());
  }

 private:
  Label& label_;
};

const UnitType& Label::Type() {
  static const UnitType type{
      unit_types::kLabel,
      "标签",
      "Label",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<Label>(c); }};
  return type;
}

Label::Label(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  // The label never takes the focus, in line with the type's kNeverTabStop bit.
  view_->setFocusPolicy(Qt::NoFocus);
  // A loaded width below kMinBorderWidth is raised here, as PropertyChanged does for later writes.
  Store(kBorderWidth, std::max(kMinBorderWidth, IntProperty(kBorderWidth)));
  // Decoded here and again only when `picture` is written, not on each paint.
  picture_.Set(BytesProperty(kPicture));
}

Label::~Label() {
  delete view_;
}

QWidget* Label::widget() const {
  return view_;
}

bool Label::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  // Only a write of BorderWidth is checked; writing 0, for example, stores kMinBorderWidth
  // instead.
  if (own_index == kBorderWidth && IntProperty(kBorderWidth) < kMinBorderWidth) {
    Store(kBorderWidth, kMinBorderWidth);
  }
  if (own_index == kPicture) picture_.Set(BytesProperty(kPicture));
  view_->update();
  // False: every change is shown by repainting, without rebuilding the unit.
  return false;
}

MessageParam Label::HandleMessage(std::uint32_t message, MessageParam wparam, MessageParam lparam) {
  // Every other message gets the base unit's handling.
  if (message != messages::kSpeechFeedback) return Unit::HandleMessage(message, wparam, lparam);
  // wparam and lparam are cut to 32 bits to become the event's two arguments; when the handler
  // gives no value, the sender gets 0.
  const HandlerResult result = Raise(
      events::kOwnFirst, {static_cast<std::int32_t>(wparam), static_cast<std::int32_t>(lparam)});
  return result.value_or(0);
}

Text Label::Caption() const {
  return TextProperty(kCaption);
}

void Label::SetCaption(TextView caption) {
  PropertyChanged(kCaption, Text(caption));
}

LabelLook Label::Look() const {
  LabelLook look;
  look.caption = TextProperty(kCaption);
  look.effect = IntProperty(kEffect);
  look.border = IntProperty(kBorder);
  look.border_width = IntProperty(kBorderWidth);
  for (int i = 0; i < 3; ++i) {
    // Colours are stored as signed integers and read back as COLORREF values.
    look.border_colors[i] = static_cast<std::uint32_t>(IntProperty(kBorderColor1 + i));
    look.gradient_colors[i] = static_cast<std::uint32_t>(IntProperty(kGradientColor1 + i));
  }
  look.font = ToQFont(BytesProperty(kFont));
  look.text_color = QColorOf(static_cast<std::uint32_t>(IntProperty(kTextColor)));
  look.back_color = BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(kBackColor)));
  // A PNG's transparency shows the label's own background colour.
  if (!picture_.empty()) look.picture = &picture_.Image(look.back_color);
  look.pic_draw_mode = IntProperty(kPicDrawMode);
  look.gradient = IntProperty(kGradient);
  look.alignment = IntProperty(kAlignment);
  look.word_wrap = BoolProperty(kWordWrap);
  look.v_alignment = IntProperty(kVAlignment);
  return look;
}

}  // namespace tsx
