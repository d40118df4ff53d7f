/*
 * Serialises LogFont to and from its 60-byte little-endian form and offers whole-set and per-field
 * reads and writes on font byte sets. Every read and write goes through ResolveLogFont, so an
 * empty or wrongly sized value acts as the default GUI font, and every write re-serialises the
 * whole record. Values from the program are narrowed by a visitor that turns numbers and booleans
 * into integers and rejects anything else; a rejected write returns the input bytes unchanged. The
 * setters change height, weight and flags only when the requested state differs, which keeps
 * read-then-write round trips byte-identical.
 */
#include "runtime/core/LogFont.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace tsx {

namespace {

// Byte offsets inside the record.
constexpr std::size_t kHeightAt = 0, kWidthAt = 4, kEscapementAt = 8, kOrientationAt = 12,
                      kWeightAt = 16, kItalicAt = 20, kUnderlineAt = 21, kStrikeOutAt = 22,
                      kCharSetAt = 23, kOutPrecisionAt = 24, kClipPrecisionAt = 25, kQualityAt = 26,
                      kPitchAndFamilyAt = 27, kFaceAt = 28;
// The face is the last field and ends the record exactly; any change to the offsets must keep
// this.
static_assert(kFaceAt + kFaceNameField == kLogFontSize);

// Writes the least significant byte first; the cast to unsigned makes the shifts defined for
// negative values, so -12 is stored as F4 FF FF FF.
void PutInt32(Bytes& out, std::size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Reassembles the little-endian bytes; converting back to int32 restores negative heights.
std::int32_t GetInt32(BytesView in, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// A resolution of 0 or less falls back to 96, so conversions never divide by zero or flip sign.
int EffectiveDpi(int dpi) {
  return dpi > 0 ? dpi : kStandardDpi;
}

// A number or boolean as an integer, truncated toward zero; nullopt for any
// other type and for NaN.
struct IntegerVisitor {
  std::optional<std::int64_t> operator()(bool v) const { return v ? 1 : 0; }
  std::optional<std::int64_t> operator()(std::uint8_t v) const { return v; }
  std::optional<std::int64_t> operator()(std::int16_t v) const { return v; }
  std::optional<std::int64_t> operator()(std::int32_t v) const { return v; }
  std::optional<std::int64_t> operator()(std::int64_t v) const { return v; }
  std::optional<std::int64_t> operator()(float v) const { return FromFloating(v); }
  std::optional<std::int64_t> operator()(double v) const { return FromFloating(v); }
  template <typename T>
  std::optional<std::int64_t> operator()(const T&) const {
    return std::nullopt;
  }
  // Truncates toward zero, then clamps to ±9e18, which lies inside the int64 range, so the cast
  // cannot overflow; infinities are clamped as well.
  static std::optional<std::int64_t> FromFloating(double v) {
    if (std::isnan(v)) return std::nullopt;
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, std::trunc(v))));
  }
};

std::optional<std::int64_t> IntegerOf(const Value& value) {
  return std::visit(IntegerVisitor{}, value.storage());
}

// Saturated to 32 bits.
std::optional<std::int32_t> Int32Of(const Value& value) {
  // Example: 3e9 saturates to 2147483647, and -5.7 truncates to -5.
  const auto v = IntegerOf(value);
  if (!v) return std::nullopt;
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(*v < kMin ? kMin : (*v > kMax ? kMax : *v));
}

// Any non-zero integer is true; 0.5 truncates to 0 and so reads as false.
std::optional<bool> BooleanOf(const Value& value) {
  const auto v = IntegerOf(value);
  if (!v) return std::nullopt;
  return *v != 0;
}

// The setters keep the record unchanged when it already says the same, so
// that writing back what was read never drifts (14 px reads as 11 points,
// which would otherwise be written back as 15 px).
// False for a size that has no height: below 0, or too large for 32 bits.
bool SetSize(LogFont& font, int points, int dpi) {
  // MulDiv gives -1 when the pixel height does not fit, and a valid result is never negative here,
  // so this rejects sizes that have no height.
  if (points < 0 || MulDiv(points, EffectiveDpi(dpi), 72) < 0) return false;
  // Compares in points, not pixels: MulDiv(14, 72, 96) is 10.5 rounded to 11, while MulDiv(11, 96,
  // 72) is 14.67 rounded to 15.
  if (HeightToPoints(font.height, dpi) != points) font.height = PointsToHeight(points, dpi);
  return true;
}

