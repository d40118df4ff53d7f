#pragma once
// Font values: the 60-byte LOGFONTA record that font properties hold, and the
// field-by-field access the property service offers on it.
//
// A font value is a byte set. Empty means "the default GUI font"; a byte set
// of any size other than 60 is not a font and reads as that default too, so a
// damaged value never reaches the toolkit.
//
// Sizes in points and heights in pixels convert at the screen's vertical
// resolution `dpi` (pixels per inch, 96 on a standard screen), rounded the way
// MulDiv rounds. A negative height is the character height in pixels (what
// the program stores); a positive one is a cell height, which these field
// reads treat as if it were the character height.

#include <cstdint>
#include <optional>

#include "runtime/core/Text.h"
#include "runtime/core/Value.h"

namespace tsx {

inline constexpr std::size_t kLogFontSize = 60;
inline constexpr std::size_t kFaceNameField = 32;  // bytes, with the closing zero
inline constexpr std::size_t kMaxFaceNameLength = kFaceNameField - 1;
inline constexpr int kStandardDpi = 96;

inline constexpr std::int32_t kNormalWeight = 400;
inline constexpr std::int32_t kBoldWeight = 700;
inline constexpr std::uint8_t kGb2312CharSet = 134;

// The face an empty or over-long face name is replaced by.
inline constexpr TextView kDefaultFaceName = "宋体";

// The default GUI font: 9 points in a sans face, the one the toolkit shows
// for an empty font value, so that an empty value and its record look alike.
inline constexpr int kDefaultGuiFontPoints = 9;
inline constexpr TextView kDefaultGuiFaceName = "微软雅黑";

struct LogFont {
  std::int32_t height = 0;  // < 0: character height in pixels; > 0: cell height
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold, 0 the face's own
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  Text face;  // GBK, at most 31 bytes

  // The record, little-endian, the face zero-padded to 32 bytes; a face over
  // 31 bytes is stored as the default face.
  Bytes ToBytes() const;
  // nullopt for anything but a 60-byte record (the default GUI font). A face
  // without a closing zero within its 32 bytes reads as the default face;
  // bytes after the closing zero are not kept.
  static std::optional<LogFont> FromBytes(BytesView bytes);

  bool IsBold() const { return weight >= kBoldWeight; }

  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// a * b / c rounded to the nearest integer, halves away from zero, with a
// 64-bit intermediate; -1 when c is 0 or the result does not fit (as MulDiv).
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// Stored height of a size in points, and back. A `dpi` of 0 or less counts as
// the standard 96.
std::int32_t PointsToHeight(int points, int dpi);
int HeightToPoints(std::int32_t height, int dpi);

// A font as the window templates give it: face, character height in pixels
// (stored as its negative) and weight, in the Chinese character set.
LogFont MakeLogFont(TextView face, int pixel_height, int weight);

// What an empty font value stands for, at the given screen resolution.
LogFont DefaultGuiLogFont(int dpi = kStandardDpi);

// The font a value stands for: its record, or the default GUI font.
LogFont ResolveLogFont(BytesView font, int dpi = kStandardDpi);

// A face name as a font may hold it: empty or longer than 31 bytes gives the
// default face.
Text NormaliseFaceName(TextView face);

// Field numbers of font property access.
namespace font_fields {
inline constexpr int kAll = -1;
inline constexpr int kSize = 0;  // points
inline constexpr int kBold = 1;
inline constexpr int kItalic = 2;
inline constexpr int kUnderline = 3;
inline constexpr int kStrikeOut = 4;
inline constexpr int kCharSet = 5;
inline constexpr int kFaceName = 6;
inline constexpr int kCount = 7;
}  // namespace font_fields

// The seven fields at once (field -1).
struct FontFields {
  int size_points = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int char_set = 0;
  Text face;
  friend bool operator==(const FontFields&, const FontFields&) = default;
};

FontFields ReadFontFields(BytesView font, int dpi);
// Sets all seven fields; the record's other fields are kept. The height and
// the weight change only when the size or the boldness differ from the
// font's, so writing back what was read gives the same record. A size the
// single-field write refuses leaves the font as it was.
Bytes WriteFontFields(BytesView font, const FontFields& fields, int dpi);

// Field -1 travels as a one-dimensional Array of seven Values, each with its
// own type (element code kVariant, like an automation array of variants):
// integer size, booleans bold, italic, underline, strike-out, integer
// character set, text face. The original 28-byte record held the face as a
// pointer, which a byte set cannot carry.
Value FontFieldsToValue(const FontFields& fields);
// nullopt unless the value is such an array (numbers are accepted for the
// integers and booleans).
std::optional<FontFields> FontFieldsFromValue(const Value& value);

// One field (0-6, or -1) of a font value. Sizes are integers, flags
// booleans, the character set an integer, the face a text. An unknown field
// gives the left-out Value.
Value ReadFontField(BytesView font, int field, int dpi);

// The font value with one field (0-6, or -1) replaced. Field 0 takes a size
// of 0 or more points (0: the face's default size), 1-4 a boolean or number
// (non-zero is true), 5 a number whose low byte is kept, 6 a text (empty or
// over 31 bytes: the default face). An unknown field, a value of the wrong
// type or a size below 0 or too large for a height leaves the font as it was. Writing to an empty
// or damaged value starts from the default GUI font.
Bytes WriteFontField(BytesView font, int field, const Value& value, int dpi);

}  // namespace tsx
