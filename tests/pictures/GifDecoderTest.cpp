/*
 * Checks DecodePicture on GIF data built by hand: a published sample, large grey images, frames
 * with control extensions, and early-ending or malformed files. LzwEncode and WriteSubBlocks
 * produce the image data a GIF writer would, so code growth, table resets, interlace order and
 * frame fields can be checked against known indices. Decoded pixels are compared as 0xAARRGGBB,
 * with alpha 0xFF for opaque colours and 0 for transparent pixels.
 */
#include <gtest/gtest.h>

#include <map>

#include "controls/picture/Picture.h"
#include "tests/pictures/PictureBuilders.h"

namespace tsx {
namespace {

using test::ByteWriter;
using test::Colours;

// LZW as GIF writers do it, with the code size growing and a clear code when
// the table is full.
Bytes LzwEncode(const Bytes& indices, int minimumCodeSize) {
  // Codes are packed least significant bit first into buffer, and whole bytes leave from the
  // bottom. For {0, 1} with minimum size 2 the codes are clear 4, then 0, then 1, then end 5, each
  // 3 bits wide, giving the bytes 0x44 and 0x0A.
  Bytes out;
  std::uint32_t buffer = 0;
  int count = 0;
  int codeSize = minimumCodeSize + 1;
  const auto write = [&](int code) {
    buffer |= static_cast<std::uint32_t>(code) << count;
    count += codeSize;
    while (count >= 8) {
      out.push_back(buffer & 0xFF);
      buffer >>= 8;
      count -= 8;
    }
  };
  const int clear = 1 << minimumCodeSize;
  std::map<std::pair<int, int>, int> table;
  int next = clear + 2;
  write(clear);
  // Needs at least one index. prefix holds the code of the longest string matched so far.
  int prefix = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const auto found = table.find({prefix, indices[i]});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    // No entry extends the match, so emit it, record the match plus this index as the next code,
    // and restart matching from this index.
    write(prefix);
    table[{prefix, indices[i]}] = next++;
    // Code 4095 was just assigned, which fills the 12-bit table. A clear code, still written 12
    // bits wide, resets the table, and codes restart from clear + 2 at the minimum width.
    if (next == 4096) {
      write(clear);
      table.clear();
      next = clear + 2;
      codeSize = minimumCodeSize + 1;
    } else if (next > (1 << codeSize)) {
      ++codeSize;
    }
    prefix = indices[i];
  }
  write(prefix);
  // The end code follows the same rule one entry ahead, as though the last code had added an entry
  // too; 12 bits is the cap.
  if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
  write(clear + 1);
  // Flush the remaining bits, with zeros in the high end of the byte.
  if (count > 0) out.push_back(buffer & 0xFF);
  return out;
}

// Image data as sub-blocks of at most 255 bytes.
void WriteSubBlocks(ByteWriter& w, const Bytes& data) {
  // Each block starts with its length byte, so 600 bytes become blocks of 255, 255 and 90. The
  // zero-length block written last closes the data.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    w.U8(n).Raw(Bytes(data.begin() + at, data.begin() + at + n));
  }
  w.U8(0);
}

// Palette of 256 greys: index i is 0xii iiii.
using Byte = std::uint8_t;

Bytes GreyTable() {
  Bytes table;
  for (int i = 0; i < 256; ++i) table.insert(table.end(), {Byte(i), Byte(i), Byte(i)});
  return table;
}

TEST(GifDecoderTest, PublishedSampleDecodesExactly) {
  // The well-known 10 x 10 sample: white, red, blue, black table; a black
  // square on red and blue quarters.
  const Bytes file = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0A, 0x00, 0x0A, 0x00, 0x91, 0x00,
                      0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
                      0x00, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                      0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x00, 0x02, 0x16, 0x8C, 0x2D, 0x99,
                      0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0, 0x02, 0x75, 0xEC, 0x95, 0xFA, 0xA8,
                      0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0x00, 0x3B};
  // One character per pixel, top row first, each an index into colours below.
  const char* rows[] = {"1111122222", "1111122222", "1111122222", "1110000222", "1110000222",
                        "2220000111", "2220000111", "2222211111", "2222211111", "2222211111"};
  const std::uint32_t colours[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
  std::vector<std::uint32_t> expected;
  for (const char* row : rows) {
    for (const char* p = row; *p; ++p) expected.push_back(colours[*p - '0']);
  }
  const std::optional<Picture> picture = DecodePicture(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->kind, PictureKind::kGif);
  EXPECT_EQ(picture->width, 10);
  EXPECT_EQ(picture->height, 10);
  ASSERT_EQ(picture->frames.size(), 1u);
  EXPECT_EQ(Colours(picture->frames[0]), expected);
}

