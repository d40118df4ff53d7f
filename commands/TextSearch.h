#pragma once
// Finding a sought text in a GBK text the way the text commands walk it:
// character by character from a chosen first byte, a byte of 0x80 or above
// taking the next byte with it, so a match never begins half-way through a
// two-byte character. Only a position the walk steps on can start a match.
//
// The walk itself is never run byte by byte. Candidates come from memmem or
// memchr, and a candidate p is a position the walk steps on exactly when the
// run of bytes >= 0x80 just before p (back to the walk's start or to the last
// byte below 0x80) has even length: the byte after a byte below 0x80 is
// always where a character starts. Each byte is looked at for this at most
// once, so a whole search stays linear.

#include <cstddef>
#include <string>

#include "runtime/core/Text.h"

namespace tsx {

// ASCII letters compare equal whatever their case; every other byte,
// including the second byte of a two-byte character, compares exactly.
constexpr unsigned char FoldAsciiCase(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Successive forward searches for one sought text in one text, as replacing
// and splitting make them: each search starts where the previous one left
// the walk.
class TextSearcher {
 public:
  static constexpr std::size_t kNotFound = std::string::npos;

  // `sought` must not be empty. With `fold_case` ASCII letters match in
  // either case, byte by byte. Both views must outlive the searcher.
  TextSearcher(TextView text, TextView sought, bool fold_case);

  // The first match of a walk that starts a character at `from` and goes on
  // to the end of the text, or kNotFound. Successive calls must not move
  // `from` backwards.
  std::size_t FindFrom(std::size_t from);

 private:
  enum class Candidates { kWholeText, kNonLetterRun, kFirstLetter };

  std::size_t NextCandidate(std::size_t from);
  std::size_t NextFirstLetter(std::size_t from);
  bool WalkStepsOn(std::size_t p);

  TextView text_;
  TextView sought_;
  Text folded_;  // the sought text with ASCII letters folded, when folding
  bool fold_ = false;
  Candidates candidates_ = Candidates::kWholeText;
  std::size_t run_offset_ = 0;  // kNonLetterRun: where the run sits in the sought text
  std::size_t run_length_ = 0;
  // kFirstLetter: the last hit of memchr for each case of the first letter,
  // and where that memchr began, so that no byte is scanned twice.
  std::size_t letter_hit_[2] = {kNotFound, kNotFound};
  std::size_t letter_scan_from_[2] = {kNotFound, kNotFound};  // not scanned yet
  std::size_t walk_known_ = 0;  // a position the walk is known to step on
};

// The start of the last match of a walk from the first byte of `text` that
// lies wholly within its first `region_end` bytes, or TextSearcher::kNotFound.
// `sought` must not be empty.
std::size_t FindLastMatch(TextView text, std::size_t region_end, TextView sought, bool fold_case);

}  // namespace tsx
