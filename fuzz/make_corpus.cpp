// Writes the seed corpus of the picture fuzz targets: a few small, valid
// pictures of every kind and of the variants each decoder handles, one file
// each, under <folder>/<format>/. PNG and JPEG come from libpng and libjpeg;
// BMP, GIF, PCX, ICO and CUR are laid out byte by byte.
//   make_corpus fuzz/corpus

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/PictureEncoders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a file in memory: every method appends to the end of bytes and returns the writer, so the
// fields of a header chain in the order they lie in the file.
struct Writer {
  Bytes bytes;
  Writer& U8(unsigned v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // Little-endian: U16(0x1234) appends 0x34 then 0x12, U32 writes its low word first, and U8 keeps
  // only the low eight bits it is given.
  Writer& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8); }
  Writer& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Writer& Raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  Writer& Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Writer& Fill(std::size_t n, unsigned v) {
    bytes.insert(bytes.end(), n, static_cast<std::uint8_t>(v));
    return *this;
  }
};

// A gradient with a pattern, so that compressors have something to keep.
Bytes Pixels(int width, int height, int channels) {
  Bytes pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        pixels.push_back(static_cast<std::uint8_t>((x * 37 + y * 91 + c * 60) ^ (x * y)));
      }
    }
  }
  return pixels;
}

Bytes EncodePng(int width, int height, png_uint_32 format) {
  // PNG_IMAGE_PIXEL_SIZE counts bytes, not channels: 1 index byte for a colormapped format, and
  // two generated bytes per component for the 16-bit linear one, so the buffer matches what libpng
  // reads for width x height pixels.
  Bytes pixels = Pixels(width, height, PNG_IMAGE_PIXEL_SIZE(format));
  Bytes colormap;
  // A 16-entry map with the format's sample channels, and every generated index reduced modulo 16
  // so it names an entry.
  if (format & PNG_FORMAT_FLAG_COLORMAP) {
    colormap = Pixels(16, 1, PNG_IMAGE_SAMPLE_CHANNELS(format));
    for (auto& index : pixels) index %= 16;
  }
  Bytes png = tsx::testing::EncodePng(width, height, format, pixels.data(),
                                      colormap.empty() ? nullptr : colormap.data(),
                                      colormap.empty() ? 0 : 16);
  // An empty result is taken as refusal and ends the tool with status 1.
  if (png.empty()) {
    std::fprintf(stderr, "PNG: libpng refused %dx%d\n", width, height);
    std::exit(1);
  }
  return png;
}

Bytes EncodeJpeg(const tsx::testing::JpegOptions& o) {
  const Bytes pixels = Pixels(o.width, o.height, o.gray ? 1 : 3);
  return tsx::testing::EncodeJpeg(o, pixels.data());
}

// A BMP file with a header of `headerSize` bytes (12: the old core header).
Bytes MakeBmp(int width, int height, int bits, std::uint32_t compression, const Bytes& palette,
              const Bytes& pixels, std::initializer_list<std::uint32_t> masks = {},
              std::uint32_t headerSize = 40) {
  // Pixel data starts after the 14-byte file header, the info header, any 32-bit masks and the
  // palette; for 8bit.bmp that is 14 + 40 + 0 + 1024 = 1078.
  const std::uint32_t offset = 14 + headerSize + 4 * masks.size() + palette.size();
  Writer w;
  w.Raw("BM").U32(offset + pixels.size()).U32(0).U32(offset);
  if (headerSize == 12) {
    w.U32(12).U16(width).U16(height).U16(1).U16(bits);
  } else {
    w.U32(headerSize).U32(width).U32(height).U16(1).U16(bits).U32(compression);
    w.U32(pixels.size()).U32(2835).U32(2835).U32(palette.size() / 4).U32(0);
    // Pads a larger header with zeros after its first 40 bytes; for 32bit_v5_alpha.bmp, headerSize
    // 108 adds 68 zeros and the four masks follow, 124 bytes in all after the file header.
    w.Fill(headerSize - 40, 0);
  }
  for (std::uint32_t mask : masks) w.U32(mask);
  w.Raw(palette).Raw(pixels);
  return w.bytes;
}

