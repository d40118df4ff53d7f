/*
 * Implements the group box unit: a property table, a View widget that paints an etched frame with
 * the title cut into its top edge, and the unit that owns the View. Property writes store the
 * value, refresh the widget's font when the font changes, and repaint. Caption reads and writes go
 * through the caption property, so they behave like any other write.
 */
#include "controls/GroupBox.h"

#include <QPainter>

#include "controls/Colors.h"
#include "platform/CodePage.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

// Indices into kProperties, which must list the properties in this same order.
enum : int { kCaption, kAlignment, kTextColor, kBackColor, kFont };

// The unsigned "no colour" value, cast so it can be stored as a signed property value.
constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);

// No events of its own.
const PropertyDescriptor kProperties[] = {
    // Without a caption by default: the reader's caption-less strips rely on it.
    {"caption", PropertyKind::kText, Text()}, {"Alignment", PropertyKind::kChoice, 0, 2},
    {"TextColor", PropertyKind::kColor, 0},   {"BackColor", PropertyKind::kBackColor, kButtonFace},
    {"font", PropertyKind::kFont, Bytes{}},
};

// The etched line's two greys and the title's distance from the frame's ends.
const QColor kEtchShadow(160, 160, 160);
const QColor kEtchHighlight(255, 255, 255);
constexpr int kTitleIndent = 8;
constexpr int kTitlePadding = 2;

}  // namespace

class GroupBox::View final : public QWidget {
 public:
  View(GroupBox& unit, QWidget* parent) : QWidget(parent), unit_(unit) {
    // Qt does not clear the widget first; paintEvent fills the whole rectangle with the back
    // colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Never takes the focus, in line with the type's kNeverTabStop bit.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const GroupBox& u = unit_;
    painter.fillRect(rect(),
                     BackgroundColorOf(static_cast<std::uint32_t>(u.IntProperty(kBackColor))));
    const QString title = ToQString(u.TextProperty(kCaption));
    const QFontMetrics metrics(font());
    // The frame's top edge runs through the middle of the title line.
    const int top = title.isEmpty() ? 0 : metrics.height() / 2;
    // The shadow spans 0 to width - 2 and the highlight, one pixel lower and to the right, 1 to
    // width - 1, because a stroked QRect covers its size plus the pen width.
    const QRect frame(0, top, width() - 1, height() - top - 1);
    painter.setPen(kEtchHighlight);
    painter.setBrush(Qt::NoBrush);
    // The highlight is drawn first, so the shadow lies on top where the two lines cross.
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(kEtchShadow);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title.isEmpty()) return;

    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    // Measured with the same flags used for drawing, so a mnemonic "&" does not add to the width.
    const int text_width = metrics.boundingRect(QRect(), flags, title).width();
    int left = kTitleIndent;
    // Alignment 1 centres the title, 2 puts it kTitleIndent from the right, and anything else
    // kTitleIndent from the left; a 200-pixel box with a 60-pixel title gives left 70 centred or
    // 132 right.
    if (u.IntProperty(kAlignment) == 1) left = (width() - text_width) / 2;
    if (u.IntProperty(kAlignment) == 2) left = width() - kTitleIndent - text_width;
    const QRect title_rect(left, 0, text_width, metrics.height());
    // Clears the etched line behind the title, two pixels wider on each side.
    painter.fillRect(title_rect.adjusted(-kTitlePadding, 0, kTitlePadding, 0),
                     BackgroundColorOf(static_cast<std::uint32_t>(u.IntProperty(kBackColor))));
    painter.setFont(font());
    // A disabled box shows its title in a fixed grey, whatever TextColor says.
    painter.setPen(isEnabled() ? QColorOf(static_cast<std::uint32_t>(u.IntProperty(kTextColor)))
                               : QColor(109, 109, 109));
    painter.drawText(title_rect, flags, title);
  }

 private:
  GroupBox& unit_;
};

const UnitType& GroupBox::Type() {
  // Built on the first call and shared by every group box.
  static const UnitType type{
      unit_types::kGroupBox,
      "分组框",
      "GroupBox",
      state_bits::kNeverTabStop,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<GroupBox>(c); }};
  return type;
}

GroupBox::GroupBox(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  // The stored font is applied at construction; later writes of it go through PropertyChanged.
  view_->setFont(ToQFont(BytesProperty(kFont)));
}

GroupBox::~GroupBox() {
  // The units inside it are deleted by their own units; taking them out
  // first keeps them from being deleted twice whatever the order.
  for (QObject* child : view_->children()) {
    // Only widgets are detached; other QObject children go with the view when it is deleted.
    if (auto* w = qobject_cast<QWidget*>(child)) w->setParent(nullptr);
  }
  delete view_;
}

QWidget* GroupBox::widget() const {
  return view_;
}

bool GroupBox::PropertyChanged(int own_index, const Value& value) {
  Store(own_index, value);
  if (own_index == kFont) view_->setFont(ToQFont(BytesProperty(kFont)));
  view_->update();
  // False means the change was applied in place and the unit is not rebuilt.
  return false;
}

Text GroupBox::Caption() const {
  return TextProperty(kCaption);
}

void GroupBox::SetCaption(TextView caption) {
  // Goes through PropertyChanged so the new title is repainted at once.
  PropertyChanged(kCaption, Text(caption));
}

}  // namespace tsx
