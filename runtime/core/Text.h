#pragma once
// Texts and byte sets as the whole program sees them.
//
// A text is GBK bytes without an embedded zero byte; lengths and positions
// count bytes, so a Chinese character counts 2. An empty text is the null
// text: no operation distinguishes the two. A byte set is raw bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The fuzz build compiles only the picture decoders, which hold no Chinese
// literals, with clang, which has no -fexec-charset; it alone defines
// TSX_NO_GBK_LITERALS. Every other build must pass this check.
#ifndef TSX_NO_GBK_LITERALS
static_assert(sizeof("中") == 3,
              "narrow string literals must be GBK: compile with -fexec-charset=GB18030");
#endif

namespace tsx {

using Text = std::string;
using TextView = std::string_view;
using Bytes = std::vector<std::uint8_t>;
using BytesView = std::span<const std::uint8_t>;

// GBK lead bytes are 0x80 and above; such a byte always takes the next byte
// with it as one two-byte character.
constexpr bool IsLeadByte(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// The bytes up to the first zero byte, as a text.
inline Text TextFromBytes(BytesView bytes) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  std::size_t n = 0;
  while (n < bytes.size() && begin[n] != '\0') ++n;
  return Text(begin, n);
}

inline Bytes BytesFromText(TextView text) {
  return Bytes(text.begin(), text.end());
}

inline BytesView AsBytes(TextView text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline TextView AsText(BytesView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tsx