Bytes Palette(int entries, int entrySize) {
  Bytes palette;
  for (int i = 0; i < entries; ++i) {
    for (int c = 0; c < entrySize; ++c)
      palette.push_back(static_cast<std::uint8_t>(i * 53 + c * 90));
  }
  return palette;
}

// Rows of width x bits, padded to 4 bytes, filled with a pattern.
Bytes Rows(int width, int height, int bits, unsigned modulo = 256) {
  // Each row's bits are rounded up to whole 32-bit words: 13 pixels at 1 bit give 4 bytes, 3
  // pixels at 24 bits give 72 bits, so 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes rows(stride * height);
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<std::uint8_t>((i * 29) % modulo);
  return rows;
}

// A GIF frame's LZW data: codes of minimumCodeSize + 1 bits with a clear code
// before every few indices, so that the code size never grows.
Bytes LzwData(const Bytes& indices, int minimumCodeSize) {
  // With minimumCodeSize 2 the clear code is 4, the end code 5, codes are 3 bits and clear - 3 is
  // 1, so a clear precedes every index; with 3 (an 8-colour table) codes are 4 bits and a clear
  // comes every 5 indices. Callers pass at least 2, which keeps clear - 3 positive.
  const int clear = 1 << minimumCodeSize;
  const int bits = minimumCodeSize + 1;
  Bytes out;
  std::uint32_t buffer = 0;
  int count = 0;
  const auto put = [&](int code) {
    // Codes are packed from the least significant bit up, and whole bytes leave as soon as eight
    // bits wait, so count stays below 8 between calls.
    buffer |= static_cast<std::uint32_t>(code) << count;
    count += bits;
    while (count >= 8) {
      out.push_back(buffer & 0xFF);
      buffer >>= 8;
      count -= 8;
    }
  };
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i % (clear - 3) == 0) put(clear);
    put(indices[i]);
  }
  put(clear + 1);
  if (count > 0) out.push_back(buffer & 0xFF);
  return out;
}

void SubBlocks(Writer& w, const Bytes& data) {
  // Sub-blocks of at most 255 bytes, each led by its length, then a zero-length block ends the
  // chain; 300 bytes become blocks of 255 and 45, then 0.
  for (std::size_t i = 0; i < data.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - i);
    w.U8(n).Raw(Bytes(data.begin() + i, data.begin() + i + n));
  }
  w.U8(0);
}