// Weights below 700, including 0 and 600, count as not bold, so clearing boldness keeps such a
// weight; only a mismatch writes 400 or 700.
void SetBold(LogFont& font, bool bold) {
  if (font.IsBold() != bold) font.weight = bold ? kBoldWeight : kNormalWeight;
}

// Any non-zero byte counts as on; a stored value other than 1 is kept when the request agrees with
// it.
void SetFlag(std::uint8_t& flag, bool on) {
  if ((flag != 0) != on) flag = on ? 1 : 0;
}

}  // namespace

Bytes LogFont::ToBytes() const {
  // Zero-filled, so the face is padded and its closing zero is already in place.
  Bytes out(kLogFontSize, 0);
  PutInt32(out, kHeightAt, height);
  PutInt32(out, kWidthAt, width);
  PutInt32(out, kEscapementAt, escapement);
  PutInt32(out, kOrientationAt, orientation);
  PutInt32(out, kWeightAt, weight);
  out[kItalicAt] = italic;
  out[kUnderlineAt] = underline;
  out[kStrikeOutAt] = strike_out;
  out[kCharSetAt] = char_set;
  out[kOutPrecisionAt] = out_precision;
  out[kClipPrecisionAt] = clip_precision;
  out[kQualityAt] = quality;
  out[kPitchAndFamilyAt] = pitch_and_family;
  // A face too long for the field is stored as the default face, never cut
  // (a cut could split a character); the field always ends with a zero byte.
  const TextView stored = face.size() <= kMaxFaceNameLength ? TextView(face) : kDefaultFaceName;
  // In the face case at most 31 bytes are copied, so the zero-filled last byte of the field stays
  // as the terminator.
  std::memcpy(out.data() + kFaceAt, stored.data(), stored.size());
  return out;
}

std::optional<LogFont> LogFont::FromBytes(BytesView bytes) {
  // Any other size, empty included, is not a record; ResolveLogFont then falls back to the default
  // GUI font.
  if (bytes.size() != kLogFontSize) return std::nullopt;
  LogFont font;
  font.height = GetInt32(bytes, kHeightAt);
  font.width = GetInt32(bytes, kWidthAt);
  font.escapement = GetInt32(bytes, kEscapementAt);
  font.orientation = GetInt32(bytes, kOrientationAt);
  font.weight = GetInt32(bytes, kWeightAt);
  font.italic = bytes[kItalicAt];
  font.underline = bytes[kUnderlineAt];
  font.strike_out = bytes[kStrikeOutAt];
  font.char_set = bytes[kCharSetAt];
  font.out_precision = bytes[kOutPrecisionAt];
  font.clip_precision = bytes[kClipPrecisionAt];
  font.quality = bytes[kQualityAt];
  font.pitch_and_family = bytes[kPitchAndFamilyAt];
  const BytesView face_field = bytes.subspan(kFaceAt, kFaceNameField);
  // A face that decodes to all 32 bytes had no closing zero inside the field, and is replaced by
  // the default face below.
  const Text face = TextFromBytes(face_field);
  // Without its closing zero the name is cut off somewhere unknown.
  font.face = face.size() < kFaceNameField ? face : Text(kDefaultFaceName);
  return font;
}

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  std::int64_t num = static_cast<std::int64_t>(a) * b;
  std::int64_t den = c;
  // Moves the divisor's sign into the numerator, so the rounding below only depends on num's sign.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Adds half the divisor before truncating, which rounds halves away from zero: MulDiv(3, 1, 2)
  // is 2 and MulDiv(-3, 1, 2) is -2.
  const std::int64_t rounded = (num >= 0 ? num + den / 2 : num - den / 2) / den;
  // The lower bound is -INT32_MAX, not INT32_MIN, so negating any accepted result stays in range;
  // a result out of range gives -1, as c == 0 does.
  if (rounded > std::numeric_limits<std::int32_t>::max() ||
      rounded < -std::numeric_limits<std::int32_t>::max()) {
    return -1;
  }
  return static_cast<std::int32_t>(rounded);
}

