/*
 * Converts between Windows LOGFONT records and Qt fonts. A record holds a GBK face name, a signed
 * height, a weight, pitch-and-family bits and a quality. Windows face names are mapped to
 * installed Noto CJK families through a fixed table compared without case, and unknown faces pass
 * through unchanged. ToQFont turns the record's height into a pixel size, using the screen's DPI
 * or a cell-to-em ratio measured on the font. FromQFont turns a Qt font back into a record with
 * the GB2312 character set.
 */
#include "platform/qt/FontMapping.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <string_view>

#include "platform/CodePage.h"

namespace tsx {

namespace {

constexpr char16_t kSerifCjk[] = u"Noto Serif CJK SC";
constexpr char16_t kSansCjk[] = u"Noto Sans CJK SC";
constexpr char16_t kSerifCjkTraditional[] = u"Noto Serif CJK TC";
constexpr char16_t kSansCjkTraditional[] = u"Noto Sans CJK TC";

// installed_family points at one of the four family names above.
struct FaceMapping {
  std::u16string_view windows_face;
  const char16_t* installed_family;
};

// Windows faces by the look of their strokes. Kai, Fangsong and Li have no
// installed counterpart; their calligraphic strokes are nearest to the serif
// face. The dialog faces show Chinese through font linking on Windows, so
// they take the sans CJK face, which also carries Latin letters.
constexpr FaceMapping kFaceTable[] = {
    {u"宋体", kSerifCjk},
    {u"新宋体", kSerifCjk},
    {u"SimSun", kSerifCjk},
    {u"NSimSun", kSerifCjk},
    {u"SimSun-ExtB", kSerifCjk},
    {u"华文宋体", kSerifCjk},
    {u"STSong", kSerifCjk},
    {u"华文中宋", kSerifCjk},
    {u"STZhongsong", kSerifCjk},
    {u"仿宋", kSerifCjk},
    {u"仿宋_GB2312", kSerifCjk},
    {u"FangSong", kSerifCjk},
    {u"FangSong_GB2312", kSerifCjk},
    {u"华文仿宋", kSerifCjk},
    {u"STFangsong", kSerifCjk},
    {u"楷体", kSerifCjk},
    {u"楷体_GB2312", kSerifCjk},
    {u"KaiTi", kSerifCjk},
    {u"KaiTi_GB2312", kSerifCjk},
    {u"华文楷体", kSerifCjk},
    {u"STKaiti", kSerifCjk},
    {u"隶书", kSerifCjk},
    {u"LiSu", kSerifCjk},
    {u"微软雅黑", kSansCjk},
    {u"Microsoft YaHei", kSansCjk},
    {u"Microsoft YaHei UI", kSansCjk},
    {u"黑体", kSansCjk},
    {u"SimHei", kSansCjk},
    {u"华文黑体", kSansCjk},
    {u"STHeiti", kSansCjk},
    {u"华文细黑", kSansCjk},
    {u"STXihei", kSansCjk},
    {u"幼圆", kSansCjk},
    {u"YouYuan", kSansCjk},
    {u"等线", kSansCjk},
    {u"DengXian", kSansCjk},
    {u"MS Shell Dlg", kSansCjk},
    {u"MS Shell Dlg 2", kSansCjk},
    {u"MS Sans Serif", kSansCjk},
    {u"Microsoft Sans Serif", kSansCjk},
    {u"Tahoma", kSansCjk},
    {u"Segoe UI", kSansCjk},
    {u"System", kSansCjk},
    {u"新细明体", kSerifCjkTraditional},
    {u"細明體", kSerifCjkTraditional},
    {u"PMingLiU", kSerifCjkTraditional},
    {u"MingLiU", kSerifCjkTraditional},
    {u"微軟正黑體", kSansCjkTraditional},
    {u"Microsoft JhengHei", kSansCjkTraditional},
};

// LOGFONT pitch-and-family and quality codes.
constexpr std::uint8_t kFixedPitch = 0x01;
// In a LOGFONT pitch-and-family byte, the pitch is in the low two bits and the family is in the
// high nibble.
constexpr std::uint8_t kPitchMask = 0x03;
constexpr std::uint8_t kFamilyMask = 0xF0;
constexpr std::uint8_t kFamilyRoman = 0x10, kFamilySwiss = 0x20, kFamilyModern = 0x30,
                       kFamilyScript = 0x40, kFamilyDecorative = 0x50;
// Quality value 3 turns antialiasing off; every other quality leaves Qt's default.
constexpr std::uint8_t kNonAntialiasedQuality = 3;

// No screen shows a larger character; Qt misbehaves on absurd sizes.
constexpr std::int64_t kMaxPixelSize = 4096;

// Converts GBK bytes to a QString through UTF-16.
QString FromGbk(TextView text) {
  return QString::fromStdU16String(GbkToUtf16(text));
}

// Only the family nibble counts: 0x31 masks to 0x30 and gives Monospace.
QFont::StyleHint StyleHintOf(std::uint8_t pitch_and_family) {
  switch (pitch_and_family & kFamilyMask) {
    case kFamilyRoman:
      return QFont::Serif;
    case kFamilySwiss:
      return QFont::SansSerif;
    case kFamilyModern:
      return QFont::Monospace;
    case kFamilyScript:
      return QFont::Cursive;
    case kFamilyDecorative:
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

// TypeWriter and Monospace both map to the modern family, and Decorative and Fantasy both map to
// the decorative one, so a round trip can change the hint. Any other hint gives 0.
std::uint8_t FamilyBitsOf(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::Serif:
      return kFamilyRoman;
    case QFont::SansSerif:
      return kFamilySwiss;
    case QFont::TypeWriter:
    case QFont::Monospace:
      return kFamilyModern;
    case QFont::Cursive:
      return kFamilyScript;
    case QFont::Decorative:
    case QFont::Fantasy:
      return kFamilyDecorative;
    default:
      return 0;
  }
}

// The em size whose cell (ascent plus descent) in this face is `cell` pixels.
int PixelSizeForCellHeight(const QFont& font, std::int64_t cell) {
  // Without a QGuiApplication no font metrics can be taken, so the cell height is used as the em
  // size.
  if (qGuiApp == nullptr) return static_cast<int>(cell);
  // The font is measured at 100 px. If its cell is 117 px there, the ratio is 1.17, and a 20-pixel
  // cell gives round(17.09), that is 17 px. The result is never below 1.
  constexpr int kProbePixels = 100;
  QFont probe(font);
  probe.setPixelSize(kProbePixels);
  const qreal cell_per_em = QFontMetricsF(probe).height() / kProbePixels;
  if (cell_per_em <= 0) return static_cast<int>(cell);
  return std::max(1, qRound(static_cast<qreal>(cell) / cell_per_em));
}

}  // namespace

// Falls back to kStandardDpi when there is no application, no primary screen, or a DPI that rounds
// to 0 or less.
int ScreenDpiY() {
  if (qGuiApp == nullptr) return kStandardDpi;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return kStandardDpi;
  const int dpi = qRound(screen->logicalDotsPerInchY());
  return dpi > 0 ? dpi : kStandardDpi;
}

QFont DefaultGuiFont() {
  return ToQFont(DefaultGuiLogFont(ScreenDpiY()));
}

// A linear scan of the table. A face that is not listed is returned as it is and left for Qt to
// resolve.
QString InstalledFamilyFor(const QString& windows_face) {
  for (const FaceMapping& entry : kFaceTable) {
    const QStringView face(entry.windows_face.data(),
                           static_cast<qsizetype>(entry.windows_face.size()));
    if (windows_face.compare(face, Qt::CaseInsensitive) == 0) {
      return QString::fromUtf16(entry.installed_family);
    }
  }
  return windows_face;
}

QFont ToQFont(const LogFont& font) {
  QFont result;
  // An empty face name takes the default face.
  const TextView face = font.face.empty() ? kDefaultFaceName : TextView(font.face);
  result.setFamily(InstalledFamilyFor(FromGbk(face)));
  // The hint only guides fontconfig when the family itself is missing.
  result.setStyleHint(StyleHintOf(font.pitch_and_family), font.quality == kNonAntialiasedQuality
                                                              ? QFont::NoAntialias
                                                              : QFont::PreferDefault);
  // Only a fixed pitch sets anything. Variable or default pitch leaves Qt's default.
  if ((font.pitch_and_family & kPitchMask) == kFixedPitch) result.setFixedPitch(true);

  // A weight of 0 means normal. Other weights are clamped into 1 to 1000, so 1200 becomes 1000.
  const std::int32_t weight = font.weight == 0 ? kNormalWeight : font.weight;
  result.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  result.setItalic(font.italic != 0);
  result.setUnderline(font.underline != 0);
  result.setStrikeOut(font.strike_out != 0);

  // A negative height is the em size in pixels, so -16 gives 16 px. A positive height is the cell
  // height, which is converted through the font's metrics. Both are capped at kMaxPixelSize, so
  // INT32_MIN gives 4096.
  const std::int64_t height = font.height;  // negating INT32_MIN needs 64 bits
  int pixel_size = 0;
  if (height < 0) {
    pixel_size = static_cast<int>(std::min(-height, kMaxPixelSize));
  } else if (height > 0) {
    pixel_size = PixelSizeForCellHeight(result, std::min(height, kMaxPixelSize));
  } else {
    // A height of zero takes the default GUI point size at the screen's DPI.
    pixel_size = -PointsToHeight(kDefaultGuiFontPoints, ScreenDpiY());
  }
  result.setPixelSize(pixel_size);
  return result;
}

QFont ToQFont(BytesView font) {
  // Bytes that do not parse as a record give the default GUI font.
  if (const auto record = LogFont::FromBytes(font)) return ToQFont(*record);
  return DefaultGuiFont();
}

LogFont FromQFont(const QFont& font, int dpi) {
  LogFont result;
  // An explicit pixel size is stored as a negative em height. Otherwise the point size is
  // converted at `dpi`, with kStandardDpi used when `dpi` is 0 or less: 9 pt at 96 dpi gives -12.
  if (font.pixelSize() > 0) {
    result.height = -font.pixelSize();
  } else {
    const int screen_dpi = dpi > 0 ? dpi : kStandardDpi;
    result.height = -qRound(font.pointSizeF() * screen_dpi / 72.0);
  }
  result.weight = font.weight();
  result.italic = font.italic() ? 1 : 0;
  result.underline = font.underline() ? 1 : 0;
  result.strike_out = font.strikeOut() ? 1 : 0;
  result.char_set = kGb2312CharSet;
  result.quality = (font.styleStrategy() & QFont::NoAntialias) ? kNonAntialiasedQuality : 0;
  result.pitch_and_family = static_cast<std::uint8_t>(FamilyBitsOf(font.styleHint()) |
                                                      (font.fixedPitch() ? kFixedPitch : 0));
  // The Qt family name is stored, so a face mapped by the table comes back as its installed
  // family, not as the Windows name.
  result.face = NormaliseFaceName(Utf16ToGbk(font.family().toStdU16String()));
  return result;
}

}  // namespace tsx
