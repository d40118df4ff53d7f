/*
 * Checks PaintLabel, PictureCoverage and DrawPictureInMode by painting onto an off-screen RGB32
 * image and comparing its pixels with values worked out in the test. Every canvas starts filled
 * with kUntouched, so a test can tell the pixels the painter touched from those it left alone.
 * PlainLook gives a look with a fixed background and a 16-pixel font without antialiasing, so text
 * pixels carry exactly the text colour. Gradient and border pixels are checked against
 * GradientColorAt once ColorRefOf has put the Qt pixel into the same layout. InkBox and
 * CountPixels reduce an image to a bounding box or a count for the coarser checks.
 */
#include "controls/LabelPainter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "controls/PictureDrawing.h"

namespace tsx {
namespace {

constexpr QRgb kUntouched = 0xFFFF00FF;  // what the canvas holds before painting
// InkBox against kBackground.rgb() bounds whatever the label drew over its background fill.
const QColor kBackground(0xC0, 0xD0, 0xE0);

// Packs a Qt pixel with red in the low byte, green in the next byte and blue above it, which is
// the layout GradientColorAt returns and the look's colour lists use. For example, qRgb(0x12,
// 0x34, 0x56) becomes 0x563412. Alpha is dropped.
std::uint32_t ColorRefOf(QRgb pixel) {
  return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

// Format_RGB32 keeps every pixel opaque, so pixel() reads back exactly kUntouched wherever nothing
// was drawn.
QImage Canvas(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(kUntouched);
  return image;
}

// A null `update`, the default, repaints the whole image. Any other rectangle is handed to
// PaintLabel as the only area it may touch.
QImage Paint(const LabelLook& look, QSize size, QRect update = {}) {
  QImage image = Canvas(size);
  QPainter painter(&image);
  PaintLabel(painter, image.rect(), update.isNull() ? image.rect() : update, look);
  return image;
}

// Border, gradient, caption and picture keep LabelLook's defaults, which
// FillsTheBackgroundWhenThereIsNoGradientToPaint shows paint nothing but the background.
LabelLook PlainLook() {
  LabelLook look;
  look.back_color = kBackground;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  font.setStyleStrategy(QFont::NoAntialias);  // pixels are exactly the text colours
  look.font = font;
  return look;
}

// The bounding box of the pixels that are not `background`.
QRect InkBox(const QImage& image, QRgb background) {
  // The box starts null, and QRect's |= with a null rectangle yields the other one. So the box
  // grows from the first differing pixel and stays null, equal to QRect(), when every pixel
  // matches.
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// Only exact matches count, so a blended pixel of a nearby shade is not included.
int CountPixels(const QImage& image, QRgb color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == color;
  }
  return count;
}

// A width of 10 on a 100 x 80 label gives top and bottom bands of 100 x 10 and left and right
// bands of 10 x 80. Each band is a gradient over its own rectangle: style 1 for the horizontal
// bands and style 2 for the vertical ones. The kSystemOrNoColor entry drops out, leaving black and
// white.
TEST(PaintLabel, BandedBorderMitresItsCorners) {
  LabelLook look = PlainLook();
  look.border = kBorderDrawn;
  look.border_width = 10;
  look.border_colors = {0x000000, kSystemOrNoColor, 0xFFFFFF};
  const std::vector<std::uint32_t> colors = {0x000000, 0xFFFFFF};
  const QImage image = Paint(look, {100, 80});
  // Each lambda moves a label pixel into its band's coordinates. The bottom band begins at 80 - 10
  // = 70 and the right band at 100 - 10 = 90, hence the subtractions.
  const auto top = [&](int x, int y) { return GradientColorAt(1, x, y, 100, 10, colors); };
  const auto bottom = [&](int x, int y) { return GradientColorAt(1, x, y - 70, 100, 10, colors); };
  const auto left = [&](int x, int y) { return GradientColorAt(2, x, y, 10, 80, colors); };
  const auto right = [&](int x, int y) { return GradientColorAt(2, x - 90, y, 10, 80, colors); };

  // Top-left corner: above the diagonal the top band, below it the left band.
  EXPECT_EQ(ColorRefOf(image.pixel(6, 2)), top(6, 2));
  EXPECT_EQ(ColorRefOf(image.pixel(2, 6)), left(2, 6));
  ASSERT_NE(top(6, 2), left(6, 2)) << "the two bands must differ for the check to mean anything";
  // Bottom-left corner, where the bottom band starts with the first colour on its inner edge.
  EXPECT_EQ(ColorRefOf(image.pixel(6, 77)), bottom(6, 77));
  EXPECT_EQ(ColorRefOf(image.pixel(2, 75)), left(2, 75));
  // Near a corner a pixel is checked against the band on its own side of the diagonal, so the
  // bands meet along a mitre rather than one band covering the whole corner square.
  ASSERT_NE(bottom(2, 75), left(2, 75));
  // Right corners and the middles of the bands.
  EXPECT_EQ(ColorRefOf(image.pixel(93, 2)), top(93, 2));
  EXPECT_EQ(ColorRefOf(image.pixel(97, 6)), right(97, 6));
  EXPECT_EQ(ColorRefOf(image.pixel(97, 75)), right(97, 75));
  EXPECT_EQ(ColorRefOf(image.pixel(50, 3)), top(50, 3));
  EXPECT_EQ(ColorRefOf(image.pixel(50, 74)), bottom(50, 74));
  EXPECT_EQ(ColorRefOf(image.pixel(4, 40)), left(4, 40));
  // The rest lies inside, shrunk by the border width.
  EXPECT_EQ(InkBox(image.copy(10, 10, 80, 60), kBackground.rgb()), QRect());
  // The 80 x 60 interior has no pixel other than background, while column 9 still belongs to the
  // left band.
  EXPECT_NE(image.pixel(9, 40), kBackground.rgb());
}

// A band needs two usable colours, so one colour plus two kSystemOrNoColor entries paints only the
// background.
TEST(PaintLabel, BandedBorderNeedsTwoColoursAndStaysWithinHalfTheLabel) {
  LabelLook look = PlainLook();
  look.border = kBorderDrawn;
  look.border_width = 30;
  look.border_colors = {0x0000FF, kSystemOrNoColor, kSystemOrNoColor};
  EXPECT_EQ(InkBox(Paint(look, {40, 30}), kBackground.rgb()), QRect())
      << "one usable colour: no border, the background everywhere";

  // On a label 16 wide, the width of 30 is limited to half the label, 8. The left band covers x 0
  // to 7 and the right band x 8 to 15, so pixel 12 is pixel 12 - 8 = 4 of the right band.
  look.border_colors = {0x0000FF, 0x00FF00, kSystemOrNoColor};
  const QImage thin = Paint(look, {16, 80});
  // The left and right bands are 8 pixels each and cover the label between them.
  const std::vector<std::uint32_t> colors = {0x0000FF, 0x00FF00};
  EXPECT_EQ(ColorRefOf(thin.pixel(3, 40)), GradientColorAt(2, 3, 40, 8, 80, colors));
  EXPECT_EQ(ColorRefOf(thin.pixel(12, 40)), GradientColorAt(2, 4, 40, 8, 80, colors));
  // Every pixel is painted and none is background, so the limited bands meet without leaving a
  // gap.
  EXPECT_EQ(CountPixels(thin, kUntouched), 0) << "every pixel painted";
  for (int y = 0; y < thin.height(); ++y) {
    for (int x = 0; x < thin.width(); ++x) ASSERT_NE(thin.pixel(x, y), kBackground.rgb());
  }
}

TEST(PaintLabel, GradientPixelsAreTheComputedColours) {
  LabelLook look = PlainLook();
  look.gradient_colors = {0x2040C0, kSystemOrNoColor, 0xF0E0D0};
  const std::vector<std::uint32_t> colors = {0x2040C0, 0xF0E0D0};
  // Every style from 1 to 8 must match GradientColorAt at every pixel of the full 120 x 130 label,
  // so PaintLabel's tiling has to reproduce the per-pixel colours exactly, partial tiles included.
  for (int style = 1; style <= 8; ++style) {
    look.gradient = style;
    const QImage image = Paint(look, {120, 130});  // several 50 x 50 tiles, partial ones at the end
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(ColorRefOf(image.pixel(x, y)), GradientColorAt(style, x, y, 120, 130, colors))
            << "style " << style << " at " << x << "," << y;
      }
    }
  }
}

TEST(PaintLabel, PaintsOnlyInsideTheUpdateRectangle) {
  LabelLook look = PlainLook();
  look.gradient = kGradientLeftToRight;
  look.gradient_colors = {0x000000, 0xFFFFFF, kSystemOrNoColor};
  look.caption = "Update";
  const QRect update(60, 55, 30, 20);
  const QImage image = Paint(look, {120, 130}, update);
  // The painted pixels are bounded by the update rectangle and fill it completely.
  EXPECT_EQ(InkBox(image, kUntouched), update);
  EXPECT_EQ(CountPixels(image.copy(update), kUntouched), 0);
  // The pixel at 70,60 gets the colour of its place in the whole 120 x 130 label, so clipping to
  // the update area does not move the gradient's origin.
  EXPECT_EQ(ColorRefOf(image.pixel(70, 60)),
            GradientColorAt(2, 70, 60, 120, 130, std::vector<std::uint32_t>{0, 0xFFFFFF}));
}

TEST(PaintLabel, FillsTheBackgroundWhenThereIsNoGradientToPaint) {
  LabelLook look = PlainLook();
  EXPECT_EQ(InkBox(Paint(look, {30, 20}), kBackground.rgb()), QRect());
  // A gradient whose list leaves one usable colour paints the same as no gradient: back_color
  // only.
  look.gradient = kGradientTopToBottom;
  look.gradient_colors = {0x123456, kSystemOrNoColor, kSystemOrNoColor};
  EXPECT_EQ(InkBox(Paint(look, {30, 20}), kBackground.rgb()), QRect()) << "one gradient colour";
}

// For each frame style, the ink must reach every edge of the 40 x 30 label. The first inner pixel
// at (width, width) is background, while the last frame columns, width - 1 and 40 - width, are
// not. For example, the picture frame of width 5 covers x 0 to 4 and 35 to 39.
TEST(PaintLabel, FramesTakeTheirWidthAndLeaveTheBackgroundInside) {
  struct FrameCase {
    int border;
    int width;
  };
  for (const FrameCase c : {FrameCase{kBorderSunken, 2}, FrameCase{kBorderRaised, 3},
                            FrameCase{kBorderShallowSunken, 1}, FrameCase{kBorderPictureFrame, 5},
                            FrameCase{kBorderSingleLine, 1}}) {
    LabelLook look = PlainLook();
    look.border = c.border;
    const QImage image = Paint(look, {40, 30});
    EXPECT_EQ(FrameWidth(c.border), c.width);
    EXPECT_EQ(InkBox(image, kBackground.rgb()).adjusted(c.width, c.width, -c.width, -c.width),
              QRect(0, 0, 40, 30).adjusted(c.width, c.width, -c.width, -c.width))
        << "border " << c.border;
    EXPECT_EQ(image.pixel(c.width, c.width), kBackground.rgb()) << "border " << c.border;
    EXPECT_NE(image.pixel(c.width - 1, 15), kBackground.rgb()) << "border " << c.border;
    EXPECT_NE(image.pixel(39 - c.width + 1, 15), kBackground.rgb()) << "border " << c.border;
  }
  // The single-line frame is black out to the corner pixels.
  LabelLook single = PlainLook();
  single.border = kBorderSingleLine;
  const QImage image = Paint(single, {40, 30});
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(39, 29), qRgb(0, 0, 0));
}

