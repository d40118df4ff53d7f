#include "commands/TextSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr std::size_t kBlock = 16;

unsigned HighestBit(unsigned bits) {
  return 31 - __builtin_clz(bits);
}

// Where the run of bytes >= 0x80 that ends just before `end` begins, looking
// no further back than `floor`.
std::size_t HighRunStart(TextView text, std::size_t floor, std::size_t end) {
  const char* data = text.data();
  std::size_t i = end;
#if defined(__SSE2__)
  // Thirty-two bytes at a time: bit j stands for byte i - 32 + j, and the
  // run begins after the last byte below 0x80.
  auto high_bits = [data](std::size_t at) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at))));
  };
  for (; i - floor >= 2 * kBlock; i -= 2 * kBlock) {
    const unsigned high = high_bits(i - 2 * kBlock) | high_bits(i - kBlock) << kBlock;
    if (const unsigned low = ~high) return i - 2 * kBlock + HighestBit(low) + 1;
  }
#endif
  while (i > floor && IsLeadByte(data[i - 1])) --i;
  return i;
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

// The first and last bytes of the sought text, each compared exactly or,
// for a letter when folding, in either case: (c | 0x20) is the lower-case
// letter exactly when c is that letter in either case.
struct EndBytes {
  std::size_t last_offset;
  unsigned char first, first_fold;  // fold: 0x20 for a folded letter, else 0
  unsigned char last, last_fold;

  EndBytes(TextView sought, bool fold) : last_offset(sought.size() - 1) {
    auto set = [fold](unsigned char c, unsigned char& value, unsigned char& mask) {
      const bool letter = fold && IsAsciiLetter(c);
      value = letter ? FoldAsciiCase(c) : c;
      mask = letter ? 0x20 : 0;
    };
    set(ByteAt(sought, 0), first, first_fold);
    set(ByteAt(sought, last_offset), last, last_fold);
  }

  bool At(const char* p) const {
    return (static_cast<unsigned char>(p[0]) | first_fold) == first &&
           (static_cast<unsigned char>(p[last_offset]) | last_fold) == last;
  }

#if defined(__SSE2__)
  // Bit i is set when a candidate starts at p + i.
  unsigned Block(const char* p) const {
    const __m128i firsts = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                        _mm_set1_epi8(static_cast<char>(first_fold)));
    const __m128i lasts =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + last_offset)),
                     _mm_set1_epi8(static_cast<char>(last_fold)));
    const __m128i both =
        _mm_and_si128(_mm_cmpeq_epi8(firsts, _mm_set1_epi8(static_cast<char>(first))),
                      _mm_cmpeq_epi8(lasts, _mm_set1_epi8(static_cast<char>(last))));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
  }
#endif
};

// The first candidate start in [from, last_start], or kNotFound.
std::size_t NextCandidate(const char* text, const EndBytes& ends, std::size_t from,
                          std::size_t last_start) {
  std::size_t p = from;
#if defined(__SSE2__)
  for (; p + 2 * kBlock - 1 <= last_start; p += 2 * kBlock) {
    const unsigned bits = ends.Block(text + p) | ends.Block(text + p + kBlock) << kBlock;
    if (bits != 0) return p + __builtin_ctz(bits);
  }
  for (; p + kBlock - 1 <= last_start; p += kBlock) {
    if (const unsigned bits = ends.Block(text + p)) return p + __builtin_ctz(bits);
  }
#endif
  for (; p <= last_start; ++p) {
    if (ends.At(text + p)) return p;
  }
  return kNotFound;
}

// The last candidate start in [0, end), or kNotFound.
std::size_t PreviousCandidate(const char* text, const EndBytes& ends, std::size_t end) {
  std::size_t p = end;
#if defined(__SSE2__)
  for (; p >= kBlock; p -= kBlock) {
    if (const unsigned bits = ends.Block(text + p - kBlock)) {
      return p - kBlock + HighestBit(bits);
    }
  }
#endif
  while (p > 0) {
    if (ends.At(text + --p)) return p;
  }
  return kNotFound;
}

// Whether the sought text is at `at`, whose first and last bytes have
// already been found to match.
bool MatchesAt(const char* at, TextView sought, TextView folded, bool fold) {
  if (sought.size() <= 2) return true;
  const std::size_t inner = sought.size() - 2;
  return fold ? FoldedEqual(at + 1, folded.substr(1, inner))
              : std::memcmp(at + 1, sought.data() + 1, inner) == 0;
}

}  // namespace

TextSearcher::TextSearcher(TextView text, TextView sought, bool fold_case)
    : text_(text), sought_(sought) {
  // A sought text without ASCII letters matches folded exactly where it
  // matches as it is, so it takes the plain path.
  fold_ = fold_case && HasAsciiLetter(sought);
  if (fold_) folded_ = FoldedCopy(sought);
}

std::size_t TextSearcher::FindFrom(std::size_t from) const {
  const std::size_t k = sought_.size();
  if (from > text_.size() || text_.size() - from < k) return kNotFound;
  const std::size_t last_start = text_.size() - k;
  const char* data = text_.data();
  const EndBytes ends(sought_, fold_);

  // Whether the walk steps on a candidate is settled by measuring the run of
  // bytes >= 0x80 before it, back to the last position known to be stepped
  // on at most, so no byte is measured twice.
  std::size_t walk_known = from;
  auto is_match = [&](std::size_t p) {
    if (!MatchesAt(data + p, sought_, folded_, fold_)) return false;
    const bool steps_on = (p - HighRunStart(text_, walk_known, p)) % 2 == 0;
    // A position the walk passes over is the second byte of a character,
    // so the walk steps on the byte after it.
    walk_known = steps_on ? p : p + 1;
    return steps_on;
  };

  for (std::size_t p = from; p <= last_start; ++p) {
    p = NextCandidate(data, ends, p, last_start);
    if (p == kNotFound) return kNotFound;
    if (is_match(p)) return p;
  }
  return kNotFound;
}

std::size_t FindLastMatch(TextView text, std::size_t region_end, TextView sought, bool fold_case) {
  if (region_end > text.size()) region_end = text.size();
  if (region_end < sought.size()) return kNotFound;
  const bool fold = fold_case && HasAsciiLetter(sought);
  const Text folded = fold ? FoldedCopy(sought) : Text();
  const EndBytes ends(sought, fold);
  BackwardWalk walk(text);
  // A match may start no later than where it still ends inside the region.
  for (std::size_t end = region_end - sought.size() + 1; end > 0;) {
    const std::size_t p = PreviousCandidate(text.data(), ends, end);
    if (p == kNotFound) return kNotFound;
    if (MatchesAt(text.data() + p, sought, folded, fold) && walk.StepsOn(p)) return p;
    end = p;
  }
  return kNotFound;
}

}  // namespace tsx
