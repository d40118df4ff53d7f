// Drawing-panel and picture operations on the live units.

#include "runtime/core/PanelOperations.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <algorithm>
#include <cstring>

#include "commands/FileCommands.h"
#include "commands/ValueText.h"
#include "controls/DrawPanel.h"
#include "controls/LoadedPictures.h"
#include "runtime/Application.h"
#include "runtime/WindowObject.h"
#include "runtime/WindowWidget.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

Unit& RequireUnit(WindowId window, UnitId unit) {
  return Application::Instance().RequireUnit(window, unit);
}

// A value that is not a unit reference raises errors::kMissingUnit. Otherwise its window and unit
// ids are resolved like a plain pair.
Unit& RequireUnit(const Value& reference) {
  const UnitRef* ref = reference.As<UnitRef>();
  if (ref == nullptr) RaiseRuntimeError(errors::kMissingUnit);
  return RequireUnit(ref->window, ref->unit);
}

// The panel behind the unit; nullptr for a unit of another type.
DrawPanel* PanelOf(Unit& unit) {
  return dynamic_cast<DrawPanel*>(&unit);
}

// The short codes of PanelDrawPicture, and the raster-operation codes they
// stand for.
std::uint32_t RasterCodeOf(OptionalInt operation) {
  // A left-out operation counts as code 1. Codes 1-5 index this table; any other number, including
  // 0 and negatives, is used as a raster-operation code by its bit pattern.
  static constexpr std::uint32_t kShortCodes[] = {0xCC0020, 0x330008, 0x660046, 0xEE0086, 0x8800C6};
  const std::int32_t code = operation.value_or(1);
  if (code >= 1 && code <= 5) return kShortCodes[code - 1];
  return static_cast<std::uint32_t>(code);
}

// Clear, DrawPixel, SetWritePosition and Write do nothing on a unit that is not a drawing panel,
// and GetPixel answers -1 for one.
void Clear(Unit& unit, OptionalInt left, OptionalInt top, OptionalInt width, OptionalInt height) {
  if (DrawPanel* panel = PanelOf(unit)) panel->Clear(left, top, width, height);
}

void DrawPixel(Unit& unit, std::int32_t x, std::int32_t y, std::int32_t color) {
  if (DrawPanel* panel = PanelOf(unit)) panel->DrawPixel(x, y, static_cast<std::uint32_t>(color));
}

std::int32_t GetPixel(Unit& unit, std::int32_t x, std::int32_t y) {
  DrawPanel* panel = PanelOf(unit);
  return panel ? panel->PixelAt(x, y) : -1;
}

void DrawPicture(Unit& unit, std::int32_t number, std::int32_t x, std::int32_t y, OptionalInt width,
                 OptionalInt height, OptionalInt operation) {
  DrawPanel* panel = PanelOf(unit);
  const UnitPicture* picture = LoadedPictures::Instance().Find(number);
  // A unit that is not a panel, or a number LoadPicture never gave or that was already unloaded,
  // draws nothing and raises no error.
  if (panel == nullptr || picture == nullptr) return;
  panel->DrawPicture(*picture, x, y, width, height, RasterCodeOf(operation));
}

void SetWritePosition(Unit& unit, OptionalInt x, OptionalInt y) {
  if (DrawPanel* panel = PanelOf(unit)) panel->SetWritePosition(x, y);
}

bool IsPrintable(const Value& value) {
  // Left-out arguments, byte sets, arrays, unit references and subroutines are skipped.
  return !(value.IsLeftOut() || value.Is<Bytes>() || value.Is<Array>() || value.Is<UnitRef>() ||
           value.Is<Subroutine>());
}

void Write(Unit& unit, std::span<const Value> values) {
  DrawPanel* panel = PanelOf(unit);
  if (panel == nullptr) return;
  for (const Value& value : values) {
    // Each printable value goes to the panel in its own Write call, as the text ValueToText gives;
    // no separator is added here.
    if (IsPrintable(value)) panel->Write(ValueToText(value));
  }
}