// For every pixel of `from`, the pixel at `offset` from it has one of `expected`.
bool EveryPixelHasAt(const QImage& image, QRgb from, QPoint offset,
                     std::initializer_list<QRgb> expected) {
  // The check fails as soon as a `from` pixel's partner lies outside the image or has a colour not
  // listed. An image with no `from` pixel passes, which is why the callers first require more than
  // 20 of them.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != from) continue;
      const QPoint at = QPoint(x, y) + offset;
      if (!image.rect().contains(at)) return false;
      if (std::find(expected.begin(), expected.end(), image.pixel(at)) == expected.end()) {
        return false;
      }
    }
  }
  return true;
}

// Alignment 1 on both axes keeps the ink away from every edge (see
// SingleLineCaptionFollowsBothAlignments), so offsets of up to two pixels stay inside the image.
// With no antialiasing, the text and its copy are each one exact colour.
TEST(PaintLabel, CaptionEffectsDrawTheirCopyUnderTheText) {
  const QRgb text = qRgb(0, 0, 255), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  LabelLook look = PlainLook();
  look.caption = "Effect 中文";
  look.text_color = QColor::fromRgb(text);
  look.alignment = 1;
  look.v_alignment = 1;
  const QSize size(140, 40);

  look.effect = kEffectPlain;
  QImage image = Paint(look, size);
  EXPECT_GT(CountPixels(image, text), 20);
  EXPECT_EQ(CountPixels(image, white) + CountPixels(image, black), 0);

  look.effect = kEffectRaised;  // white one pixel down and right of the text
  image = Paint(look, size);
  EXPECT_GT(CountPixels(image, white), 20);
  // Only the white pixels the text leaves visible are checked, and the pixel up and to the left of
  // each must be text.
  EXPECT_TRUE(EveryPixelHasAt(image, white, {-1, -1}, {text}));

  look.effect = kEffectSunken;  // white under, text one pixel down and right
  image = Paint(look, size);
  EXPECT_GT(CountPixels(image, white), 20);
  EXPECT_TRUE(EveryPixelHasAt(image, white, {1, 1}, {text}));

  look.effect = kEffectShadow;  // black two pixels down and right
  image = Paint(look, size);
  EXPECT_GT(CountPixels(image, black), 20);
  EXPECT_EQ(CountPixels(image, white), 0);
  EXPECT_TRUE(EveryPixelHasAt(image, black, {-2, -2}, {text}));
  // A text pixel two steps down and right may land on more text or on the visible shadow, so both
  // colours are accepted there.
  EXPECT_TRUE(EveryPixelHasAt(image, text, {2, 2}, {text, black}));
}

