#pragma once
// Speech markup as the reader writes it (the SAPI XML tags) turned into the
// SSML espeak-ng understands, where the two mean the same: <voice>, <rate>,
// <volume>, <pitch>, <emph>, <silence>, <spell>, <bookmark>. Other tags are
// dropped and their text kept; stray '<' and '&' become text.

#include <string>
#include <string_view>

namespace tsx {

// UTF-8 in, a complete <speak> document out.
std::string SapiMarkupToSsml(std::string_view utf8);

}  // namespace tsx
