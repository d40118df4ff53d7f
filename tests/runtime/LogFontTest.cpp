/*
 * Tests the fixed-size font record. It checks the byte layout, the round trip through FromBytes,
 * and the fallback to the default GUI font for any other length. It also covers MulDiv rounding,
 * the conversions between points and pixels, and ReadFontField/WriteFontField, which expose one
 * field or all seven at once as Values. Writes must leave the other fields alone, return the input
 * unchanged on a bad value, and be exact inverses of reads, so that a read-then-write cycle never
 * drifts.
 */
#include "runtime/core/LogFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace tsx {
namespace {

// Every field gets a different value, and width's four bytes all differ, so a field written at the
// wrong offset or in the wrong byte order shows up in the layout test.
LogFont EveryFieldDistinct() {
  LogFont font;
  font.height = -14;
  font.width = 0x01020304;
  font.escapement = 900;
  font.orientation = -900;
  font.weight = 700;
  font.italic = 1;
  font.underline = 2;
  font.strike_out = 3;
  font.char_set = kGb2312CharSet;
  font.out_precision = 5;
  font.clip_precision = 6;
  font.quality = 7;
  font.pitch_and_family = 8;
  font.face = "宋体";
  return font;
}

TEST(LogFontTest, RecordLayoutIsTheLittleEndianLogfontA) {
  const Bytes bytes = EveryFieldDistinct().ToBytes();
  ASSERT_EQ(bytes.size(), kLogFontSize);
  // The head is five 32-bit fields followed by eight single bytes, 20 + 8 = 28; the 32-byte face
  // field fills the rest of the record.
  const Bytes head(bytes.begin(), bytes.begin() + 28);
  const Bytes expected_head = {
      0xF2, 0xFF, 0xFF, 0xFF,  // height -14
      0x04, 0x03, 0x02, 0x01,  // width
      0x84, 0x03, 0x00, 0x00,  // escapement 900
      0x7C, 0xFC, 0xFF, 0xFF,  // orientation -900
      0xBC, 0x02, 0x00, 0x00,  // weight 700
      1,    2,    3,    134,   // italic, underline, strike-out, character set
      5,    6,    7,    8,     // precisions, quality, pitch and family
  };
  EXPECT_EQ(head, expected_head);
  // "宋体" in GBK, then zeros to the end of the 32-byte face field.
  EXPECT_EQ(bytes[28], 0xCB);
  EXPECT_EQ(bytes[29], 0xCE);
  EXPECT_EQ(bytes[30], 0xCC);
  EXPECT_EQ(bytes[31], 0xE5);
  // Everything after the four bytes of the two-character face must be zero.
  for (std::size_t i = 32; i < kLogFontSize; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(LogFontTest, RecordRoundTrips) {
  const LogFont font = EveryFieldDistinct();
  const auto read = LogFont::FromBytes(font.ToBytes());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, font);
  // Comparing bytes as well as fields catches a field that reads back equal but would be written
  // differently.
  EXPECT_EQ(read->ToBytes(), font.ToBytes());

  // The longest face that fits: 31 bytes, the field's last byte the zero.
  LogFont longest = font;
  longest.face = Text(31, 'A');
  EXPECT_EQ(LogFont::FromBytes(longest.ToBytes())->face, longest.face);
}

TEST(LogFontTest, AnythingButSixtyBytesIsTheDefaultGuiFont) {
  // The sizes straddle sixty on both sides and include 28, the head alone, and 120, two records;
  // the 0x41 filler keeps the contents from excusing a wrong length.
  for (std::size_t size : {0u, 1u, 28u, 59u, 61u, 120u}) {
    const Bytes bytes(size, 0x41);
    EXPECT_FALSE(LogFont::FromBytes(bytes).has_value()) << size;
    // The resolution is passed through, so the fallback at 120 dpi must be the 120 dpi default,
    // whose height is -15 rather than -12.
    EXPECT_EQ(ResolveLogFont(bytes, 120), DefaultGuiLogFont(120)) << size;
  }
  const LogFont gui = DefaultGuiLogFont();
  // -12 is 9 points at 96 dpi: 9 × 96 / 72 = 12 pixels, stored negative.
  EXPECT_EQ(gui.height, -12);  // 9 points at 96 dpi
  EXPECT_EQ(gui.weight, kNormalWeight);
  EXPECT_EQ(gui.face, kDefaultGuiFaceName);
  EXPECT_EQ(DefaultGuiLogFont(120).height, -15);
}

TEST(LogFontTest, FacesThatCannotBeStoredBecomeTheDefaultFace) {
  // A record whose face field has no closing zero.
  Bytes unterminated = EveryFieldDistinct().ToBytes();
  // Overwrites all 32 face bytes, including the place where the terminator would sit.
  std::memset(unterminated.data() + 28, 'X', 32);
  EXPECT_EQ(LogFont::FromBytes(unterminated)->face, kDefaultFaceName);

  // A face too long to store is not cut in the middle of a character.
  LogFont font = EveryFieldDistinct();
  font.face.clear();
  // Sixteen two-byte characters make 32 bytes, leaving no room for the terminator; the default
  // face is expected rather than 31 bytes ending in half a character.
  for (int i = 0; i < 16; ++i) font.face += "字";  // 32 bytes
  EXPECT_EQ(LogFont::FromBytes(font.ToBytes())->face, kDefaultFaceName);

  // An empty face in a record is kept as it is: the record is not ours to fix.
  font.face.clear();
  EXPECT_EQ(LogFont::FromBytes(font.ToBytes())->face, "");
}

TEST(LogFontTest, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    std::int32_t a, b, c, expected;
  };
  const Case cases[] = {
      {14, 72, 96, 11},
      {9, 96, 72, 12},
      {9, 120, 72, 15},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, -2, -3},
      {7, 1, 3, 2},
      {0, 5, 7, 0},
      {1, 1, 0, -1},                   // division by zero
      {0x7FFFFFFF, 2, 1, -1},          // overflow
      {0x40000000, 4, 2, -1},          // overflow
      {0x7FFFFFFF, 3, 3, 0x7FFFFFFF},  // 64-bit intermediate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

// Heights are negative pixel counts. Traced: 10 points at 96 dpi is 13.33 px, stored as -13, and
// 13 × 72 / 96 = 9.75 reads back as 10. A dpi of zero or below is treated as 96.
TEST(LogFontTest, PointsAndPixelsConvertAtTheScreenResolution) {
  struct Case {
    int points, dpi;
    std::int32_t height;
  };
  const Case cases[] = {
      {9, 96, -12},   {12, 96, -16}, {10, 96, -13},  // 13.33
      {9, 120, -15},                                 // 15.0
      {11, 120, -18},                                // 18.33
      {0, 96, 0},     {9, 0, -12},   {9, -5, -12},   // no resolution: standard screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointsToHeight(c.points, c.dpi), c.height) << c.points << "pt @" << c.dpi;
    EXPECT_EQ(HeightToPoints(c.height, c.dpi), c.points <= 0 ? 0 : c.points)
        << c.height << "px @" << c.dpi;
  }
  // Pixel heights that are no whole number of points round to the nearest.
  EXPECT_EQ(HeightToPoints(-14, 96), 11);   // 10.5
  // 14 × 72 / 120 = 8.4, and 16 × 72 / 120 = 9.6.
  EXPECT_EQ(HeightToPoints(-14, 120), 8);   // 8.4
  EXPECT_EQ(HeightToPoints(-16, 120), 10);  // 9.6
  // A positive (cell) height counts as the character height.
  EXPECT_EQ(HeightToPoints(16, 96), 12);
}

TEST(LogFontTest, TemplateFontsStoreTheNegativePixelHeight) {
  // MakeLogFont takes pixels, not points, so 14 is stored as -14 directly, and it sets the GB2312
  // character set.
  const LogFont font = MakeLogFont("微软雅黑", 14, kBoldWeight);
  EXPECT_EQ(font.height, -14);
  EXPECT_EQ(font.weight, 700);
  EXPECT_EQ(font.char_set, kGb2312CharSet);
  EXPECT_EQ(font.face, "微软雅黑");
  EXPECT_EQ(MakeLogFont("", 14, kNormalWeight).face, kDefaultFaceName);
}

class FontFieldTest : public ::testing::Test {
 protected:
  // A 14 px normal-weight record to start from; Written applies one write and parses the result,
  // so a test can inspect every field.
  Bytes song14_ = MakeLogFont("宋体", 14, kNormalWeight).ToBytes();

  LogFont Written(int field, const Value& value, int dpi = 96) const {
    return *LogFont::FromBytes(WriteFontField(song14_, field, value, dpi));
  }
};

TEST_F(FontFieldTest, ReadsEachField) {
  LogFont font = MakeLogFont("楷体", 16, 800);
  font.italic = 1;
  font.strike_out = 0xFF;  // any non-zero byte is on
  const Bytes bytes = font.ToBytes();
  // 16 px is 16 × 72 / 96 = 12 points at 96 dpi, and 16 × 72 / 120 = 9.6, read as 10, at 120 dpi.
  EXPECT_EQ(ReadFontField(bytes, font_fields::kSize, 96), Value(std::int32_t{12}));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kSize, 120), Value(std::int32_t{10}));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kBold, 96), Value(true));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kItalic, 96), Value(true));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kUnderline, 96), Value(false));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kStrikeOut, 96), Value(true));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kCharSet, 96), Value(std::int32_t{134}));
  EXPECT_EQ(ReadFontField(bytes, font_fields::kFaceName, 96), Value(Text("楷体")));
  // Field numbers outside the range read as left out rather than failing.
  EXPECT_TRUE(ReadFontField(bytes, 7, 96).IsLeftOut());
  EXPECT_TRUE(ReadFontField(bytes, -2, 96).IsLeftOut());

  // Weight 699 is not bold yet.
  EXPECT_EQ(ReadFontField(MakeLogFont("宋体", 14, 699).ToBytes(), font_fields::kBold, 96),
            Value(false));
  // An empty value reads as the default GUI font.
  EXPECT_EQ(ReadFontField({}, font_fields::kSize, 96), Value(std::int32_t{9}));
  EXPECT_EQ(ReadFontField({}, font_fields::kFaceName, 96), Value(Text(kDefaultGuiFaceName)));
}

