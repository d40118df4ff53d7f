#include "controls/GbkOffsets.h"

#include "platform/CodePage.h"

namespace tsx {
namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The length of the GB18030 character starting at `at`: the second byte of
// a four-byte sequence is a digit, that of a two-byte one never is.
int GbkCharLength(const std::string& gbk, std::size_t at) {
  const auto lead = static_cast<unsigned char>(gbk[at]);
  if (lead < 0x80) return 1;
  if (at + 1 < gbk.size() && gbk[at + 1] >= '0' && gbk[at + 1] <= '9') return 4;
  return 2;
}

}  // namespace

GbkOffsetMap::GbkOffsetMap(std::u16string_view text) : text_(text), gbk_(Utf16ToGbk(text)) {}

// Steps character by character through both forms at once (each UTF-16
// character encodes as exactly one GB18030 character, or "?" when it cannot)
// until `stop(next_utf16, next_bytes)` says the next step would go too far.
template <typename Stop>
void GbkOffsetMap::Walk(Stop stop, int& utf16, int& bytes) const {
  utf16 = 0;
  bytes = 0;
  const int units = static_cast<int>(text_.size());
  const int length = ByteLength();
  while (utf16 < units && bytes < length) {
    const bool pair =
        IsHighSurrogate(text_[utf16]) && utf16 + 1 < units && IsLowSurrogate(text_[utf16 + 1]);
    const int next_utf16 = utf16 + (pair ? 2 : 1);
    const int next_bytes = bytes + GbkCharLength(gbk_, static_cast<std::size_t>(bytes));
    if (stop(next_utf16, next_bytes)) return;
    utf16 = next_utf16;
    bytes = next_bytes;
  }
}

int GbkOffsetMap::ByteOffsetOf(int utf16_position) const {
  int utf16 = 0, bytes = 0;
  Walk([utf16_position](int next_utf16, int) { return next_utf16 > utf16_position; }, utf16, bytes);
  return bytes;
}

int GbkOffsetMap::Utf16PositionOf(int byte_offset) const {
  int utf16 = 0, bytes = 0;
  Walk([byte_offset](int, int next_bytes) { return next_bytes > byte_offset; }, utf16, bytes);
  return utf16;
}

}  // namespace tsx