// The 90-pixel label is narrower than either caption. Without wrapping the ink stays within one
// line height; with wrapping it spans more than two lines and ends by x = 89. The Chinese caption
// has no spaces, so it can only break between characters.
TEST(PaintLabel, WordWrapBreaksLongCaptionsIntoLines) {
  struct WrapCase {
    const char* what;
    Text caption;
  };
  const WrapCase cases[] = {
      {"words", "one two three four five six seven"},
      {"Chinese text breaks between characters", "语音小说阅读完毕请打开下一本小说"},
  };
  for (const WrapCase& c : cases) {
    LabelLook look = PlainLook();
    look.caption = c.caption;
    const int line = QFontMetrics(look.font).height();
    const QRect single = InkBox(Paint(look, {90, 200}), kBackground.rgb());
    EXPECT_LE(single.height(), line) << c.what;

    look.word_wrap = true;
    const QRect wrapped = InkBox(Paint(look, {90, 200}), kBackground.rgb());
    EXPECT_GT(wrapped.height(), 2 * line) << c.what;
    EXPECT_LE(wrapped.right(), 89) << c.what;
  }
}

// Alignment 0 keeps the ink near the left or top and 2 near the right or bottom, while 1 keeps it
// away from both. On the horizontal axis, near means within 10 pixels of the edge; on the vertical
// axis, within one line height.
TEST(PaintLabel, SingleLineCaptionFollowsBothAlignments) {
  LabelLook look = PlainLook();
  look.caption = "Xy";
  const QSize size(200, 120);
  const int line = QFontMetrics(look.font).height();
  struct AlignCase {
    int alignment, v_alignment;
    bool left, top, right, bottom;  // which edges the ink stays near
  };
  for (const AlignCase c :
       {AlignCase{0, 0, true, true, false, false}, AlignCase{2, 2, false, false, true, true},
        AlignCase{1, 1, false, false, false, false}}) {
    look.alignment = c.alignment;
    look.v_alignment = c.v_alignment;
    const QRect ink = InkBox(Paint(look, size), kBackground.rgb());
    EXPECT_EQ(ink.left() < 10, c.left) << c.alignment << "," << c.v_alignment;
    EXPECT_EQ(ink.right() > 189, c.right) << c.alignment << "," << c.v_alignment;
    EXPECT_EQ(ink.top() < line, c.top) << c.alignment << "," << c.v_alignment;
    EXPECT_EQ(ink.bottom() > 119 - line, c.bottom) << c.alignment << "," << c.v_alignment;
  }
}