std::int32_t PointsToHeight(int points, int dpi) {
  // Negated because the stored height is the character height; 9 points at 96 dpi gives -12.
  return -MulDiv(points, EffectiveDpi(dpi), 72);
}

int HeightToPoints(std::int32_t height, int dpi) {
  // A positive (cell) height is taken as the character height: a little
  // larger than the truth by the face's internal leading.
  const std::int32_t pixels = height < 0 ? -height : height;
  // Example at 96 dpi: height -12 gives 12 * 72 / 96 = 9 points.
  return MulDiv(pixels, 72, EffectiveDpi(dpi));
}

LogFont MakeLogFont(TextView face, int pixel_height, int weight) {
  LogFont font;
  // Stored as a negative number so that it is read as the character height, not the cell height.
  font.height = -pixel_height;
  font.weight = weight;
  font.char_set = kGb2312CharSet;
  font.face = NormaliseFaceName(face);
  return font;
}

LogFont DefaultGuiLogFont(int dpi) {
  LogFont font;
  // At 96 dpi this stores -12, which HeightToPoints reads back as 9 points.
  font.height = PointsToHeight(kDefaultGuiFontPoints, dpi);
  font.weight = kNormalWeight;
  font.char_set = kGb2312CharSet;
  font.face = Text(kDefaultGuiFaceName);
  return font;
}

LogFont ResolveLogFont(BytesView font, int dpi) {
  // Only an exact 60-byte value counts as a record.
  if (auto record = LogFont::FromBytes(font)) return *std::move(record);
  return DefaultGuiLogFont(dpi);
}

Text NormaliseFaceName(TextView face) {
  // Empty names and names over 31 bytes become the default face; nothing is ever truncated.
  if (face.empty() || face.size() > kMaxFaceNameLength) return Text(kDefaultFaceName);
  return Text(face);
}

FontFields ReadFontFields(BytesView font, int dpi) {
  // Any byte set yields fields, because a value that is not a record reads as the default GUI
  // font.
  const LogFont record = ResolveLogFont(font, dpi);
  return FontFields{.size_points = HeightToPoints(record.height, dpi),
                    .bold = record.IsBold(),
                    .italic = record.italic != 0,
                    .underline = record.underline != 0,
                    .strike_out = record.strike_out != 0,
                    .char_set = record.char_set,
                    .face = record.face};
}

Bytes WriteFontFields(BytesView font, const FontFields& fields, int dpi) {
  LogFont record = ResolveLogFont(font, dpi);
  // The size is checked first, so a refused size leaves every field as it was, not just the
  // height; the input bytes come back verbatim even when they are not a record.
  if (!SetSize(record, fields.size_points, dpi)) return Bytes(font.begin(), font.end());
  SetBold(record, fields.bold);
  SetFlag(record.italic, fields.italic);
  SetFlag(record.underline, fields.underline);
  SetFlag(record.strike_out, fields.strike_out);
  // Only the low byte is kept, so 390 becomes 134.
  record.char_set = static_cast<std::uint8_t>(fields.char_set);
  record.face = NormaliseFaceName(fields.face);
  return record.ToBytes();
}

Value FontFieldsToValue(const FontFields& fields) {
  Array array;
  array.element = TypeCode::kVariant;
  // Seven items in font_fields order, so FontFieldsFromValue can index them with the same
  // constants.
  array.dimensions = {font_fields::kCount};
  array.items = {Value(static_cast<std::int32_t>(fields.size_points)),
                 Value(fields.bold),
                 Value(fields.italic),
                 Value(fields.underline),
                 Value(fields.strike_out),
                 Value(static_cast<std::int32_t>(fields.char_set)),
                 Value(fields.face)};
  return Value::FromArray(std::move(array));
}