// A GIF with one full-screen image of the given indices and a 256-grey table.
Bytes MakeGreyGif(int width, int height, const Bytes& indices, bool interlaced) {
  ByteWriter w;
  // The packed byte 0xF7 declares a global table of 2^(7 + 1) = 256 entries, which GreyTable
  // supplies.
  w.Raw("GIF87a").U16(width).U16(height).U8(0xF7).U8(0).U8(0).Raw(GreyTable());
  // An image descriptor covering the whole screen, flag 0x40 for interlace, then LZW minimum code
  // size 8 for 8-bit indices.
  w.U8(0x2C).U16(0).U16(0).U16(width).U16(height).U8(interlaced ? 0x40 : 0).U8(8);
  Bytes stored = indices;
  if (interlaced) {
    stored.clear();
    // Interlaced rows are stored in four passes: every 8th row from 0, every 8th from 4, every 4th
    // from 2, then every 2nd from 1. The decoder must put them back in top-down order.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
      for (int y = start; y < height; y += step) {
        stored.insert(stored.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
      }
    }
  }
  WriteSubBlocks(w, LzwEncode(stored, 8));
  w.U8(0x3B);
  return w.bytes;
}

TEST(GifDecoderTest, LargeImagesFillTheCodeTableAndInterlaceIsUndone) {
  // Pseudo-random indices with some repetition: codes grow to 12 bits and the
  // table fills more than once.
  const int width = 97, height = 61;
  Bytes indices(width * height);
  std::uint32_t state = 12345;
  for (Byte& index : indices) {
    // A fixed linear congruential step, so every run sees the same indices.
    state = state * 1103515245 + 12345;
    // About one index in seven is 42, which gives repeated strings for the table; the rest come
    // from higher bits of the state.
    index = static_cast<Byte>((state >> 16) % 7 == 0 ? 42 : (state >> 20));
  }
  std::vector<std::uint32_t> expected;
  // Grey index i decodes as opaque 0xFFiiiiii.
  for (Byte index : indices) expected.push_back(0xFF000000u | index * 0x010101u);
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "progressive rows");
    const std::optional<Picture> picture =
        DecodePicture(MakeGreyGif(width, height, indices, interlaced));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(Colours(picture->frames[0]), expected);
  }
}

// Two frames: a 2 x 1 frame at (1, 1) with a local table, a delay of 0.25 s,
// colour 1 transparent and disposal 2; then a full-screen frame with no
// control extension. The file has no trailer.
Bytes MakeTwoFrameGif() {
  ByteWriter w;
  // A 3 x 2 screen; flags 0x80 declare a global table of 2 colours.
  w.Raw("GIF89a").U16(3).U16(2).U8(0x80).U8(0).U8(0);
  w.Raw({0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF});                      // global: black, white
  w.Raw({0x21, 0xFF, 11}).Raw("NETSCAPE2.0").Raw({3, 1, 0, 0, 0});  // looping, skipped
  // The packed byte puts disposal 2 above the transparency flag bit; delay 25 and transparent
  // index 1 follow.
  w.Raw({0x21, 0xF9, 4, (2 << 2) | 1, 25, 0, 1, 0});
  // Flags 0x81 declare a local table of 2^(1 + 1) = 4 colours.
  w.U8(0x2C).U16(1).U16(1).U16(2).U16(1).U8(0x81);
  w.Raw({0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF});  // 4 colours
  w.U8(2);
  WriteSubBlocks(w, LzwEncode({0, 1}, 2));
  w.Raw({0x21, 0xFE, 3}).Raw("hi!").U8(0);  // a comment
  // Flags 0 mean no local table, so the global black and white apply.
  w.U8(0x2C).U16(0).U16(0).U16(3).U16(2).U8(0).U8(2);
  WriteSubBlocks(w, LzwEncode({1, 1, 1, 0, 0, 0}, 2));
  return w.bytes;
}