TEST(PaintLabel, AmpersandMarksAMnemonicAsInWindows) {
  LabelLook look = PlainLook();
  look.caption = "&&";
  const QRect doubled = InkBox(Paint(look, {100, 30}), kBackground.rgb());
  EXPECT_FALSE(doubled.isEmpty());
  // Two ampersands must draw fewer than one and a half ampersand advances of ink, which rules out
  // two glyphs.
  EXPECT_LT(doubled.width(), 3 * QFontMetrics(look.font).horizontalAdvance(u'&') / 2)
      << "'&&' shows one ampersand";
  look.caption = "x";
  const QRect plain = InkBox(Paint(look, {100, 30}), kBackground.rgb());
  look.caption = "&x";
  const QRect marked = InkBox(Paint(look, {100, 30}), kBackground.rgb());
  // An underline drawn under the marked x reaches lower than the plain x's ink.
  EXPECT_GT(marked.bottom(), plain.bottom()) << "the marked letter is underlined";
}

// A picture whose every pixel says where it lies.
QImage PositionPicture(int width, int height) {
  // Red is 8·x and green is 12·y, so every pixel of the 30 x 20 and 20 x 10 pictures here differs.
  // For example, x = 29 gives red 232 and y = 19 gives green 228.
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 8, y * 12, 100));
  }
  return picture;
}