std::optional<FontFields> FontFieldsFromValue(const Value& value) {
  const Array* array = value.As<Array>();
  // A non-array, or an array with the wrong item count, rejects the whole value.
  if (array == nullptr || array->items.size() != font_fields::kCount) return std::nullopt;
  const auto& items = array->items;
  const auto size = Int32Of(items[font_fields::kSize]);
  const auto bold = BooleanOf(items[font_fields::kBold]);
  const auto italic = BooleanOf(items[font_fields::kItalic]);
  const auto underline = BooleanOf(items[font_fields::kUnderline]);
  const auto strike_out = BooleanOf(items[font_fields::kStrikeOut]);
  const auto char_set = Int32Of(items[font_fields::kCharSet]);
  // The face must already be Text; numbers are not turned into names.
  const Text* face = items[font_fields::kFaceName].As<Text>();
  // One unusable item rejects the whole set, so WriteFontFields never applies part of it.
  if (!size || !bold || !italic || !underline || !strike_out || !char_set || face == nullptr) {
    return std::nullopt;
  }
  return FontFields{.size_points = *size,
                    .bold = *bold,
                    .italic = *italic,
                    .underline = *underline,
                    .strike_out = *strike_out,
                    .char_set = *char_set,
                    .face = *face};
}

Value ReadFontField(BytesView font, int field, int dpi) {
  // Field -1 goes through ReadFontFields, so the combined read and the single-field reads agree.
  if (field == font_fields::kAll) return FontFieldsToValue(ReadFontFields(font, dpi));
  const LogFont record = ResolveLogFont(font, dpi);
  switch (field) {
    case font_fields::kSize:
      return static_cast<std::int32_t>(HeightToPoints(record.height, dpi));
    case font_fields::kBold:
      return record.IsBold();
    case font_fields::kItalic:
      return record.italic != 0;
    case font_fields::kUnderline:
      return record.underline != 0;
    case font_fields::kStrikeOut:
      return record.strike_out != 0;
    case font_fields::kCharSet:
      return static_cast<std::int32_t>(record.char_set);
    case font_fields::kFaceName:
      return record.face;
    default:
      // An unknown field number gives the empty Value, not an error.
      return Value();
  }
}

Bytes WriteFontField(BytesView font, int field, const Value& value, int dpi) {
  // Every refused write returns the input verbatim, including damaged inputs that are not records.
  const auto unchanged = [&] { return Bytes(font.begin(), font.end()); };
  if (field == font_fields::kAll) {
    const auto fields = FontFieldsFromValue(value);
    return fields ? WriteFontFields(font, *fields, dpi) : unchanged();
  }
  // From here on, an empty or damaged input gets the default GUI font's record, so a single-field
  // write always produces a full 60-byte record.
  LogFont record = ResolveLogFont(font, dpi);
  switch (field) {
    case font_fields::kSize: {
      const auto points = Int32Of(value);
      if (!points || !SetSize(record, *points, dpi)) return unchanged();
      break;
    }
    case font_fields::kBold:
    case font_fields::kItalic:
    case font_fields::kUnderline:
    case font_fields::kStrikeOut: {
      const auto on = BooleanOf(value);
      if (!on) return unchanged();
      // Only the line matching the field that reached this shared case runs.
      if (field == font_fields::kBold) SetBold(record, *on);
      if (field == font_fields::kItalic) SetFlag(record.italic, *on);
      if (field == font_fields::kUnderline) SetFlag(record.underline, *on);
      if (field == font_fields::kStrikeOut) SetFlag(record.strike_out, *on);
      break;
    }
    case font_fields::kCharSet: {
      const auto char_set = Int32Of(value);
      if (!char_set) return unchanged();
      // Only the low byte is kept, as in WriteFontFields.
      record.char_set = static_cast<std::uint8_t>(*char_set);
      break;
    }
    case font_fields::kFaceName: {
      const Text* face = value.As<Text>();
      if (face == nullptr) return unchanged();
      record.face = NormaliseFaceName(*face);
      break;
    }
    default:
      return unchanged();
  }
  // Re-serialises the whole record, so fields not exposed here, such as escapement and quality,
  // pass through unchanged.
  return record.ToBytes();
}

}  // namespace tsx