TEST(GifDecoderTest, FramesKeepPositionDelayTransparencyAndDisposal) {
  const std::optional<Picture> picture = DecodePicture(MakeTwoFrameGif());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  ASSERT_EQ(picture->frames.size(), 2u);
  const GifFrame& first = picture->frames[0];
  EXPECT_EQ(first.left, 1);
  EXPECT_EQ(first.top, 1);
  EXPECT_EQ(first.width, 2);
  EXPECT_EQ(first.height, 1);
  EXPECT_EQ(first.delay, 25);
  EXPECT_EQ(first.transparentIndex, 1);
  EXPECT_EQ(first.disposal, 2);
  // Index 0 of the local table is opaque red. Index 1 is transparent and comes out as 0.
  EXPECT_EQ(Colours(first), (std::vector<std::uint32_t>{0xFFFF0000, 0x00000000}));
  const GifFrame& second = picture->frames[1];
  EXPECT_EQ(second.delay, 0);
  EXPECT_EQ(second.transparentIndex, -1);
  EXPECT_EQ(second.disposal, 0);
  EXPECT_EQ(Colours(second), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                                         0xFF000000, 0xFF000000, 0xFF000000}));
}

// A 2 x 2 image whose data holds only two indices still decodes; the two pixels never written stay
// 0.
TEST(GifDecoderTest, DataEndingEarlyLeavesTheRestTransparent) {
  ByteWriter w;
  w.Raw("GIF89a").U16(2).U16(2).U8(0x80).U8(0).U8(0).Raw({0, 0, 0, 255, 255, 255});
  w.U8(0x2C).U16(0).U16(0).U16(2).U16(2).U8(0).U8(2);
  WriteSubBlocks(w, LzwEncode({1, 1}, 2));
  w.U8(0x3B);
  const std::optional<Picture> picture = DecodePicture(w.bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Colours(picture->frames[0]),
            (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0, 0}));
}

TEST(GifDecoderTest, MalformedFilesGiveNoPicture) {
  const Bytes good = MakeTwoFrameGif();
  ASSERT_TRUE(DecodePicture(good));
  const auto header = [](int width, int height) {
    ByteWriter w;
    w.Raw("GIF89a").U16(width).U16(height).U8(0x80).U8(0).U8(0).Raw({0, 0, 0, 255, 255, 255});
    return w;
  };
  const auto withImage = [&](int left, int top, int width, int height, int codeSize,
                             const Bytes& lzw) {
    ByteWriter w = header(4, 4);
    w.U8(0x2C).U16(left).U16(top).U16(width).U16(height).U8(0).U8(codeSize);
    WriteSubBlocks(w, lzw);
    w.U8(0x3B);
    return w.bytes;
  };
  const Bytes twoPixels = LzwEncode({0, 1}, 2);
  // The unchanged builder decodes, so each case below fails only for what it alters.
  ASSERT_TRUE(DecodePicture(withImage(2, 2, 2, 1, 2, twoPixels)));
  ByteWriter noTable;
  // Flags 0 mean no global table, and the image descriptor adds no local one.
  noTable.Raw("GIF89a").U16(2).U16(1).U8(0).U8(0).U8(0);
  noTable.U8(0x2C).U16(0).U16(0).U16(2).U16(1).U8(0).U8(2);
  WriteSubBlocks(noTable, twoPixels);
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"header only", Bytes(good.begin(), good.begin() + 8)},
      {"cut in the first image", Bytes(good.begin(), good.begin() + 60)},
      {"cut in the second image", Bytes(good.begin(), good.end() - 3)},
      {"zero-size screen", withImage(0, 0, 0, 0, 2, twoPixels)},
      {"trailer only", header(4, 4).U8(0x3B).bytes},
      {"unknown block", header(4, 4).U8(0x99).bytes},
      {"frame past the right edge", withImage(3, 0, 2, 1, 2, twoPixels)},
      {"frame past the bottom", withImage(0, 4, 2, 1, 2, twoPixels)},
      {"zero-size frame", withImage(0, 0, 0, 1, 2, twoPixels)},
      {"code size 9", withImage(0, 0, 2, 1, 9, twoPixels)},
      {"first code is a table entry", withImage(0, 0, 2, 1, 2, {0x0E})},  // 6 first
      {"code beyond the table", withImage(0, 0, 2, 2, 2, {0xC4, 0x01})},  // clear, 0, 7
      {"index past a 2-colour table", withImage(0, 0, 2, 1, 2, LzwEncode({0, 3}, 2))},
      {"no colour table", noTable.bytes},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DecodePicture(bytes));
  }
}

}  // namespace
}  // namespace tsx
