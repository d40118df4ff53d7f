/*
 * A drawing surface built on a FramedView whose paint callback runs Paint. Drawing calls such as
 * Clear, DrawPixel, DrawPicture and Write go through Draw, which picks one target: the painter of
 * a paint in progress, the kept image under AutoRedraw, or a transparent layer over the
 * background. Paint either copies the kept image, or paints the background and the layer and then
 * raises the paint event, with paint_in_progress_ set so the handler's drawing lands in that
 * paint. Property changes store the value, refresh the font, picture, border or kept image, and
 * ask for a repaint.
 */
#include "controls/DrawPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/FramedView.h"
#include "controls/PictureDrawing.h"
#include "platform/qt/FontMapping.h"
#include "platform/qt/QtText.h"

namespace tsx {
namespace {

// Both constants hold the same value. BackColor's default is turned into a colour by
// BackgroundColorOf, while DrawingState compares TextBackColor against it to mean "no text
// background".
constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(kSystemOrNoColor);
constexpr std::int32_t kNoColor = static_cast<std::int32_t>(kSystemOrNoColor);
// Upper bound for PenWidth; the stored value is clamped into 0..kMaxPenWidth at creation and again
// after every change.
constexpr int kMaxPenWidth = 32767;

// Events: 0 paint (left, top, right, bottom in the coordinate unit).
const PropertyDescriptor kProperties[] = {
    {"border", PropertyKind::kChoice, 0, 5},
    {"BackColor", PropertyKind::kBackColor, kButtonFace},
    {"picture", PropertyKind::kPicture, Bytes{}},
    {"PicDrawMode", PropertyKind::kChoice, 0, 2},
    {"AutoRedraw", PropertyKind::kBoolean, false},
    {"CoordinateUnit", PropertyKind::kChoice, 0, 5},
    {"PenStyle", PropertyKind::kChoice, 1, 6},
    {"DrawRop2", PropertyKind::kChoice, 12, 15},
    {"PenWidth", PropertyKind::kInteger, 0},
    {"PenColor", PropertyKind::kColor, 0},
    {"BrushStyle", PropertyKind::kChoice, 1, 55},
    {"BrushColor", PropertyKind::kColor, 0xFFFFFF},
    {"TextColor", PropertyKind::kColor, 0},
    {"TextBackColor", PropertyKind::kColorOrNone, kNoColor},
    {"font", PropertyKind::kFont, Bytes{}},
};

// Packs red into the low byte and drops alpha: qRgb(0x12, 0x34, 0x56) gives 0x563412.
std::int32_t ColorRefOf(QRgb rgb) {
  return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

// The lines of a text cut at CR, LF or CR LF, each with whether a line
// break followed it.
std::vector<std::pair<TextView, bool>> SplitLines(TextView text) {
  std::vector<std::pair<TextView, bool>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start), true);
    // CR LF counts as one break, so "a\r\nb" gives ("a", true) and ("b", false), while "a\n\rb"
    // gives an empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // The last piece is always added, so "a\n" ends with ("", false) and an empty text gives one
  // empty line with no break.
  lines.emplace_back(text.substr(start), false);
  return lines;
}

}  // namespace

class DrawPanel::View final : public FramedView {
 public:
  View(DrawPanel& panel, QWidget* parent)
      : FramedView(parent, [&panel](QPainter& painter,
                                    const QRect& update) { panel.Paint(painter, update); }),
        panel_(panel) {}

 protected:
  // The kept image must match the client size, so a resize refills it with background and drops
  // the layer; everything drawn earlier is lost.
  void resizeEvent(QResizeEvent*) override {
    panel_.RebuildKeptImage();
    panel_.screen_layer_ = QImage();
  }

 private:
  DrawPanel& panel_;
};

const UnitType& DrawPanel::Type() {
  static const UnitType type{
      unit_types::kDrawPanel,
      "画板",
      "DrawPanel",
      0,
      kProperties,
      [](UnitCreation& c) -> std::unique_ptr<Unit> { return std::make_unique<DrawPanel>(c); }};
  return type;
}

