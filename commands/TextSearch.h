#pragma once
// Finding a sought text in a GBK text the way the text commands walk it:
// character by character from a chosen first byte, a byte of 0x80 or above
// taking the next byte with it, so a match never begins half-way through a
// two-byte character. Only a position the walk steps on can start a match.
//
// The walk itself is never run byte by byte. Candidates come from a scan of
// sixteen bytes at a time for the sought text's first and last bytes, and a
// candidate p is a position the walk steps on exactly when the run of bytes
// >= 0x80 just before p (back to the walk's start or to the last byte below
// 0x80) has even length: the byte after a byte below 0x80 always starts a
// character. No byte is measured twice for this, so a search stays linear.

#include <cstddef>
#include <string>

#include "runtime/core/Text.h"

namespace tsx {

// ASCII letters compare equal whatever their case; every other byte,
// including the second byte of a two-byte character, compares exactly.
constexpr unsigned char FoldAsciiCase(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Forward searches for one sought text in one text; replacing and splitting
// make one after another, each starting where the previous match ended.
class TextSearcher {
 public:
  static constexpr std::size_t kNotFound = std::string::npos;

  // `sought` must not be empty. With `fold_case` ASCII letters match in
  // either case, byte by byte. Both views must outlive the searcher.
  TextSearcher(TextView text, TextView sought, bool fold_case);

  // The first match of a walk that starts a character at `from` and goes on
  // to the end of the text, or kNotFound.
  std::size_t FindFrom(std::size_t from) const;

 private:
  TextView text_;
  TextView sought_;
  Text folded_;  // the sought text with ASCII letters folded, when folding
  bool fold_ = false;
};

// The start of the last match of a walk from the first byte of `text` that
// lies wholly within its first `region_end` bytes, or TextSearcher::kNotFound.
// `sought` must not be empty.
std::size_t FindLastMatch(TextView text, std::size_t region_end, TextView sought, bool fold_case);

}  // namespace tsx
