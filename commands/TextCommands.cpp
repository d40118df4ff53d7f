#include "commands/TextCommands.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "commands/TextSearch.h"
#include "runtime/core/RuntimeError.h"

namespace tsx {
namespace {

constexpr std::size_t kNotFound = TextSearcher::kNotFound;

unsigned char ByteAt(TextView text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The bytes of the character starting at `i`: two for a lead byte, except a
// lead byte at the very end, which stands alone.
std::size_t CharWidth(TextView text, std::size_t i) {
  return IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

// The width of the space starting at `i`, or 0 when no space starts there.
std::size_t SpaceWidth(TextView text, std::size_t i) {
  if (text[i] == ' ') return 1;
  if (ByteAt(text, i) == 0xA1 && i + 1 < text.size() && ByteAt(text, i + 1) == 0xA1) return 2;
  return 0;
}

// A 1-based start as a 0-based offset; positions before the first byte
// count as the first byte.
std::int64_t ZeroBasedStart(int start) {
  return std::max<std::int64_t>(std::int64_t{start} - 1, 0);
}

// The runtime's message for a result too large to hold, with the size asked.
[[noreturn]] void RaiseTooLarge(std::int64_t size) {
  Text message(errors::kAllocationFailed);
  message.replace(message.find("%d"), 2, std::to_string(size));
  RaiseRuntimeError(message);
}

template <typename ChangeLetter>
Text ChangeAsciiLetters(TextView text, ChangeLetter change) {
  Text out(text);
  for (std::size_t i = 0; i < out.size(); i += CharWidth(out, i)) {
    out[i] = static_cast<char>(change(ByteAt(out, i)));
  }
  return out;
}

// The code of the character starting at `i` for comparison: a two-byte
// character as lead * 256 + trail, so it sorts after every single byte.
unsigned CharCodeForCompare(TextView text, std::size_t i, bool fold_case) {
  const unsigned char c = ByteAt(text, i);
  if (IsLeadByte(text[i]) && i + 1 < text.size()) return c << 8 | ByteAt(text, i + 1);
  return fold_case ? FoldAsciiCase(c) : c;
}

}  // namespace

int TextLength(TextView text) {
  return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

Text TextLeft(TextView text, int count) {
  if (count <= 0) return {};
  return Text(text.substr(0, static_cast<std::size_t>(count)));
}

Text TextRight(TextView text, int count) {
  if (count <= 0) return {};
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(count));
  return Text(text.substr(text.size() - n));
}

Text TextMiddle(TextView text, int start, int count) {
  if (start < 1 || static_cast<std::size_t>(start) > text.size() || count <= 0) return {};
  return Text(text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count)));
}

int CharCode(TextView text, std::optional<int> position) {
  const int p = position.value_or(1);
  if (p < 1 || static_cast<std::size_t>(p) > text.size()) return 0;
  return static_cast<signed char>(text[static_cast<std::size_t>(p) - 1]);
}

Text CharFromCode(int code) {
  const char c = static_cast<char>(code & 0xFF);
  return c == '\0' ? Text() : Text(1, c);
}

int FindText(TextView text, TextView sought, std::optional<int> start,
             std::optional<bool> ignore_case) {
  const auto region_begin = static_cast<std::size_t>(start ? ZeroBasedStart(*start) : 0);
  if (region_begin >= text.size()) return -1;
  if (sought.empty()) return 1;
  TextSearcher searcher(text, sought, ignore_case.value_or(false));
  const std::size_t found = searcher.FindFrom(region_begin);
  return found == kNotFound ? -1 : static_cast<int>(found + 1);
}

int FindTextReverse(TextView text, TextView sought, std::optional<int> start,
                    std::optional<bool> ignore_case) {
  std::size_t region_end = text.size();
  if (start) {
    region_end = static_cast<std::size_t>(
        std::min<std::int64_t>(ZeroBasedStart(*start), static_cast<std::int64_t>(text.size())));
  }
  if (region_end == 0) return -1;
  if (sought.empty()) return 1;
  const std::size_t found = FindLastMatch(text, region_end, sought, ignore_case.value_or(false));
  return found == kNotFound ? -1 : static_cast<int>(found + 1);
}

Text ReplaceSubText(TextView text, TextView sought, std::optional<TextView> replacement,
                    std::optional<int> start, std::optional<int> count,
                    std::optional<bool> case_sensitive) {
  const auto from = static_cast<std::size_t>(start ? ZeroBasedStart(*start) : 0);
  if (text.empty() || sought.empty() || from >= text.size() || (count && *count == 0)) {
    return Text(text);
  }
  const TextView with = replacement.value_or(TextView());
  // A negative count is never reached, so it replaces every match.
  const std::int64_t limit = count && *count > 0 ? *count : INT64_MAX;

  const bool fold = !case_sensitive.value_or(false);
  // Matches one after another as the walk meets them, `limit` at most.
  auto for_each_match = [&](auto on_match) {
    TextSearcher searcher(text, sought, fold);
    std::int64_t matches = 0;
    for (std::size_t at = from; matches < limit && (at = searcher.FindFrom(at)) != kNotFound;) {
      on_match(at);
      at += sought.size();
      ++matches;
    }
    return matches;
  };

  // A longer replacement grows the text: count the matches first so that
  // the result is allocated once, at its final size.
  std::size_t size = text.size();
  if (with.size() > sought.size()) {
    size += (with.size() - sought.size()) * for_each_match([](std::size_t) {});
  }
  Text out;
  out.reserve(size);
  std::size_t copied_to = 0;
  for_each_match([&](std::size_t at) {
    out.append(text.substr(copied_to, at - copied_to));
    out.append(with);
    copied_to = at + sought.size();
  });
  out.append(text.substr(copied_to));
  return out;
}

Text ReplaceTextAt(TextView text, int start, int length, std::optional<TextView> replacement) {
  const auto at = static_cast<std::size_t>(
      std::min<std::int64_t>(ZeroBasedStart(start), static_cast<std::int64_t>(text.size())));
  const std::size_t remaining = text.size() - at;
  std::size_t removed = 0;
  if (length > 0) removed = std::min(remaining, static_cast<std::size_t>(length));
  const TextView with = replacement.value_or(TextView());

  Text out;
  out.reserve(text.size() - removed + with.size());
  out.append(text.substr(0, at));
  out.append(with);
  out.append(text.substr(at + removed));
  return out;
}

TextPieces SplitText(TextView text, std::optional<TextView> delimiter,
                     std::optional<int> max_count) {
  const std::int64_t limit = max_count ? std::max(*max_count, 0) : INT64_MAX;
  if (text.empty() || limit == 0) return {};
  const TextView cut_at = delimiter.value_or(",");
  if (cut_at.empty()) return TextPieces(Text(text), {{0, text.size()}});

  // Each piece is copied while its bytes are still in the cache from the
  // search, one after another into one buffer.
  Text bytes;
  bytes.reserve(text.size());
  std::vector<TextPieces::Span> spans;
  auto keep = [&](std::size_t begin, std::size_t end) {
    spans.push_back({bytes.size(), end - begin});
    bytes.append(text.substr(begin, end - begin));
  };
  const TextSearcher searcher(text, cut_at, false);
  std::size_t piece_start = 0;
  for (std::size_t found; (found = searcher.FindFrom(piece_start)) != kNotFound;) {
    keep(piece_start, found);
    piece_start = found + cut_at.size();
    if (static_cast<std::int64_t>(spans.size()) == limit) break;
  }
  if (static_cast<std::int64_t>(spans.size()) < limit && piece_start < text.size()) {
    keep(piece_start, text.size());
  }
  return TextPieces(std::move(bytes), std::move(spans));
}

Text TrimSpaces(TextView text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t width = SpaceWidth(text, begin);
    if (width == 0) break;
    begin += width;
  }
  // Only a forward walk knows where characters start, so the trailing run of
  // spaces is found on the way to the end.
  std::size_t end = text.size();
  std::size_t run_start = kNotFound;
  for (std::size_t i = begin; i < text.size();) {
    const std::size_t width = SpaceWidth(text, i);
    if (width > 0) {
      if (run_start == kNotFound) run_start = i;
      i += width;
    } else {
      run_start = kNotFound;
      i += CharWidth(text, i);
    }
  }
  if (run_start != kNotFound) end = run_start;
  return Text(text.substr(begin, end - begin));
}