DrawPanel::DrawPanel(UnitCreation& creation)
    : Unit(creation, Type()), view_(new View(*this, creation.parent)) {
  // A click on the panel focuses it only when it is a tab stop.
  const bool tab_stop = (creation.record.flags & unit_flags::kTabStop) != 0;
  view_->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::NoFocus);
  // Clamps a PenWidth that came from the record: -5 becomes 0 and 40000 becomes 32767.
  Store(kPenWidth, std::clamp(IntProperty(kPenWidth), 0, kMaxPenWidth));
  font_ = ToQFont(BytesProperty(kFont));
  picture_.Set(BytesProperty(kPicture));
  // ApplyBorder also builds the first kept image at the framed client size.
  ApplyBorder();
}

DrawPanel::~DrawPanel() {
  // The units inside it are deleted by their own units; taking them out
  // first keeps them from being deleted twice whatever the order.
  for (QObject* child : view_->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) w->setParent(nullptr);
  }
  delete view_;
}

QWidget* DrawPanel::widget() const {
  return view_;
}

QColor DrawPanel::BackColor() const {
  return BackgroundColorOf(static_cast<std::uint32_t>(IntProperty(kBackColor)));
}

// Every drawing coordinate is relative to this area inside the frame, not to the widget.
QSize DrawPanel::ClientSize() const {
  return view_->contentsRect().size();
}

// The border changes the contents rect, so the kept image is rebuilt at the new size and the layer
// is dropped.
void DrawPanel::ApplyBorder() {
  view_->SetBorder(IntProperty(kBorder));
  RebuildKeptImage();
  screen_layer_ = QImage();
}

bool DrawPanel::PropertyChanged(int own_index, const Value& value) {
  // The value is stored first because the helpers below read it back through the property getters;
  // the method always returns false.
  Store(own_index, value);
  switch (own_index) {
    case kBorder:
      ApplyBorder();
      break;
    case kPicture:
      picture_.Set(BytesProperty(kPicture));
      RebuildKeptImage();
      break;
    case kBackColor:
    case kPicDrawMode:
      RebuildKeptImage();
      break;
    // Turning AutoRedraw on or off discards both drawing surfaces, so earlier drawing is lost
    // either way.
    case kAutoRedraw:
      RebuildKeptImage();
      screen_layer_ = QImage();
      break;
    case kPenWidth:
      Store(kPenWidth, std::clamp(IntProperty(kPenWidth), 0, kMaxPenWidth));
      break;
    case kFont:
      font_ = ToQFont(BytesProperty(kFont));
      break;
    default:
      break;
  }
  // Every property change repaints, including the pen and brush ones that only affect later
  // drawing.
  view_->update();
  return false;
}

PanelDrawingState DrawPanel::DrawingState() const {
  PanelDrawingState state;
  state.coordinate_unit = IntProperty(kCoordinateUnit);
  state.dpi = ScreenDpiY();
  state.pen_style = IntProperty(kPenStyle);
  state.pen_width = IntProperty(kPenWidth);
  state.pen_color = QColorOf(static_cast<std::uint32_t>(IntProperty(kPenColor)));
  state.brush_style = IntProperty(kBrushStyle);
  state.brush_color = QColorOf(static_cast<std::uint32_t>(IntProperty(kBrushColor)));
  state.rop2 = IntProperty(kDrawRop2);
  state.text_color = QColorOf(static_cast<std::uint32_t>(IntProperty(kTextColor)));
  const auto text_back = static_cast<std::uint32_t>(IntProperty(kTextBackColor));
  // text_back_color stays empty for the "none" value, and Write then draws text without filling a
  // box behind it.
  if (text_back != kSystemOrNoColor) state.text_back_color = QColorOf(text_back);
  state.back_color = BackColor();
  state.font = font_;
  return state;
}

void DrawPanel::RebuildKeptImage() {
  const QSize size = ClientSize();
  // Without AutoRedraw, or with no client area, there is no kept image at all; otherwise it starts
  // as an opaque copy of the background.
  if (!BoolProperty(kAutoRedraw) || size.isEmpty()) {
    kept_ = QImage();
    return;
  }
  kept_ = QImage(size, QImage::Format_RGB32);
  QPainter painter(&kept_);
  PaintBackground(painter, kept_.rect());
}