void GifImage(Writer& w, int left, int top, int width, int height, bool interlaced,
              int localTableBits) {
  w.U8(0x2C).U16(left).U16(top).U16(width).U16(height);
  // 0x80 marks a local colour table of 2^(low bits + 1) entries, so 3 bits give 0x82 and 8
  // entries; 0x40 marks interlaced rows.
  w.U8((localTableBits ? 0x80 | (localTableBits - 1) : 0) | (interlaced ? 0x40 : 0));
  const int colours = localTableBits ? 1 << localTableBits : 4;
  if (localTableBits) w.Raw(Palette(colours, 3));
  Bytes indices(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = (i * 7 + i / width) % colours;
  const int minimumCodeSize = std::max(2, localTableBits);
  w.U8(minimumCodeSize);
  SubBlocks(w, LzwData(indices, minimumCodeSize));
}

Bytes MakeGif(bool animated) {
  Writer w;
  // Logical screen 6 x 5; flags 0x81 announce a global table of 4 entries, then background index 0
  // and aspect 0.
  w.Raw(animated ? "GIF89a" : "GIF87a").U16(6).U16(5).U8(0x81).U8(0).U8(0);
  w.Raw(Palette(4, 3));
  if (!animated) {
    GifImage(w, 0, 0, 6, 5, false, 0);
    return w.U8(0x3B).bytes;
  }
  w.U8(0x21).U8(0xFF).U8(11).Raw("NETSCAPE2.0").U8(3).U8(1).U16(0).U8(0);
  // 0x09 is 2 << 2 | 1, disposal 2 with the transparency flag set; the delay is 10 hundredths of a
  // second.
  w.U8(0x21).U8(0xF9).U8(4).U8(0x09).U16(10).U8(2).U8(0);  // restore, transparent 2
  GifImage(w, 0, 0, 6, 5, true, 0);
  w.U8(0x21).U8(0xFE).U8(3).Raw("hi!").U8(0);             // comment
  w.U8(0x21).U8(0xF9).U8(4).U8(0x0C).U16(0).U8(0).U8(0);  // restore previous
  // This frame, 3 x 3 at (2, 1), ends at column 5 and row 4, inside the 6 x 5 screen as
  // CheckPicture requires, and brings its own 8-entry table.
  GifImage(w, 2, 1, 3, 3, false, 3);
  return w.U8(0x3B).bytes;
}

// A PCX file: 128-byte header, run-length rows, and the 256-colour palette
// for 8 bits per pixel.
Bytes MakePcx(int width, int height, int bits) {
  // Row bytes rounded up to an even count: 7 pixels at 8 bits give 8; 19 pixels at 1 bit give 3,
  // so 4.
  const int bytesPerLine = ((width * bits + 7) / 8 + 1) / 2 * 2;
  Writer w;
  w.U8(0x0A).U8(bits == 8 ? 5 : 3).U8(1).U8(bits).U16(0).U16(0).U16(width - 1).U16(height - 1);
  // These fields complete the 128-byte header and put the plane count 1 at offset 65 and
  // bytesPerLine at 66, where DecodePcx reads them.
  w.U16(72).U16(72).Fill(48, 0).U8(0).U8(1).U16(bytesPerLine).U16(1).Fill(58, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < bytesPerLine; ++x) {
      const unsigned value = (x / 3 + y) * 0x45 & 0xFF;
      if (x % 3 == 0) {
        w.U8(0xC3).U8(value);  // a run of three
        x += 2;
      } else {
        w.U8(0xC1).U8(value);
      }
    }
  }
  // Marker 0x0C and 256 three-byte entries, the 769 bytes DecodePcx takes from the end; 1-bit
  // files get none.
  if (bits == 8) w.U8(0x0C).Raw(Palette(256, 3));
  return w.bytes;
}

// An icon or cursor file holding one image.
Bytes MakeIconFile(int type, int width, int height, const Bytes& image) {
  Writer w;
  w.U16(0).U16(type).U16(1);
  w.U8(width).U8(height).U8(0).U8(0);
  w.U16(type == 2 ? 3 : 1).U16(type == 2 ? 2 : 32);  // hotspot, or planes and bits
  // The image follows the 6-byte directory and its single 16-byte entry, so it starts at offset
  // 22.
  w.U32(image.size()).U32(22);
  return w.Raw(image).bytes;
}

// A bitmap entry: header with double height, palette, XOR rows, AND mask.
Bytes IconBitmap(int width, int height, int bits) {
  Writer w;
  // The height is doubled because XOR rows and AND mask are stacked; the five zero words complete
  // the 40-byte header.
  w.U32(40).U32(width).U32(height * 2).U16(1).U16(bits).U32(0);
  w.U32(0).U32(0).U32(0).U32(0).U32(0);
  if (bits <= 8) w.Raw(Palette(1 << bits, 4));
  w.Raw(Rows(width, height, bits));
  // A 1-bit mask with rows padded to 4 bytes, filled with the same pattern as other rows, so both
  // mask states occur.
  Bytes mask = Rows(width, height, 1);
  return w.Raw(mask).bytes;
}

