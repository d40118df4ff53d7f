/*
 * Implements the colour picker unit. A View button paints the face through PaintColorPickerFace
 * using shown_color. A click opens a ColorPopup, whose preview callback repaints the face and
 * whose finished callback stores the pick. Normalise runs after construction, every property write
 * and every pick, so kSystemOrNoColor stays stored only while AllowTransparent is on.
 */
#include "controls/ColorPicker.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/FramePainter.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

enum : int { kSelColor, kAllowTransparent };

const PropertyDescriptor kProperties[] = {
    {"SelColor", PropertyKind::kColor, 0},
    {"AllowTransparent", PropertyKind::kBoolean, false},
};

const QColor kGreyText(160, 160, 160);
const QColor kArrowShadow(160, 160, 160);

// The scroll-bar down arrow: a 7-pixel wide triangle in the button's middle.
void PaintDropArrow(QPainter& painter, const QRect& button, const ColorPickerFace& face) {
  painter.fillRect(button, ButtonFaceColor());
  int offset = 0;
  // A pushed button gets a flat grey outline, and its triangle moves one pixel down and right.
  // Otherwise the button gets a raised frame.
  if (face.pushed) {
    painter.setPen(kArrowShadow);
    painter.drawRect(button.adjusted(0, 0, -1, -1));
    offset = 1;
  } else {
    PaintFrame(painter, button, kBorderRaised);
  }
  const int left = button.left() + (button.width() - 7) / 2 + offset;
  const int top = button.top() + (button.height() - 4) / 2 + offset;
  // Rows are 7, 5, 3 and 1 pixels wide, each starting one pixel further right, which draws a
  // downward triangle. dx shifts the whole triangle diagonally.
  const auto triangle = [&](int dx, const QColor& color) {
    for (int row = 0; row < 4; ++row) {
      painter.fillRect(QRect(left + dx + row, top + dx + row, 7 - 2 * row, 1), color);
    }
  };
  if (face.enabled) {
    triangle(0, Qt::black);
  } else {
    // A disabled arrow is embossed: a white copy one pixel down and right, then a grey one on top.
    triangle(1, Qt::white);
    triangle(0, kGreyText);
  }
}

}  // namespace

QRect PaintColorPickerFace(QPainter& painter, const QRect& rect, const ColorPickerFace& face) {
  painter.fillRect(rect, Qt::white);
  const QRect inner = PaintFrame(painter, rect, kBorderSunken);
  // The arrow never grows wider than the inner area and never becomes negative in width.
  const int arrow_width = std::min(kDropArrowWidth, std::max(0, inner.width()));
  const QRect arrow(inner.right() + 1 - arrow_width, inner.top(), arrow_width, inner.height());
  if (!arrow.isEmpty()) PaintDropArrow(painter, arrow, face);
  const QRect area(inner.left(), inner.top(), inner.width() - arrow_width, inner.height());
  if (face.focused && area.width() > 2 && area.height() > 2) {
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(area.adjusted(1, 1, -2, -2));
  }
  const QRect swatch = area.adjusted(3, 3, -3, -3);
  // When the face is too small for a swatch, the empty rectangle is returned and no colour is
  // painted.
  if (swatch.isEmpty()) return swatch;
  const bool transparent = face.color == kSystemOrNoColor;
  QColor fill = QColorOf(face.color);
  // Transparent shows as white with the transparent text on it. A disabled face always shows the
  // button face colour, whatever the colour is.
  if (transparent) fill = Qt::white;
  if (!face.enabled) fill = ButtonFaceColor();
  painter.fillRect(swatch, fill);
  painter.setPen(Qt::black);
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  if (transparent) {
    const QString text = ToQString(kTransparentText);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (face.enabled) {
      painter.drawText(swatch, flags, text);
    } else {
      painter.setPen(Qt::white);
      painter.drawText(swatch.translated(1, 1), flags, text);
      painter.setPen(kGreyText);
      painter.drawText(swatch, flags, text);
    }
  }
  return swatch;
}

class ColorPicker::View final : public QAbstractButton {
 public:
  View(ColorPicker& owner, QWidget* parent) : QAbstractButton(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    setFont(DefaultGuiFont());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The fields go in order: colour, enabled, pushed, focused.
    PaintColorPickerFace(painter, rect(),
                         {owner_.shown_color(), isEnabled(), isDown(), hasFocus()});
  }

 private:
  ColorPicker& owner_;
};

const UnitType& ColorPicker::Type() {
  static const UnitType type{
      unit_types::kColorPicker,
      "颜色选择器",
      "ColorPicker",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<ColorPicker>(c); }};
  return type;
}

ColorPicker::ColorPicker(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  // A template's transparent colour on a picker without AllowTransparent is stored as black before
  // the first paint.
  Normalise();
  QObject::connect(view_, &QAbstractButton::clicked, [this] { OpenPopup(); });
}

ColorPicker::~ColorPicker() {
  // Dismiss clears the popup's callbacks before it finishes, so it never calls back into this
  // destroyed picker.
  if (popup_) popup_->Dismiss();
  delete view_;
}

QWidget* ColorPicker::widget() const {
  return view_;
}

std::uint32_t ColorPicker::color() const {
  return static_cast<std::uint32_t>(IntProperty(kSelColor));
}

std::uint32_t ColorPicker::shown_color() const {
  // preview_ has a value only while a popup is open and has highlighted an entry.
  return preview_.value_or(color());
}

bool ColorPicker::allow_transparent() const {
  return BoolProperty(kAllowTransparent);
}

// Only a picker that offers transparency keeps it; the others take it as black.
void ColorPicker::Normalise() {
  if (!allow_transparent() && color() == kSystemOrNoColor) Store(kSelColor, 0);
}

bool ColorPicker::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  Normalise();
  view_->update();
  return false;
}

void ColorPicker::OpenPopup() {
  // A click while the popup is open does nothing.
  if (popup_) return;
  preview_.reset();
  popup_ = new ColorPopup(color(), allow_transparent(),
                          {[this](std::uint32_t preview) {
                             preview_ = preview;
                             view_->update();
                           },
                           [this](std::optional<std::uint32_t> picked) { PopupFinished(picked); }});
  // The popup is anchored at the face's bottom-left corner in screen coordinates, and
  // PopupPosition moves it back inside the screen.
  const QPoint anchor = view_->mapToGlobal(QPoint(0, view_->height()));
  const QScreen* screen = view_->screen();
  // Without a screen, the bounds are the popup's own rectangle at the anchor, so it opens right at
  // the anchor.
  const QRect bounds = screen ? screen->geometry() : QRect(anchor, popup_->size());
  popup_->move(PopupPosition(anchor, popup_->size(), bounds));
  popup_->show();
}

void ColorPicker::PopupFinished(std::optional<std::uint32_t> picked) {
  // Only the guarded pointer is cleared here; Finish has already scheduled the deletion.
  popup_.clear();  // it deletes itself later
  preview_.reset();
  view_->update();
  // A cancel stores nothing and raises no event, but the preview is still cleared.
  if (!picked) return;
  // Stored and raised even when the pick equals the current colour.
  Store(kSelColor, static_cast<std::int32_t>(*picked));
  Normalise();
  Raise(events::kOwnFirst);
}

}  // namespace tsx