// save and restore leave the caller's composition mode and pen intact; the picture is laid out
// against the whole client rect while only `area` is painted.
void DrawPanel::PaintBackground(QPainter& painter, const QRect& area) const {
  const QColor color = BackColor();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  PaintColorAndPicture(painter, QRect(QPoint(), ClientSize()), area, color, &picture_.Image(color),
                       IntProperty(kPicDrawMode));
  painter.restore();
}

void DrawPanel::Paint(QPainter& painter, const QRect& update) {
  if (BoolProperty(kAutoRedraw)) {
    // The size can differ from the client area after a frame change, so the image is rebuilt,
    // which erases it.
    if (kept_.size() != ClientSize()) RebuildKeptImage();
    const QRect from = update & kept_.rect();
    if (!from.isEmpty()) painter.drawImage(from.topLeft(), kept_, from);
    // Parts of the update area that the kept image does not cover get plain background.
    for (const QRect& rest : QRegion(update) - QRegion(from)) PaintBackground(painter, rest);
    return;
  }
  // Without AutoRedraw the order is background, then the layer of earlier drawing, then whatever
  // the paint handler draws on top.
  PaintBackground(painter, update);
  const QRect drawn = update & screen_layer_.rect();
  if (!drawn.isEmpty()) painter.drawImage(drawn.topLeft(), screen_layer_, drawn);

  const PanelDrawingState state = DrawingState();
  painter.save();
  state.ApplyTo(painter);
  // The outer value is restored afterwards, so a paint nested inside a handler's paint does not
  // leave the pointer dangling.
  QPainter* outer = paint_in_progress_;
  paint_in_progress_ = &painter;
  // QRect's right() and bottom() are inclusive, so an update of (0,0)-(99,49) is reported with
  // right 100 and bottom 50 before the logical conversion.
  Raise(kPaintEvent, {state.ToLogical(update.left()), state.ToLogical(update.top()),
                      state.ToLogical(update.right() + 1), state.ToLogical(update.bottom() + 1)});
  paint_in_progress_ = outer;
  painter.restore();
}

void DrawPanel::Draw(const std::function<void(QPainter&, const PanelDrawingState&)>& draw) {
  const PanelDrawingState state = DrawingState();
  // Inside a paint handler the drawing goes straight into that painter, which already carries the
  // state from ApplyTo.
  if (paint_in_progress_ != nullptr) {
    draw(*paint_in_progress_, state);
    return;
  }
  const QSize size = ClientSize();
  // With an empty client area nothing is drawn and nothing is kept.
  if (size.isEmpty()) return;
  QImage* target = &screen_layer_;
  if (BoolProperty(kAutoRedraw)) {
    if (kept_.size() != size) RebuildKeptImage();
    target = &kept_;
  } else if (screen_layer_.size() != size) {
    // The layer is transparent ARGB so the background shows through, and it is recreated empty
    // whenever the size no longer matches.
    screen_layer_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    screen_layer_.fill(Qt::transparent);
  }
  {
    // The painter is scoped so it finishes before the repaint is requested.
    QPainter painter(target);
    state.ApplyTo(painter);
    draw(painter, state);
  }
  view_->update();
}

void DrawPanel::Clear(std::optional<int> left, std::optional<int> top, std::optional<int> width,
                      std::optional<int> height) {
  const PanelDrawingState state = DrawingState();
  const QSize size = ClientSize();
  const int logical_left = left.value_or(0), logical_top = top.value_or(0);
  const QPoint corner = state.ToDevice(QPoint(logical_left, logical_top));
  // Width and height are added to the logical left and top before conversion; an edge left out
  // takes the client size.
  const int right = width ? state.ToDevice(logical_left + *width) : size.width();
  const int bottom = height ? state.ToDevice(logical_top + *height) : size.height();
  // The QRect built from two points includes both corners, hence the -1. With an identity mapping,
  // left 10 and width 20 clear x 10..29, clipped to the client area.
  const QRect area = QRect(corner, QPoint(right - 1, bottom - 1)) & QRect(QPoint(), size);
  // The write position moves even when the area is empty.
  write_position_ = corner;
  if (area.isEmpty()) return;

  if (paint_in_progress_ != nullptr) {
    PaintBackground(*paint_in_progress_, area);
  } else if (BoolProperty(kAutoRedraw)) {
    if (kept_.size() != size) RebuildKeptImage();
    QPainter painter(&kept_);
    PaintBackground(painter, area);
  } else if (!screen_layer_.isNull()) {
    QPainter painter(&screen_layer_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, Qt::transparent);
  }
  view_->update();
}

