/*
 * Implements the push button unit on a QPushButton. Apply copies the caption or picture, the font
 * and the alignment onto the widget. It runs after construction and again after every property
 * write. A click of the widget raises the unit's first own event.
 */
#include "controls/Button.h"

#include <QIcon>
#include <QPixmap>

#include "controls/FramePainter.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

// Own property indices, in the same order as kProperties; the two must change together.
enum : int { kPicture, kButtonType, kCaption, kAlignment, kVAlignment, kFont };

// ButtonType is a choice of 0 or 1, the value IsDefaultButton tests. Alignment defaults to 1, the
// centred entry of kAlign.
const PropertyDescriptor kProperties[] = {
    {"picture", PropertyKind::kPicture, Bytes{}},   {"ButtonType", PropertyKind::kChoice, 0, 1},
    {"caption", PropertyKind::kText, Text("按钮")}, {"Alignment", PropertyKind::kChoice, 1, 2},
    {"VAlignment", PropertyKind::kChoice, 1, 2},    {"font", PropertyKind::kFont, Bytes{}},
};

}  // namespace

const UnitType& Button::Type() {
  static const UnitType type{
      unit_types::kButton,
      "按钮",
      "Button",
      state_bits::kPushButton,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<Button>(c); }};
  return type;
}

Button::Button(UnitCreation& creation)
    : Unit(creation, Type()), button_(new QPushButton(creation.parent)) {
  // Qt's auto-default is off; which button counts as default comes only from ButtonType through
  // IsDefaultButton.
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, [this] { Raise(events::kOwnFirst); });
  // The picture is decoded before Apply, because Apply reads picture_.
  picture_.Set(BytesProperty(kPicture));
  Apply();
}

Button::~Button() {
  delete button_;
}

void Button::Apply() {
  // A picture takes the place of the text; one that could not be decoded
  // leaves the text. Transparency shows the button face.
  if (picture_.empty()) {
    button_->setIcon(QIcon());
    button_->setText(ToQString(TextProperty(kCaption)));
  } else {
    const QImage& image = picture_.Image(ButtonFaceColor());
    button_->setIcon(QIcon(QPixmap::fromImage(image)));
    button_->setIconSize(image.size());
    button_->setText(QString());
  }
  button_->setFont(ToQFont(BytesProperty(kFont)));
  // Centred is the button's own look; other alignments need a style sheet.
  static constexpr const char16_t* kAlign[] = {u"text-align: left", u"", u"text-align: right"};
  // kAlign is indexed by Alignment 0 to 2; the empty middle entry clears any earlier style sheet.
  button_->setStyleSheet(QString::fromUtf16(kAlign[IntProperty(kAlignment)]));
}

bool Button::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  // Only a write of picture decodes again; every other write reuses the decoded image and just
  // reapplies.
  if (own_index == kPicture) picture_.Set(BytesProperty(kPicture));
  Apply();
  return false;
}

bool Button::IsDefaultButton() const {
  return IntProperty(kButtonType) == 1;
}

void Button::Click() {
  // A disabled button ignores Click and raises no event.
  if (button_->isEnabled()) button_->click();
}

Text Button::Caption() const {
  return TextProperty(kCaption);
}

void Button::SetCaption(TextView caption) {
  // Going through PropertyChanged both stores the caption and shows it on the widget.
  PropertyChanged(kCaption, Text(caption));
}

}  // namespace tsx