// What the unit shows inside its frame: a panel's kept image, a window's
// client area, a scrolling unit's viewport.
QImage ClientPictureOf(Unit& unit) {
  // A panel is asked first, for its kept image. A window unit grabs only its client widget. A
  // scroll area grabs its viewport, so its scroll bars are left out. Any other widget grabs its
  // contents rectangle, inside its frame margins.
  if (DrawPanel* panel = PanelOf(unit)) return panel->ClientImage();
  if (&unit == unit.window().window_unit())
    return unit.window().widget()->client()->grab().toImage();
  QWidget* w = unit.widget();
  // A unit without a widget gives a null image, which ClientPictureFile turns into empty bytes.
  if (w == nullptr) return {};
  if (auto* scroll = qobject_cast<QAbstractScrollArea*>(w)) {
    return scroll->viewport()->grab().toImage();
  }
  return w->grab(w->contentsRect()).toImage();
}

// A requested dimension: the natural one for 0 or none, a percentage of it
// (at least 10) for a negative one.
std::int64_t Dimension(OptionalInt requested, int natural) {
  // With a natural width of 200: none or 0 gives 200, 150 gives 150, -50 gives 100, and -5, raised
  // to 10 percent, gives 20. The work is done in 64 bits, so negating the int32 minimum cannot
  // overflow.
  if (!requested || *requested == 0) return natural;
  if (*requested > 0) return *requested;
  const std::int64_t percent = std::max<std::int64_t>(10, -std::int64_t{*requested});
  return natural * percent / 100;
}

// Little-endian, the order in which the bitmap format stores its numbers.
void PutU16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A Windows bitmap file: file header, BITMAPINFOHEADER, 24-bit rows
// bottom-up, each padded to 4 bytes.
Bytes BitmapFile(const QImage& picture) {
  // Converting to RGB32 makes every scanline an array of QRgb, whatever the source format.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 40, kPalette = 0;
  const std::uint32_t width = image.width(), height = image.height();
  // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and is stored in 16.
  const std::uint32_t stride = (width * 3 + 3) & ~3u;
  const std::uint32_t image_size = stride * height;
  Bytes out;
  out.reserve(kFileHeader + kInfoHeader + image_size);
  out.push_back('B');
  out.push_back('M');
  // With no palette, the pixels start right after the 14-byte file header and the 40-byte info
  // header, at offset 54.
  PutU32(out, kInfoHeader + kPalette + image_size + kFileHeader);  // the whole file
  PutU32(out, 0);
  PutU32(out, kInfoHeader + kPalette + kFileHeader);
  PutU32(out, kInfoHeader);
  PutU32(out, width);
  PutU32(out, height);  // positive: rows from the bottom
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // no compression
  PutU32(out, image_size);
  // Horizontal and vertical resolution, colours used and important colours are all left at 0.
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  // The last scanline goes first. Each pixel is written as blue, green, red, and each row ends
  // with its zero padding.
  for (int y = static_cast<int>(height) - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      out.push_back(static_cast<std::uint8_t>(qBlue(row[x])));
      out.push_back(static_cast<std::uint8_t>(qGreen(row[x])));
      out.push_back(static_cast<std::uint8_t>(qRed(row[x])));
    }
    out.insert(out.end(), stride - width * 3, 0);
  }
  return out;
}

Bytes ClientPictureFile(Unit& unit, OptionalInt width, OptionalInt height) {
  const QImage natural = ClientPictureOf(unit);
  if (natural.isNull()) return {};
  const std::int64_t w = Dimension(width, natural.width());
  const std::int64_t h = Dimension(height, natural.height());
  // Sizes are checked in 64 bits against kMaxPictureSide before they are narrowed to int for
  // scaling. A size that fails the check gives empty bytes, not an error.
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return {};
  // At the natural size the image is encoded as it is; any other size is stretched smoothly
  // without keeping the aspect ratio.
  if (w == natural.width() && h == natural.height()) return BitmapFile(natural);
  return BitmapFile(natural.scaled(static_cast<int>(w), static_cast<int>(h), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation));
}

}  // namespace