void DrawPanel::DrawPixel(int x, int y, std::uint32_t color) {
  Draw([&](QPainter& painter, const PanelDrawingState& state) {
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Fills exactly one device pixel, whatever the coordinate unit scales to.
    painter.fillRect(QRect(state.ToDevice(QPoint(x, y)), QSize(1, 1)), QColorOf(color));
  });
}

std::int32_t DrawPanel::PixelAt(int x, int y) const {
  const QPoint at = DrawingState().ToDevice(QPoint(x, y));
  if (!QRect(QPoint(), ClientSize()).contains(at)) return -1;
  // Under AutoRedraw the kept image answers; otherwise one pixel of the widget is grabbed, offset
  // by the frame.
  if (BoolProperty(kAutoRedraw) && kept_.rect().contains(at)) return ColorRefOf(kept_.pixel(at));
  const QImage shown =
      view_->grab(QRect(view_->contentsRect().topLeft() + at, QSize(1, 1))).toImage();
  return shown.isNull() ? -1 : ColorRefOf(shown.pixel(0, 0));
}

void DrawPanel::DrawPicture(const UnitPicture& picture, int x, int y, std::optional<int> width,
                            std::optional<int> height, std::uint32_t raster_code) {
  const std::optional<QPainter::CompositionMode> mode = CompositionForRasterCode(raster_code);
  // A raster code with no composition mode, or an empty picture, draws nothing.
  if (!mode || picture.empty()) return;
  const QImage& image = picture.Image(BackColor());
  // -1 asks for the natural size, as a size left out does.
  const int w = width && *width != -1 ? *width : image.width();
  const int h = height && *height != -1 ? *height : image.height();
  // An explicit size of zero or below (other than -1) draws nothing.
  if (w <= 0 || h <= 0) return;
  Draw([&](QPainter& painter, const PanelDrawingState& state) {
    painter.setCompositionMode(*mode);
    // drawImage stretches the image into the device rectangle of the logical corners x, y and x+w,
    // y+h.
    painter.drawImage(state.ToDevice(x, y, x + w, y + h), image);
  });
}

void DrawPanel::SetWritePosition(std::optional<int> x, std::optional<int> y) {
  const PanelDrawingState state = DrawingState();
  // Each coordinate is converted on its own; one that is left out keeps its current device value.
  if (x) write_position_.setX(state.ToDevice(*x));
  if (y) write_position_.setY(state.ToDevice(*y));
}

void DrawPanel::Write(TextView text) {
  const QFontMetrics metrics(font_);
  // An empty line is as high as the letter W; every line of one font is.
  const int line_height = metrics.height();
  for (const auto& [line, line_break] : SplitLines(text)) {
    const QString shown = ToQString(line);
    const int line_width = metrics.horizontalAdvance(shown);
    // Each line starts at the current write position, which the previous line has already moved.
    const QPoint at = write_position_;
    if (!shown.isEmpty()) {
      Draw([&](QPainter& painter, const PanelDrawingState& state) {
        const QRect box(at, QSize(line_width, line_height));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (state.text_back_color) painter.fillRect(box, *state.text_back_color);
        painter.setPen(state.text_color);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         shown);
      });
    }
    // After a break only y moves, by the line height plus kLineGap (a 16-pixel font gives 18), and
    // x stays put. With no break x advances by the line width, so the next Write continues on the
    // same line; empty lines still move the position.
    if (line_break) {
      write_position_.ry() += line_height + kLineGap;
    } else {
      write_position_.rx() += line_width;
    }
  }
}

QImage DrawPanel::ClientImage() const {
  // Under AutoRedraw this returns the kept image; otherwise it grabs the framed contents as they
  // are painted now.
  if (BoolProperty(kAutoRedraw) && !kept_.isNull()) return kept_;
  return view_->grab(view_->contentsRect()).toImage();
}

}  // namespace tsx
