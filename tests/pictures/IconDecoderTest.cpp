/*
 * Builds one-entry icon and cursor files by hand and checks what DecodePicture makes of them. The
 * entry holds either a hand-written bitmap or a real PNG. MakeIconFile writes the directory and
 * MakeBitmapEntry writes the entry it points at. The test builders' Colours reads the result back
 * with the top row first. The last test patches single fields of a known-good file, so each case
 * breaks one field or part.
 */
#include <gtest/gtest.h>
#include <png.h>

#include "controls/picture/Picture.h"
#include "tests/pictures/PictureBuilders.h"

namespace tsx {
namespace {

using test::ByteWriter;
using test::Colours;

// An icon (type 1) or cursor (type 2) directory of one entry holding `image`.
Bytes MakeIconFile(int type, const Bytes& image, int hotspotX = 0, int hotspotY = 0) {
  ByteWriter w;
  w.U16(0).U16(type).U16(1);
  // The image offset is 22: the 6-byte directory header plus its single 16-byte entry, so the
  // image follows at once. For cursors the two 16-bit fields before the size carry the hotspot.
  w.U8(2).U8(2).U8(0).U8(0).U16(hotspotX).U16(hotspotY).U32(image.size()).U32(22);
  w.Raw(image);
  return w.bytes;
}

// A 2 x 2 bitmap entry: header with the doubled height, then rows and mask.
Bytes MakeBitmapEntry(int bitsPerPixel, const Bytes& palette, const Bytes& rows,
                      const Bytes& mask) {
  ByteWriter w;
  // Height 4 is twice the 2 rows, because the bitmap covers the colour rows and then the mask
  // rows. Compression, image size and resolutions stay zero, and colours used is the palette's
  // byte count over four.
  w.U32(40).U32(2).U32(4).U16(1).U16(bitsPerPixel).U32(0).U32(0).U32(0).U32(0);
  w.U32(palette.size() / 4).U32(0);
  w.Raw(palette).Raw(rows).Raw(mask);
  return w.bytes;
}

// Entries are blue, green, red, reserved: index 0 is 00 00 FF (red) and index 1 is FF 00 00
// (blue).
const Bytes kTwoColours = {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0};  // red, blue
// Bottom row: red blue; top row: blue red.
const Bytes kOneBitRows = {0b01000000, 0, 0, 0, 0b10000000, 0, 0, 0};
// Bottom row: second pixel transparent; top row: opaque.
const Bytes kMask = {0b01000000, 0, 0, 0, 0, 0, 0, 0};

TEST(IconDecoderTest, BitmapEntryTakesItsAlphaFromTheMask) {
  const std::optional<Picture> picture =
      DecodePicture(MakeIconFile(1, MakeBitmapEntry(1, kTwoColours, kOneBitRows, kMask)));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kIcon);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(picture->bitsPerPixel, 32);
  EXPECT_FALSE(picture->bottomUp);
  // Rows come back top first: blue and red, then red and the masked pixel, which keeps its blue
  // colour but gets alpha 0.
  EXPECT_EQ(Colours(*picture),
            (std::vector<std::uint32_t>{0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0x000000FF}));
}

TEST(IconDecoderTest, ThirtyTwoBitCursorKeepsItsOwnAlphaAndHotspot) {
  // Stored bottom row first as blue, green, red, alpha. For example {1,2,3,0x80} becomes
  // 0x80030201 and lands third in the top-first list.
  const Bytes rows = {1, 2, 3, 0x80, 4, 5, 6, 0xFF, 7, 8, 9, 0x00, 10, 11, 12, 0x40};
  const std::optional<Picture> picture =
      DecodePicture(MakeIconFile(2, MakeBitmapEntry(32, {}, rows, {}), 1, 0));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kCursor);
  EXPECT_EQ(picture->hotspotX, 1);
  EXPECT_EQ(picture->hotspotY, 0);
  EXPECT_EQ(Colours(*picture),
            (std::vector<std::uint32_t>{0x00090807, 0x400C0B0A, 0x80030201, 0xFF060504}));
}

TEST(IconDecoderTest, PngEntryIsDecodedAsPng) {
  const std::uint8_t rgba[] = {10, 20, 30, 40, 50, 60, 70, 255, 1, 2, 3, 0, 4, 5, 6, 128};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only reports the size needed; the second writes into a
  // buffer of that size.
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
  Bytes png(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr));
  const std::optional<Picture> picture = DecodePicture(MakeIconFile(1, png));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kIcon);
  // Alpha stays straight: 10,20,30,40 reads as 0x280A141E, and the fully transparent pixel keeps
  // its colour 1,2,3.
  EXPECT_EQ(Colours(*picture),
            (std::vector<std::uint32_t>{0x280A141E, 0xFF323C46, 0x00010203, 0x80040506}));
}

TEST(IconDecoderTest, MalformedFilesGiveNoPicture) {
  const Bytes entry = MakeBitmapEntry(1, kTwoColours, kOneBitRows, kMask);
  const Bytes good = MakeIconFile(1, entry);
  ASSERT_TRUE(DecodePicture(good));
  const auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + at);
    return b;
  };
  // Offsets in the good file: 14 is the entry's size, 18 its offset, and 22 + 8 the bitmap
  // header's height. FF 01 00 00 claims 511 bytes against a 64-byte entry, and FC FF FF FF is -4.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"directory only", Bytes(good.begin(), good.begin() + 10)},
      {"entry past the end", patched(18, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"entry size past the end", patched(14, {0xFF, 0x01, 0, 0})},
      {"entry of size zero", patched(14, {0, 0, 0, 0})},
      {"mask missing", MakeIconFile(1, MakeBitmapEntry(1, kTwoColours, kOneBitRows, {}))},
      {"negative height", patched(22 + 8, {0xFC, 0xFF, 0xFF, 0xFF})},
      {"palette missing", MakeIconFile(1, MakeBitmapEntry(1, {}, kOneBitRows, kMask))},
      {"broken PNG entry", MakeIconFile(1, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0})},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

}  // namespace
}  // namespace tsx