Text RemoveAllSpaces(TextView text) {
  Text out;
  out.reserve(text.size());
  std::size_t kept_from = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t width = SpaceWidth(text, i);
    if (width > 0) {
      out.append(text.substr(kept_from, i - kept_from));
      i += width;
      kept_from = i;
    } else {
      i += CharWidth(text, i);
    }
  }
  out.append(text.substr(kept_from));
  return out;
}

Text ToUpper(TextView text) {
  return ChangeAsciiLetters(text, [](unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
  });
}

Text ToLower(TextView text) {
  return ChangeAsciiLetters(text, FoldAsciiCase);
}

int CompareText(TextView a, TextView b, std::optional<bool> case_sensitive) {
  const bool fold = !case_sensitive.value_or(false);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned ca = CharCodeForCompare(a, i, fold);
    const unsigned cb = CharCodeForCompare(b, j, fold);
    if (ca != cb) return ca < cb ? -1 : 1;
    i += CharWidth(a, i);
    j += CharWidth(b, j);
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

Text RepeatText(int count, TextView text) {
  if (count <= 0 || text.empty()) return {};
  const std::int64_t size = std::int64_t{count} * static_cast<std::int64_t>(text.size());
  if (size > INT_MAX) RaiseTooLarge(size);
  if (text.size() == 1) return Text(static_cast<std::size_t>(count), text[0]);
  Text out;
  out.reserve(static_cast<std::size_t>(size));
  for (int i = 0; i < count; ++i) out.append(text);
  return out;
}

Text SpaceText(int count) {
  if (count < 1) return {};
  return Text(static_cast<std::size_t>(count), ' ');
}

}  // namespace tsx
