/*
 * Checks the conversion between the program's font records (LogFont, also as bytes) and Qt fonts.
 * Windows Chinese face names map to installed Noto CJK families, a negative height is a pixel size
 * and a positive one a cell height, and empty or damaged records give the default GUI font. Fonts
 * also go from QFont to record to bytes and back at two resolutions, and long family names fall
 * back to the default face. Every expectation assumes the offscreen screen at 96 dpi and the Noto
 * CJK families being installed.
 */
#include "platform/qt/FontMapping.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/CodePage.h"

namespace tsx {
namespace {

// The two families most Chinese faces resolve to; QFontInfo reports the family actually matched,
// so these must be installed for the expectations to hold.
const QString kSerifCjk = QStringLiteral("Noto Serif CJK SC");
const QString kSansCjk = QStringLiteral("Noto Sans CJK SC");

TEST(FontMappingTest, TheOffscreenScreenHasTheStandardResolution) {
  // The pixel sizes below rely on this: for example, 9 points becomes 9 × 96 / 72 = 12 pixels only
  // at 96 dpi.
  EXPECT_EQ(ScreenDpiY(), 96);
}

TEST(FontMappingTest, WindowsFacesMapToInstalledCjkFaces) {
  struct Case {
    TextView face;
    QString family;
  };
  const Case cases[] = {
      {"宋体", kSerifCjk},
      {"新宋体", kSerifCjk},
      {"simsun", kSerifCjk},  // face names ignore ASCII case
      {"NSimSun", kSerifCjk},
      {"楷体", kSerifCjk},
      {"KaiTi", kSerifCjk},
      {"仿宋_GB2312", kSerifCjk},
      {"微软雅黑", kSansCjk},
      {"Microsoft YaHei", kSansCjk},
      {"黑体", kSansCjk},
      {"SIMHEI", kSansCjk},
      {"MS Shell Dlg", kSansCjk},
      {"新细明体", QStringLiteral("Noto Serif CJK TC")},
      {"", kSerifCjk},  // no face: the default face
  };
  for (const Case& c : cases) {
    // Each case starts from the same 14-pixel normal record and swaps only the face, so the face
    // alone decides the family.
    LogFont record = MakeLogFont("宋体", 14, kNormalWeight);
    record.face = Text(c.face);
    const QFont font = ToQFont(record);
    // Text holds GBK bytes, so the face is converted to UTF-8 for a readable failure message.
    EXPECT_EQ(QFontInfo(font).family(), c.family) << GbkToUtf8(c.face);
  }
}

TEST(FontMappingTest, SongFourteenPixelsIsFourteenPixelsOfSerifCjk) {
  // Goes through ToBytes so the byte-record overload of ToQFont is the one exercised.
  const QFont font = ToQFont(MakeLogFont("宋体", 14, kNormalWeight).ToBytes());
  EXPECT_EQ(font.pixelSize(), 14);
  const QFontInfo info(font);
  EXPECT_EQ(info.family(), kSerifCjk);
  EXPECT_EQ(info.pixelSize(), 14);
  EXPECT_FALSE(info.bold());
  EXPECT_FALSE(info.italic());
}

TEST(FontMappingTest, BoldYaHeiIsBoldSansCjk) {
  const QFont font = ToQFont(MakeLogFont("微软雅黑", 14, kBoldWeight));
  const QFontInfo info(font);
  EXPECT_EQ(info.family(), kSansCjk);
  EXPECT_EQ(info.weight(), QFont::Bold);
  EXPECT_TRUE(info.bold());
  EXPECT_EQ(info.pixelSize(), 14);
}

TEST(FontMappingTest, TheDefaultGuiFontIsNinePointSansCjk) {
  const QFont gui = DefaultGuiFont();
  const QFontInfo info(gui);
  EXPECT_EQ(info.family(), kSansCjk);
  EXPECT_EQ(info.pixelSize(), 12);  // 9 points at 96 dpi
  EXPECT_EQ(info.weight(), QFont::Normal);
  // Empty and damaged values show it too.
  EXPECT_EQ(ToQFont(BytesView{}), gui);
  EXPECT_EQ(ToQFont(Bytes(59, 0xFF)), gui);
  // Height 0 leaves the size to the default.
  LogFont no_size = MakeLogFont("宋体", 0, kNormalWeight);
  EXPECT_EQ(ToQFont(no_size).pixelSize(), 12);
}

TEST(FontMappingTest, APositiveHeightIsTheCellHeight) {
  LogFont cell = MakeLogFont("宋体", 14, kNormalWeight);
  // Turning a record's height positive makes it a cell height: the glyph pixel size must come out
  // below 20 while the line height stays within one pixel of 20.
  cell.height = 20;
  const QFont font = ToQFont(cell);
  EXPECT_LT(font.pixelSize(), 20);
  EXPECT_NEAR(QFontMetrics(font).height(), 20, 1);
}

TEST(FontMappingTest, QFontSurvivesTheRecordAndBack) {
  struct Case {
    QString family;
    int pixels;
    QFont::Weight weight;
    bool italic, underline, strike_out;
  };
  const Case cases[] = {
      {kSerifCjk, 14, QFont::Normal, false, false, false},
      {kSansCjk, 16, QFont::Bold, true, false, false},
      {kSansCjk, 9, QFont::Light, false, true, true},
      {kSerifCjk, 30, QFont::DemiBold, true, true, false},
      {kSansCjk, 12, QFont::Black, false, false, true},
  };
  for (const Case& c : cases) {
    QFont original(c.family);
    original.setPixelSize(c.pixels);
    original.setWeight(c.weight);
    original.setItalic(c.italic);
    original.setUnderline(c.underline);
    original.setStrikeOut(c.strike_out);
    for (int dpi : {96, 120}) {
      // A pixel-sized font is stored as a negative height of its pixel count at both resolutions,
      // because pixels do not depend on dpi.
      const LogFont record = FromQFont(original, dpi);
      EXPECT_EQ(record.height, -c.pixels);
      // The record also passes through its byte form and FromBytes, so the byte layout must keep
      // the family, weight and each style flag.
      const QFont back = ToQFont(*LogFont::FromBytes(record.ToBytes()));
      EXPECT_EQ(back.family(), c.family);
      EXPECT_EQ(back.pixelSize(), c.pixels);
      EXPECT_EQ(back.weight(), c.weight);
      EXPECT_EQ(back.italic(), c.italic);
      EXPECT_EQ(back.underline(), c.underline);
      EXPECT_EQ(back.strikeOut(), c.strike_out);
    }
  }
}

TEST(FontMappingTest, PointSizedFontsBecomePixelsAtTheGivenResolution) {
  QFont font(kSerifCjk);
  font.setPointSizeF(10.5);
  // 10.5 points × 96 / 72 = 14 pixels; at 120 dpi it is 17.5, and at dpi 0 the result matches 96.
  EXPECT_EQ(FromQFont(font, 96).height, -14);
  EXPECT_EQ(FromQFont(font, 120).height, -18);  // 17.5 rounds up
  EXPECT_EQ(FromQFont(font, 0).height, -14);
}

TEST(FontMappingTest, UnknownFacesPassThroughToFontconfig) {
  LogFont record = MakeLogFont("DejaVu Sans Mono", 13, kNormalWeight);
  EXPECT_EQ(QFontInfo(ToQFont(record)).family(), QStringLiteral("DejaVu Sans Mono"));

  record.face = "No Such Face";
  // The QFont keeps the requested name even though QFontInfo resolves it to some installed family,
  // and FromQFont writes that requested name back, not the substitute.
  const QFont unknown = ToQFont(record);
  EXPECT_EQ(unknown.family(), QStringLiteral("No Such Face"));
  EXPECT_FALSE(QFontInfo(unknown).family().isEmpty());  // something installed stands in
  EXPECT_EQ(FromQFont(unknown, 96).face, "No Such Face");
}

TEST(FontMappingTest, FamiliesTooLongForTheRecordBecomeTheDefaultFace) {
  const QFont font(QString(32, QLatin1Char('a')));
  // 32 ASCII characters do not fit the record's face field, so the default face name is written
  // instead.
  EXPECT_EQ(FromQFont(font, 96).face, kDefaultFaceName);
  // A Chinese family is measured in GBK bytes: 15 characters are 30 bytes.
  const QString fifteen = QString(15, QChar(u'字'));
  EXPECT_EQ(FromQFont(QFont(fifteen), 96).face, Utf16ToGbk(fifteen.toStdU16String()));
  // 16 characters are 32 GBK bytes, so they fall back while 15 (30 bytes) fit.
  EXPECT_EQ(FromQFont(QFont(fifteen + QChar(u'字')), 96).face, kDefaultFaceName);
}

}  // namespace
}  // namespace tsx