TEST(PaintLabel, TiledPictureCoversTheLabel) {
  const QImage picture = PositionPicture(30, 20);
  LabelLook look = PlainLook();
  look.picture = &picture;
  look.pic_draw_mode = kPictureTiled;
  // With both a picture and a gradient set, the picture is what appears.
  look.gradient = kGradientTopToBottom;  // a picture wins over the gradient
  look.gradient_colors = {0, 0xFFFFFF, kSystemOrNoColor};
  const QImage image = Paint(look, {100, 70});
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Tiles start at the label's origin, so pixel (65, 45) shows picture pixel (65 % 30, 45 %
      // 20) = (5, 5).
      ASSERT_EQ(image.pixel(x, y), picture.pixel(x % 30, y % 20)) << x << "," << y;
    }
  }
}

TEST(PaintLabel, CentredPictureShrinksKeepingItsAspectAndIsNeverEnlarged) {
  QImage large(200, 100, QImage::Format_RGB32);
  large.fill(Qt::red);
  LabelLook look = PlainLook();
  look.picture = &large;
  look.pic_draw_mode = kPictureCentred;
  // The 200 x 100 picture scales by min(100/200, 100/100) = 0.5 to 100 x 50, and (100 - 50) / 2 =
  // 25 places it at y = 25.
  QImage image = Paint(look, {100, 100});
  // Half size: 100 x 50, centred vertically; the background fills the rest.
  EXPECT_EQ(InkBox(image, kBackground.rgb()), QRect(0, 25, 100, 50));
  EXPECT_EQ(image.pixel(50, 25), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 74), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(99, 50), qRgb(255, 0, 0));

  const QImage small = PositionPicture(20, 10);
  look.picture = &small;
  image = Paint(look, {100, 100});
  // The 20 x 10 picture keeps its size and is centred at ((100 - 20) / 2, (100 - 10) / 2) = (40,
  // 45), so label pixel (45, 47) is picture pixel (5, 2).
  EXPECT_EQ(InkBox(image, kBackground.rgb()), QRect(40, 45, 20, 10));
  EXPECT_EQ(image.pixel(45, 47), small.pixel(5, 2));
}