// Each public operation comes in two forms, one taking a unit-reference value and one a window and
// unit id. Both resolve the unit and pass it to the same helper.
void PanelClear(const Value& panel, OptionalInt left, OptionalInt top, OptionalInt width,
                OptionalInt height) {
  Clear(RequireUnit(panel), left, top, width, height);
}
void PanelClear(WindowId window, UnitId panel, OptionalInt left, OptionalInt top, OptionalInt width,
                OptionalInt height) {
  Clear(RequireUnit(window, panel), left, top, width, height);
}

void PanelDrawPixel(const Value& panel, std::int32_t x, std::int32_t y, std::int32_t color) {
  DrawPixel(RequireUnit(panel), x, y, color);
}
void PanelDrawPixel(WindowId window, UnitId panel, std::int32_t x, std::int32_t y,
                    std::int32_t color) {
  DrawPixel(RequireUnit(window, panel), x, y, color);
}

std::int32_t PanelGetPixel(const Value& panel, std::int32_t x, std::int32_t y) {
  return GetPixel(RequireUnit(panel), x, y);
}
std::int32_t PanelGetPixel(WindowId window, UnitId panel, std::int32_t x, std::int32_t y) {
  return GetPixel(RequireUnit(window, panel), x, y);
}

void PanelDrawPicture(const Value& panel, std::int32_t picture, std::int32_t x, std::int32_t y,
                      OptionalInt width, OptionalInt height, OptionalInt raster_operation) {
  DrawPicture(RequireUnit(panel), picture, x, y, width, height, raster_operation);
}
void PanelDrawPicture(WindowId window, UnitId panel, std::int32_t picture, std::int32_t x,
                      std::int32_t y, OptionalInt width, OptionalInt height,
                      OptionalInt raster_operation) {
  DrawPicture(RequireUnit(window, panel), picture, x, y, width, height, raster_operation);
}

void PanelSetWritePosition(const Value& panel, OptionalInt x, OptionalInt y) {
  SetWritePosition(RequireUnit(panel), x, y);
}
void PanelSetWritePosition(WindowId window, UnitId panel, OptionalInt x, OptionalInt y) {
  SetWritePosition(RequireUnit(window, panel), x, y);
}

void PanelWrite(const Value& panel, std::span<const Value> values) {
  Write(RequireUnit(panel), values);
}
// Lets a caller write a braced list of values; the span views the list's own elements for the
// length of the call.
void PanelWrite(const Value& panel, std::initializer_list<Value> values) {
  Write(RequireUnit(panel), std::span<const Value>(values.begin(), values.size()));
}
void PanelWrite(WindowId window, UnitId panel, std::span<const Value> values) {
  Write(RequireUnit(window, panel), values);
}

Bytes GetUnitPicture(const Value& unit, OptionalInt width, OptionalInt height) {
  return ClientPictureFile(RequireUnit(unit), width, height);
}
Bytes GetUnitPicture(WindowId window, UnitId unit, OptionalInt width, OptionalInt height) {
  return ClientPictureFile(RequireUnit(window, unit), width, height);
}

std::int32_t LoadPicture(const Value& file_or_bytes) {
  // An empty byte set, an empty file name or a file read that yields no bytes gives 0 without any
  // attempt to decode. Any value that is neither bytes nor text also gives 0.
  if (const Bytes* bytes = file_or_bytes.As<Bytes>()) {
    return bytes->empty() ? 0 : LoadedPictures::Instance().Add(*bytes);
  }
  if (const Text* name = file_or_bytes.As<Text>()) {
    if (name->empty()) return 0;
    const Bytes content = ReadFile(*name);
    return content.empty() ? 0 : LoadedPictures::Instance().Add(content);
  }
  return 0;
}

void UnloadPicture(std::int32_t picture) {
  // An unknown number is ignored, since Remove's false answer is dropped.
  LoadedPictures::Instance().Remove(picture);
}

}  // namespace tsx