TEST_F(FontFieldTest, WritesEachField) {
  // 12 points is 12 × 96 / 72 = 16 px at 96 dpi and 12 × 120 / 72 = 20 px at 120 dpi.
  EXPECT_EQ(Written(font_fields::kSize, std::int32_t{12}).height, -16);
  EXPECT_EQ(Written(font_fields::kSize, std::int32_t{12}, 120).height, -20);
  EXPECT_EQ(Written(font_fields::kSize, 12.9).height, -16);  // truncated to 12
  EXPECT_EQ(Written(font_fields::kSize, std::int32_t{0}).height, 0);
  EXPECT_EQ(Written(font_fields::kBold, true).weight, 700);
  EXPECT_EQ(Written(font_fields::kBold, std::int32_t{0}).weight, 400);
  // Any nonzero number stores 1.
  EXPECT_EQ(Written(font_fields::kItalic, std::int32_t{5}).italic, 1);
  EXPECT_EQ(Written(font_fields::kUnderline, true).underline, 1);
  EXPECT_EQ(Written(font_fields::kStrikeOut, true).strike_out, 1);
  EXPECT_EQ(Written(font_fields::kCharSet, std::int32_t{0x186}).char_set, 0x86);  // low byte
  EXPECT_EQ(Written(font_fields::kFaceName, Value(Text("黑体"))).face, "黑体");

  // Each write leaves the other fields alone.
  LogFont expected = *LogFont::FromBytes(song14_);
  expected.underline = 1;
  EXPECT_EQ(Written(font_fields::kUnderline, true), expected);
}