TEST(PaintLabel, TopLeftPictureLeavesTheRestToTheBackgroundAndShowsItThroughTransparency) {
  QImage picture(30, 20, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  picture.setPixel(0, 0, qRgb(0, 128, 0));
  LabelLook look = PlainLook();
  look.picture = &picture;
  look.pic_draw_mode = kPictureTopLeft;
  const QImage image = Paint(look, {100, 70});
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 128, 0));
  // Every pixel but (0, 0) is transparent, so the background shows through and the ink is that
  // single pixel.
  EXPECT_EQ(InkBox(image, kBackground.rgb()), QRect(0, 0, 1, 1));
}

TEST(DrawPictureInMode, CoverageOfEachMode) {
  const QRect target(10, 20, 100, 60);
  struct CoverageCase {
    int mode;
    QSize picture;
    QRect expected;
  };
  // For a centred picture the scale is the smaller of the two fits, capped at 1. A 300 x 60
  // picture gets min(100/300, 60/60) = 1/3, giving 100 x 20 at y = 20 + (60 - 20) / 2 = 40. A 50 x
  // 120 picture gets 0.5, giving 25 x 60 at x = 10 + 75 / 2, which the expectation puts at 47. An
  // empty picture covers nothing.
  const CoverageCase cases[] = {
      {kPictureTopLeft, {30, 20}, QRect(10, 20, 30, 20)},
      {kPictureTopLeft, {300, 20}, QRect(10, 20, 100, 20)},  // cut at the target
      {kPictureTiled, {30, 20}, target},
      {kPictureCentred, {30, 20}, QRect(45, 40, 30, 20)},
      {kPictureCentred, {300, 60}, QRect(10, 40, 100, 20)},  // a third of its size
      {kPictureCentred, {50, 120}, QRect(47, 20, 25, 60)},
      {kPictureStretched, {30, 20}, target},
      {7, {30, 20}, target},                  // out of range counts as stretched
      {-1, {30, 20}, QRect(10, 20, 30, 20)},  // and as top-left below
      {kPictureTiled, {0, 0}, QRect()},
  };
  for (const CoverageCase& c : cases) {
    EXPECT_EQ(PictureCoverage(target, c.picture, c.mode), c.expected)
        << "mode " << c.mode << " picture " << c.picture.width() << "x" << c.picture.height();
  }
}

TEST(DrawPictureInMode, StretchesAndDrawsOnlyInsideTheUpdateArea) {
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(Qt::green);
  QImage canvas = Canvas({100, 80});
  {
    // The painter lives in an inner block, so it has finished with the canvas before the canvas is
    // read or reassigned.
    QPainter painter(&canvas);
    DrawPictureInMode(painter, QRect(10, 10, 80, 60), picture, kPictureStretched,
                      QRect(0, 0, 50, 100));
  }
  // The stretch target 10,10 80 x 60, clipped by the update area ending at x = 50, leaves 10,10 40
  // x 60.
  EXPECT_EQ(InkBox(canvas, kUntouched), QRect(10, 10, 40, 60));
  EXPECT_EQ(canvas.pixel(30, 40), qRgb(0, 255, 0));

  canvas = Canvas({100, 80});
  {
    QPainter painter(&canvas);
    DrawPictureInMode(painter, QRect(0, 0, 100, 80), PositionPicture(30, 20), kPictureTiled,
                      QRect(35, 25, 10, 10));
  }
  // Tiles start at the target's origin, so canvas pixel (35, 25) shows picture pixel (35 % 30, 25
  // % 20) = (5, 5).
  EXPECT_EQ(InkBox(canvas, kUntouched), QRect(35, 25, 10, 10));
  EXPECT_EQ(canvas.pixel(35, 25), PositionPicture(30, 20).pixel(5, 5));
}

}  // namespace
}  // namespace tsx
