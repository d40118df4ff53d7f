/*
 * Copies a GBK text one character at a time, turning the listed full-width pairs into single ASCII
 * bytes and copying every other byte or byte pair as it is; a lead byte that ends the text is
 * copied alone.
 */
#include "commands/FullWidth.h"

namespace tsx {

Text NormaliseFullWidth(TextView text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80 || i + 1 >= text.size()) {
      out += text[i++];
      continue;
    }
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      // For example, 0xA3B1 gives 0xB1 & 0x7F = 0x31, the digit "1".
      out += static_cast<char>(trail & 0x7F);
    } else if (lead == 0xA1 && trail == 0xA1) {
      out += ' ';
    } else if (lead == 0xA1 && trail == 0xAB) {
      out += '~';
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out += '*';
    } else {
      out += text.substr(i, 2);
    }
    i += 2;
  }
  return out;
}

}  // namespace tsx