void Save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];

  const auto png = root / "png";
  Save(png, "rgba.png", EncodePng(7, 5, PNG_FORMAT_RGBA));
  Save(png, "rgb.png", EncodePng(9, 4, PNG_FORMAT_RGB));
  Save(png, "gray.png", EncodePng(5, 5, PNG_FORMAT_GRAY));
  Save(png, "gray_alpha.png", EncodePng(4, 3, PNG_FORMAT_GA));
  Save(png, "palette.png", EncodePng(6, 6, PNG_FORMAT_RGB_COLORMAP));
  Save(png, "linear16.png", EncodePng(3, 3, PNG_FORMAT_LINEAR_RGB_ALPHA));

  const auto jpeg = root / "jpeg";
  Save(jpeg, "baseline.jpg", EncodeJpeg({.width = 8, .height = 8}));
  Save(jpeg, "subsampled.jpg", EncodeJpeg({.width = 17, .height = 9, .subsampled = true}));
  Save(jpeg, "progressive.jpg", EncodeJpeg({.width = 16, .height = 12, .progressive = true}));
  Save(jpeg, "gray.jpg", EncodeJpeg({.width = 10, .height = 6, .gray = true}));
  Save(jpeg, "restart.jpg",
       EncodeJpeg({.width = 24, .height = 16, .restart_rows = 1, .optimize = true}));

  const auto bmp = root / "bmp";
  Save(bmp, "1bit.bmp", MakeBmp(13, 3, 1, 0, Palette(2, 4), Rows(13, 3, 1)));
  Save(bmp, "4bit.bmp", MakeBmp(5, 3, 4, 0, Palette(16, 4), Rows(5, 3, 4)));
  Save(bmp, "8bit.bmp", MakeBmp(3, 2, 8, 0, Palette(256, 4), Rows(3, 2, 8)));
  Save(bmp, "16bit.bmp", MakeBmp(3, 2, 16, 0, {}, Rows(3, 2, 16)));
  Save(bmp, "24bit.bmp", MakeBmp(3, 3, 24, 0, {}, Rows(3, 3, 24)));
  Save(bmp, "32bit_bitfields.bmp",
       MakeBmp(2, 2, 32, 3, {}, Rows(2, 2, 32), {0x00FF0000, 0x0000FF00, 0x000000FF}));
  Save(bmp, "32bit_v5_alpha.bmp",
       MakeBmp(2, 2, 32, 3, {}, Rows(2, 2, 32), {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
               124 - 16));
  // The 12-byte core header takes 3-byte palette entries, so pixel data starts at 14 + 12 + 768 =
  // 794.
  Save(bmp, "core_header.bmp", MakeBmp(4, 2, 8, 0, Palette(256, 3), Rows(4, 2, 8), {}, 12));
  {
    // Runs, an absolute run, a move, end of row and end of bitmap.
    const Bytes rle8 = {3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 0, 2, 1, 1, 2, 7, 0, 1};
    Save(bmp, "rle8.bmp", MakeBmp(6, 3, 8, 1, Palette(8, 4), rle8));
    const Bytes rle4 = {2, 0x12, 0, 4, 0x34, 0x56, 0, 0, 6, 0x77, 0, 1};
    Save(bmp, "rle4.bmp", MakeBmp(6, 2, 4, 2, Palette(16, 4), rle4));
  }
  Bytes topDown = MakeBmp(3, 2, 24, 0, {}, Rows(3, 2, 24));
  // Bytes 22 to 25 hold the height (14-byte file header, 4-byte header size, 4-byte width); a
  // negative height marks rows stored top-down.
  topDown[22] = 0xFE;  // height -2
  topDown[23] = topDown[24] = topDown[25] = 0xFF;
  Save(bmp, "top_down.bmp", topDown);

  const auto gif = root / "gif";
  Save(gif, "still87a.gif", MakeGif(false));
  Save(gif, "animated89a.gif", MakeGif(true));

  const auto pcx = root / "pcx";
  Save(pcx, "8bit.pcx", MakePcx(7, 4, 8));
  Save(pcx, "1bit.pcx", MakePcx(19, 3, 1));

  const auto icon = root / "icon";
  Save(icon, "32bit.ico", MakeIconFile(1, 4, 4, IconBitmap(4, 4, 32)));
  Save(icon, "24bit_mask.ico", MakeIconFile(1, 5, 3, IconBitmap(5, 3, 24)));
  Save(icon, "4bit_mask.ico", MakeIconFile(1, 8, 2, IconBitmap(8, 2, 4)));
  Save(icon, "png_entry.ico", MakeIconFile(1, 6, 6, EncodePng(6, 6, PNG_FORMAT_RGBA)));
  Save(icon, "8bit.cur", MakeIconFile(2, 3, 3, IconBitmap(3, 3, 8)));
  return 0;
}
