#pragma once
// Positions in the UTF-16 form of a text (what the editing widgets count) and
// byte offsets in its GBK form (what the program counts), mapped exactly:
// ASCII takes one byte, a GBK character two, and a character outside GBK
// (a four-byte GB18030 sequence, a BMP character or a surrogate pair) four.

#include <string>
#include <string_view>

namespace tsx {

class GbkOffsetMap {
 public:
  explicit GbkOffsetMap(std::u16string_view text);

  int ByteLength() const { return static_cast<int>(gbk_.size()); }
  const std::string& gbk() const { return gbk_; }

  // The byte offset of a UTF-16 position; a position past the end gives the
  // length, one inside a surrogate pair the pair's start.
  int ByteOffsetOf(int utf16_position) const;
  // The UTF-16 position of a byte offset; an offset inside a character
  // gives that character's start, one past the end the text's length.
  int Utf16PositionOf(int byte_offset) const;

 private:
  template <typename Stop>
  void Walk(Stop stop, int& utf16, int& bytes) const;

  std::u16string_view text_;
  std::string gbk_;
};

}  // namespace tsx
