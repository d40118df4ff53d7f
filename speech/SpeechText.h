#pragma once
// Preparing texts for the engine: the contents of a text file, and long
// texts cut into sentence-sized pieces so that speech starts soon and stops
// at once.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsx {

// The contents of a text file as UTF-8: valid UTF-8 with a non-ASCII byte is
// taken as UTF-8 (a byte-order mark dropped), anything else as GBK. Nothing
// when the file cannot be read.
std::optional<std::string> ReadSpeechFile(const std::string& native_path);

// Cuts UTF-8 text after sentence ends (。！？；… with the closing quotes that
// follow, line breaks, and ASCII .!?; followed by a space) and, in a sentence
// longer than `max_bytes`, after a comma or a space, else at a character
// boundary. Pieces holding only spaces are dropped; the rest, joined, is the
// text.
std::vector<std::string_view> SplitIntoPieces(std::string_view utf8, std::size_t max_bytes = 240);

}  // namespace tsx