TEST_F(FontFieldTest, FaceNameRules) {
  struct Case {
    Text written, stored;
  };
  // An empty face becomes the default face; 31 bytes fit; 32 is one too many because the field
  // must keep its terminator.
  const Case cases[] = {
      {"", Text(kDefaultFaceName)},
      {Text(31, 'a'), Text(31, 'a')},
      {Text(32, 'a'), Text(kDefaultFaceName)},
      {"Noto Serif CJK SC", "Noto Serif CJK SC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written(font_fields::kFaceName, Value(c.written)).face, c.stored) << c.written;
  }
}

TEST_F(FontFieldTest, BadWritesLeaveTheFontAsItWas) {
  struct Case {
    int field;
    Value value;
  };
  // Covers a negative size, a size with no 32-bit pixel height, text or a left-out value where a
  // number is wanted, wrong value types, NaN, field numbers outside the range, and a scalar given
  // for kAll.
  const Case cases[] = {
      {font_fields::kSize, std::int32_t{-1}},
      {font_fields::kSize, std::int32_t{0x7FFFFFFF}},  // no 32-bit height
      {font_fields::kSize, Value(Text("12"))},
      {font_fields::kSize, Value()},
      {font_fields::kBold, Value(Text("true"))},
      {font_fields::kItalic, Value(Bytes{1})},
      {font_fields::kCharSet, std::numeric_limits<double>::quiet_NaN()},
      {font_fields::kFaceName, std::int32_t{1}},
      {7, std::int32_t{1}},
      {-2, std::int32_t{1}},
      {font_fields::kAll, std::int32_t{1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WriteFontField(song14_, c.field, c.value, 96), song14_) << "field " << c.field;
    // From an empty start a bad write stays empty, whereas a good write, as the next test shows,
    // starts from the default GUI font.
    EXPECT_TRUE(WriteFontField({}, c.field, c.value, 96).empty()) << "field " << c.field;
  }
}

TEST_F(FontFieldTest, WritingToAnEmptyOrDamagedValueStartsFromTheDefaultGuiFont) {
  LogFont expected = DefaultGuiLogFont(120);
  expected.italic = 1;
  EXPECT_EQ(*LogFont::FromBytes(WriteFontField({}, font_fields::kItalic, true, 120)), expected);
  // Fifty-nine bytes, one short of a record, count as damaged just like an empty value.
  const Bytes damaged(59, 0xEE);
  EXPECT_EQ(*LogFont::FromBytes(WriteFontField(damaged, font_fields::kItalic, true, 120)),
            expected);
}

TEST_F(FontFieldTest, WritingBackWhatWasReadChangesNothing) {
  // 14 px reads as 11 points, and 11 points would be 15 px; weight 900 reads
  // as bold, and bold would be 700. Neither may drift.
  LogFont font = MakeLogFont("宋体", 14, 900);
  font.quality = 5;
  const Bytes bytes = font.ToBytes();
  // Runs kAll and every single field at both resolutions. At 120 dpi, 14 px reads as 8.4, so 8
  // points, and 8 points would be 13.33 px; the write must still keep 14. Quality 5 is exposed by
  // no field, so it checks that untouched bytes survive.
  for (int field = font_fields::kAll; field < font_fields::kCount; ++field) {
    for (int dpi : {96, 120}) {
      EXPECT_EQ(WriteFontField(bytes, field, ReadFontField(bytes, field, dpi), dpi), bytes)
          << "field " << field << " @" << dpi;
    }
  }
}

TEST_F(FontFieldTest, AllFieldsTravelAsAnArrayOfSevenValues) {
  // The seven values come in this order: size in points, bold, italic, underline, strike-out,
  // character set, face. 14 px at 96 dpi is 10.5 points, rounded to 11.
  const Value all = ReadFontField(song14_, font_fields::kAll, 96);
  const Array* array = all.As<Array>();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->element, TypeCode::kVariant);
  EXPECT_EQ(array->dimensions, std::vector<std::uint32_t>{7});
  const std::vector<Value> expected = {
      std::int32_t{11}, false, false, false, false, std::int32_t{134}, Value(Text("宋体"))};
  EXPECT_EQ(array->items, expected);

  // 20 points at 96 dpi is 26.67 px, stored as -27; it reads back as 27 × 72 / 96 = 20.25, so 20.
  // The empty face is stored as the default face, so only the face differs on reading back.
  const FontFields fields{.size_points = 20,
                          .bold = true,
                          .italic = true,
                          .underline = false,
                          .strike_out = true,
                          .char_set = 1,
                          .face = ""};
  const LogFont written = *LogFont::FromBytes(
      WriteFontField(song14_, font_fields::kAll, FontFieldsToValue(fields), 96));
  EXPECT_EQ(written.height, -27);  // 26.67
  EXPECT_EQ(written.weight, 700);
  EXPECT_EQ(written.italic, 1);
  EXPECT_EQ(written.underline, 0);
  EXPECT_EQ(written.strike_out, 1);
  EXPECT_EQ(written.char_set, 1);
  EXPECT_EQ(written.face, kDefaultFaceName);
  FontFields read_back = fields;
  read_back.face = Text(kDefaultFaceName);
  EXPECT_EQ(ReadFontFields(written.ToBytes(), 96), read_back);

  // Arrays of the wrong length or with a value of the wrong type are refused.
  Array short_array = *array;
  short_array.items.pop_back();
  EXPECT_FALSE(FontFieldsFromValue(Value::FromArray(short_array)).has_value());
  Array face_not_text = *array;
  face_not_text.items[6] = std::int32_t{0};
  EXPECT_FALSE(FontFieldsFromValue(Value::FromArray(face_not_text)).has_value());
  Array size_not_number = *array;
  size_not_number.items[0] = Value(Text("9"));
  EXPECT_FALSE(FontFieldsFromValue(Value::FromArray(size_not_number)).has_value());
}

}  // namespace
}  // namespace tsx
