#include "speech/SpeechText.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/CodePage.h"

namespace tsx {
namespace {

// UTF-8 marks.
constexpr std::array<std::u8string_view, 5> kSentenceEnds = {u8"。", u8"！", u8"？", u8"；", u8"…"};
constexpr std::array<std::u8string_view, 8> kClosers = {u8"”",  u8"’", u8"」", u8"』",
                                                        u8"）", u8")", u8"\"", u8"'"};
constexpr std::array<std::u8string_view, 3> kSoftBreaks = {u8"，", u8"、", u8"："};

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the listed mark at `at`, or 0.
template <std::size_t N>
std::size_t MatchAt(std::string_view text, std::size_t at,
                    const std::array<std::u8string_view, N>& marks) {
  for (std::u8string_view mark : marks)
    if (text.substr(at, mark.size()) ==
        std::string_view(reinterpret_cast<const char*>(mark.data()), mark.size()))
      return mark.size();
  return 0;
}

// Where the sentence starting at `begin` ends (exclusive), looking no
// further than `limit`: beyond it the sentence is cut anyway, and a text
// without sentence ends is not scanned again for every piece.
std::size_t SentenceEnd(std::string_view text, std::size_t begin, std::size_t limit) {
  for (std::size_t i = begin; i < std::min(limit, text.size()); ++i) {
    std::size_t end = 0;
    if (text[i] == '\n') {
      end = i + 1;
    } else if (std::size_t n = MatchAt(text, i, kSentenceEnds)) {
      end = i + n;
    } else if ((text[i] == '.' || text[i] == '!' || text[i] == '?' || text[i] == ';') &&
               i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\t')) {
      end = i + 2;  // the space goes with the sentence
    }
    if (end == 0) continue;
    // Further marks and closing quotes belong to the sentence.
    for (;;) {
      std::size_t n = MatchAt(text, end, kSentenceEnds);
      if (n == 0) n = MatchAt(text, end, kClosers);
      if (n == 0 && end < text.size() && text[end] == '\n') n = 1;
      if (n == 0) break;
      end += n;
    }
    return end;
  }
  return std::min(limit, text.size());
}

// A cut no later than `limit` in a long sentence: after a comma or a space
// when there is one, else at a character boundary.
std::size_t CutWithin(std::string_view text, std::size_t begin, std::size_t limit) {
  std::size_t best = 0;
  for (std::size_t i = begin; i < limit; ++i) {
    if (text[i] == ' ' || text[i] == ',') best = i + 1;
    if (std::size_t n = MatchAt(text, i, kSoftBreaks); n > 0 && i + n <= limit) best = i + n;
  }
  if (best > begin) return best;
  std::size_t cut = limit;
  while (cut > begin + 1 && IsContinuation(text[cut])) --cut;
  return cut;
}

bool OnlySpaces(std::string_view piece) {
  return std::all_of(piece.begin(), piece.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

std::optional<std::string> ReadSpeechFile(const std::string& native_path) {
  // Plain C files: a folder or a read error is a failed result, never an
  // exception.
  std::FILE* file = std::fopen(native_path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  const bool non_ascii =
      std::any_of(bytes.begin(), bytes.end(), [](char c) { return IsContinuation(c) || c < 0; });
  if (non_ascii && IsValidUtf8(bytes)) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    return bytes;
  }
  return GbkToUtf8(bytes);
}

std::vector<std::string_view> SplitIntoPieces(std::string_view utf8, std::size_t max_bytes) {
  max_bytes = std::max<std::size_t>(max_bytes, 8);
  std::vector<std::string_view> pieces;
  std::size_t begin = 0;
  while (begin < utf8.size()) {
    std::size_t end = SentenceEnd(utf8, begin, begin + max_bytes + 1);
    if (end - begin > max_bytes) end = CutWithin(utf8, begin, begin + max_bytes);
    const std::string_view piece = utf8.substr(begin, end - begin);
    if (!OnlySpaces(piece)) pieces.push_back(piece);
    begin = end;
  }
  return pieces;
}

}  // namespace tsx
