// GIF files, by our own reader: every image of the file as a frame placed in
// the logical screen, with its delay, transparent colour and disposal.

#include <array>

#include "controls/picture/ByteCursor.h"
#include "controls/picture/PictureDecoders.h"

namespace tsx::picture_detail {

namespace {

constexpr int kMaxLzwCodes = 4096;

// The graphic control extension that applies to the next image.
struct GraphicControl {
  int delay = 0;
  int transparentIndex = -1;
  int disposal = 0;
};

// Reads a chain of data sub-blocks (length byte, bytes; a zero length ends it).
bool ReadSubBlocks(ByteCursor& c, Bytes* into) {
  for (;;) {
    const std::uint8_t length = c.U8();
    if (!c.ok()) return false;
    if (length == 0) return true;
    BytesView block = c.Take(length);
    if (!c.ok()) return false;
    if (into) into->insert(into->end(), block.begin(), block.end());
  }
}

// Variable-length LZW codes, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(BytesView data) : data_(data) {}
  // The next code of `bits` bits, or -1 when the data has run out.
  int Next(int bits) {
    while (count_ < bits) {
      if (pos_ >= data_.size()) return -1;
      buffer_ |= std::uint32_t{data_[pos_++]} << count_;
      count_ += 8;
    }
    const int code = static_cast<int>(buffer_ & ((1u << bits) - 1));
    buffer_ >>= bits;
    count_ -= bits;
    return code;
  }

 private:
  BytesView data_;
  std::size_t pos_ = 0;
  std::uint32_t buffer_ = 0;
  int count_ = 0;
};

// Decodes up to `indices.size()` colour indices; returns how many the data
// gave, or none for a code that names no table entry.
std::optional<std::size_t> DecodeLzw(BytesView data, int minimumCodeSize, Bytes& indices) {
  const int clear = 1 << minimumCodeSize;
  const int end = clear + 1;
  std::array<std::uint16_t, kMaxLzwCodes> prefix{};
  std::array<std::uint8_t, kMaxLzwCodes> suffix{};
  std::array<std::uint8_t, kMaxLzwCodes> first{};
  std::array<std::uint8_t, kMaxLzwCodes> stack{};
  for (int i = 0; i < clear; ++i) suffix[i] = first[i] = static_cast<std::uint8_t>(i);

  CodeReader reader(data);
  int codeSize = minimumCodeSize + 1;
  int next = clear + 2;
  int previous = -1;
  std::size_t out = 0;
  while (out < indices.size()) {
    const int code = reader.Next(codeSize);
    if (code < 0 || code == end) break;
    if (code == clear) {
      codeSize = minimumCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      if (code > clear) return std::nullopt;
      indices[out++] = static_cast<std::uint8_t>(code);
      previous = code;
      continue;
    }
    if (code > next || (code == next && next >= kMaxLzwCodes)) return std::nullopt;
    const std::uint8_t head = code == next ? first[previous] : first[code];
    if (next < kMaxLzwCodes) {
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = head;
      first[next] = first[previous];
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    // Walk the chain back to its first index, then copy it out in order.
    int depth = 0;
    for (int walk = code; walk >= clear; walk = prefix[walk]) stack[depth++] = suffix[walk];
    stack[depth++] = static_cast<std::uint8_t>(code >= clear ? first[code] : code);
    while (depth > 0 && out < indices.size()) indices[out++] = stack[--depth];
    previous = code;
  }
  return out;
}

// The stored row of each displayed row, for images stored in four passes.
std::vector<int> InterlacedRowOrder(int height) {
  std::vector<int> order;
  order.reserve(height);
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  }
  return order;
}

}  // namespace

std::optional<Picture> DecodeGif(BytesView bytes) {
  ByteCursor c(bytes, 6);
  const int screenWidth = c.U16();
  const int screenHeight = c.U16();
  const std::uint8_t flags = c.U8();
  c.Skip(2);  // background colour index, aspect ratio
  if (!c.ok() || !CheckedImageSize(screenWidth, screenHeight, 32, 1)) return std::nullopt;
  BytesView globalTable;
  if (flags & 0x80) globalTable = c.Take(3 * (2 << (flags & 7)));
  if (!c.ok()) return std::nullopt;

  Picture picture;
  picture.kind = PictureKind::kGif;
  picture.width = screenWidth;
  picture.height = screenHeight;
  GraphicControl control;
  std::size_t totalBytes = 0;
  for (;;) {
    // Many writers leave out the trailer after the last image.
    if (c.AtEnd() && !picture.frames.empty()) break;
    const std::uint8_t block = c.U8();
    if (!c.ok()) return std::nullopt;
    if (block == 0x3B) break;  // trailer
    if (block == 0x21) {       // extension
      const std::uint8_t label = c.U8();
      if (label == 0xF9) {
        const std::uint8_t length = c.U8();
        BytesView body = c.Take(length);
        if (!c.ok()) return std::nullopt;
        if (length >= 4) {
          control.disposal = (body[0] >> 2) & 7;
          control.delay = body[1] | (body[2] << 8);
          control.transparentIndex = (body[0] & 1) ? body[3] : -1;
        }
      }
      if (!ReadSubBlocks(c, nullptr)) return std::nullopt;
      continue;
    }
    if (block != 0x2C) return std::nullopt;

    GifFrame frame;
    frame.left = c.U16();
    frame.top = c.U16();
    frame.width = c.U16();
    frame.height = c.U16();
    const std::uint8_t imageFlags = c.U8();
    BytesView table = globalTable;
    if (imageFlags & 0x80) table = c.Take(3 * (2 << (imageFlags & 7)));
    const int minimumCodeSize = c.U8();
    Bytes data;
    if (!c.ok() || !ReadSubBlocks(c, &data)) return std::nullopt;
    if (table.empty() || minimumCodeSize < 2 || minimumCodeSize > 8) return std::nullopt;
    if (frame.width == 0 || frame.height == 0 || frame.left + frame.width > screenWidth ||
        frame.top + frame.height > screenHeight) {
      return std::nullopt;
    }
    const std::size_t pixelCount = static_cast<std::size_t>(frame.width) * frame.height;
    totalBytes += pixelCount * 4;
    if (totalBytes > kMaxPictureBytes) return std::nullopt;

    Bytes indices(pixelCount, 0);
    const std::optional<std::size_t> decoded = DecodeLzw(data, minimumCodeSize, indices);
    if (!decoded) return std::nullopt;
    const std::size_t colours = table.size() / 3;
    const std::vector<int> rows =
        (imageFlags & 0x40) ? InterlacedRowOrder(frame.height) : std::vector<int>();
    frame.bgra.assign(pixelCount * 4, 0);
    for (std::size_t i = 0; i < *decoded; ++i) {
      const std::uint8_t index = indices[i];
      if (index >= colours) return std::nullopt;
      const std::size_t storedRow = i / frame.width;
      const std::size_t row = rows.empty() ? storedRow : rows[storedRow];
      std::uint8_t* out = frame.bgra.data() + (row * frame.width + i % frame.width) * 4;
      if (index == control.transparentIndex) continue;
      out[0] = table[3 * index + 2];
      out[1] = table[3 * index + 1];
      out[2] = table[3 * index];
      out[3] = 255;
    }
    frame.delay = control.delay;
    frame.transparentIndex = control.transparentIndex;
    frame.disposal = control.disposal;
    control = GraphicControl();
    picture.frames.push_back(std::move(frame));
  }
  if (picture.frames.empty()) return std::nullopt;
  return picture;
}

}  // namespace tsx::picture_detail
