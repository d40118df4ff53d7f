#pragma once
// Conversions between the program's GBK texts and the encodings of the edges
// (UTF-8 for file names, the environment, Qt and espeak-ng; UTF-16 for Qt and
// the automation layer).
//
// GBK is read and written as GB18030, its byte-for-byte superset, so that a
// character outside GBK survives a round trip as a four-byte sequence instead
// of being lost. Bytes that are not valid GBK become U+FFFD, one per bad byte,
// and the rest of the text is kept. Characters that cannot be encoded (lone
// surrogates, invalid UTF-8) become "?".

#include <string>
#include <string_view>

namespace tsx {

std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (used to tell a UTF-8 book from a
// GBK one).
bool IsValidUtf8(std::string_view bytes);

}  // namespace tsx
