#include "commands/TextSearch.h"

#include <cstdint>
#include <cstring>

namespace tsx {
namespace {

constexpr std::size_t kNotFound = TextSearcher::kNotFound;

unsigned char ByteAt(TextView text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

bool IsAsciiLetter(unsigned char c) {
  return FoldAsciiCase(c) != c || (c >= 'a' && c <= 'z');
}

bool HasAsciiLetter(TextView text) {
  for (char c : text) {
    if (IsAsciiLetter(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

Text FoldedCopy(TextView text) {
  Text folded(text);
  for (char& c : folded) c = static_cast<char>(FoldAsciiCase(static_cast<unsigned char>(c)));
  return folded;
}

bool FoldedEqual(const char* at, TextView folded) {
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (FoldAsciiCase(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(folded[i])) {
      return false;
    }
  }
  return true;
}

// Whether the eight bytes at `p` are all 0x80 or above, so a run of such
// bytes can be measured eight at a time.
bool EightHighBytes(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  return (word & kHighBits) == kHighBits;
}

// Where the run of bytes >= 0x80 that ends just before `end` begins, looking
// no further back than `floor`.
std::size_t HighRunStart(TextView text, std::size_t floor, std::size_t end) {
  std::size_t i = end;
  while (i > floor) {
    if (i - floor >= 8 && EightHighBytes(text.data() + i - 8)) {
      i -= 8;
    } else if (IsLeadByte(text[i - 1])) {
      --i;
    } else {
      break;
    }
  }
  return i;
}

// The longest stretch of the sought text without ASCII letters: searching for
// it with memmem finds every place a case-folded match could start.
void LongestNonLetterRun(TextView sought, std::size_t& offset, std::size_t& length) {
  offset = length = 0;
  for (std::size_t i = 0; i < sought.size();) {
    if (IsAsciiLetter(ByteAt(sought, i))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < sought.size() && !IsAsciiLetter(ByteAt(sought, j))) ++j;
    if (j - i > length) offset = i, length = j - i;
    i = j;
  }
}

// Answers, for positions asked in falling order, whether a walk from the
// first byte of the text steps on them. Each answer settles the parity of a
// whole run of bytes >= 0x80, so later questions inside that run cost nothing
// and no byte is read twice.
class BackwardWalk {
 public:
  explicit BackwardWalk(TextView text) : text_(text) {}

  bool StepsOn(std::size_t p) {
    if (!(p >= run_start_ && p <= run_end_)) {
      run_start_ = HighRunStart(text_, 0, p);
      run_end_ = p;
    }
    return (p - run_start_) % 2 == 0;
  }

 private:
  TextView text_;
  std::size_t run_start_ = 1;  // empty until the first question
  std::size_t run_end_ = 0;
};

// memrchr for one byte value or for either of two, remembering each value's
// last hit while the searched region only shrinks from its end.
class BackwardByteFinder {
 public:
  BackwardByteFinder(TextView text, std::size_t begin, unsigned char a, unsigned char b)
      : text_(text), begin_(begin), values_{a, b}, count_(a == b ? 1 : 2) {}

  // The last position in [begin, end) holding one of the values.
  std::size_t Before(std::size_t end) {
    std::size_t best = kNotFound;
    for (int i = 0; i < count_; ++i) {
      if (!(hit_[i] != kNotFound && hit_[i] < end) &&
          !(hit_[i] == kNotFound && end <= scanned_to_[i])) {
        hit_[i] = Scan(values_[i], end);
        scanned_to_[i] = end;
      }
      if (hit_[i] != kNotFound && (best == kNotFound || hit_[i] > best)) best = hit_[i];
    }
    return best;
  }

 private:
  std::size_t Scan(unsigned char value, std::size_t end) const {
    if (end <= begin_) return kNotFound;
    const void* hit = memrchr(text_.data() + begin_, value, end - begin_);
    return hit ? static_cast<const char*>(hit) - text_.data() : kNotFound;
  }

  TextView text_;
  std::size_t begin_;
  unsigned char values_[2];
  int count_;
  std::size_t hit_[2] = {kNotFound, kNotFound};
  std::size_t scanned_to_[2] = {0, 0};
};

}  // namespace

TextSearcher::TextSearcher(TextView text, TextView sought, bool fold_case)
    : text_(text), sought_(sought) {
  // A sought text without ASCII letters matches folded exactly where it
  // matches as it is, so it takes the plain memmem path.
  fold_ = fold_case && HasAsciiLetter(sought);
  if (!fold_) return;
  folded_ = FoldedCopy(sought);
  LongestNonLetterRun(sought, run_offset_, run_length_);
  candidates_ = run_length_ > 0 ? Candidates::kNonLetterRun : Candidates::kFirstLetter;
}

std::size_t TextSearcher::FindFrom(std::size_t from) {
  walk_known_ = from;
  const std::size_t k = sought_.size();
  for (;;) {
    const std::size_t p = NextCandidate(from);
    if (p == kNotFound) return kNotFound;
    if ((!fold_ || FoldedEqual(text_.data() + p, folded_)) && WalkStepsOn(p)) return p;
    from = p + 1;
    if (text_.size() - from < k) return kNotFound;
  }
}

// The first position p >= from, with room for the whole sought text, where a
// match may start; exact matches are already verified.
std::size_t TextSearcher::NextCandidate(std::size_t from) {
  const std::size_t k = sought_.size();
  if (from > text_.size() || text_.size() - from < k) return kNotFound;
  const char* base = text_.data();
  switch (candidates_) {
    case Candidates::kWholeText: {
      const void* hit = memmem(base + from, text_.size() - from, sought_.data(), k);
      return hit ? static_cast<const char*>(hit) - base : kNotFound;
    }
    case Candidates::kNonLetterRun: {
      // The run must sit where a whole match still fits in the text.
      const std::size_t scan_begin = from + run_offset_;
      const std::size_t scan_end = text_.size() - (k - run_offset_ - run_length_);
      const void* hit = memmem(base + scan_begin, scan_end - scan_begin,
                               sought_.data() + run_offset_, run_length_);
      return hit ? static_cast<const char*>(hit) - base - run_offset_ : kNotFound;
    }
    case Candidates::kFirstLetter:
      return NextFirstLetter(from);
  }
  return kNotFound;
}

std::size_t TextSearcher::NextFirstLetter(std::size_t from) {
  const unsigned char lower = static_cast<unsigned char>(folded_[0]);
  const unsigned char cases[2] = {lower, static_cast<unsigned char>(lower - ('a' - 'A'))};
  const std::size_t last_start = text_.size() - sought_.size();
  std::size_t best = kNotFound;
  for (int i = 0; i < 2; ++i) {
    const bool still_valid =
        letter_scan_from_[i] <= from && (letter_hit_[i] == kNotFound || letter_hit_[i] >= from);
    if (!still_valid) {
      const void* hit = std::memchr(text_.data() + from, cases[i], text_.size() - from);
      letter_hit_[i] = hit ? static_cast<const char*>(hit) - text_.data() : kNotFound;
      letter_scan_from_[i] = from;
    }
    if (letter_hit_[i] < best) best = letter_hit_[i];
  }
  return best <= last_start ? best : kNotFound;
}

bool TextSearcher::WalkStepsOn(std::size_t p) {
  const bool steps_on = (p - HighRunStart(text_, walk_known_, p)) % 2 == 0;
  // A position the walk skips is the second byte of a character, so the
  // walk steps on the byte after it.
  walk_known_ = steps_on ? p : p + 1;
  return steps_on;
}

std::size_t FindLastMatch(TextView text, std::size_t region_end, TextView sought, bool fold_case) {
  const std::size_t k = sought.size();
  if (region_end > text.size()) region_end = text.size();
  if (region_end < k) return kNotFound;

  // Candidates come from one byte of the sought text (its anchor) found with
  // memrchr: the last byte, or when folding the last byte that is no letter,
  // or failing that both cases of the last letter.
  const bool fold = fold_case && HasAsciiLetter(sought);
  const Text folded = fold ? FoldedCopy(sought) : Text();
  std::size_t anchor = k - 1;
  if (fold) {
    while (anchor > 0 && IsAsciiLetter(ByteAt(sought, anchor))) --anchor;
    if (IsAsciiLetter(ByteAt(sought, anchor))) anchor = k - 1;
  }
  const unsigned char value = fold ? ByteAt(folded, anchor) : ByteAt(sought, anchor);
  const unsigned char other_case =
      IsAsciiLetter(value) && fold ? static_cast<unsigned char>(value - ('a' - 'A')) : value;

  BackwardByteFinder finder(text, anchor, value, other_case);
  BackwardWalk walk(text);
  // Anchors beyond this would put the match's end past the region.
  std::size_t end = region_end - k + anchor + 1;
  for (;;) {
    const std::size_t hit = finder.Before(end);
    if (hit == kNotFound) return kNotFound;
    const std::size_t p = hit - anchor;
    const bool equal = fold ? FoldedEqual(text.data() + p, folded)
                            : std::memcmp(text.data() + p, sought.data(), k) == 0;
    if (equal && walk.StepsOn(p)) return p;
    end = hit;
  }
}

}  // namespace tsx
