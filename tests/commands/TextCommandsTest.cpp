/*
 * Tests the GBK-aware text commands. The first half defines slow reference walks that step one
 * character at a time (one byte for ASCII, two bytes from any byte of 0x80 or above). It then
 * checks FindText, FindTextReverse, ReplaceSubText and SplitText against those walks on thousands
 * of random texts, drawn from alphabets chosen to trip byte-wise searches. The second half pins
 * individual behaviours: byte-counted cutting, 1-based positions, folding of ASCII letters only,
 * full-width blank trimming, ordering, and the runtime error on an oversized repeat.
 */
#include "commands/TextCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>

#include "tests/support/RuntimeErrorCatcher.h"

namespace tsx {
namespace {

using Texts = std::vector<Text>;

// "中" is 0xD6 0xD0; 0x81 0x61 is a two-byte character whose second byte
// reads as "a", 0x81 0x41 one whose second byte reads as "A".
const Text kZhong = "中";
const Text kTrailA = "\x81\x61";
const Text kTrailUpperA = "\x81\x41";
// TrimSpaces and RemoveAllSpaces treat this pair as a blank alongside the ASCII space.
const Text kFullWidthBlank = "\xA1\xA1";

// ---------------------------------------------------------------------------
// The character walks written out plainly, one step at a time, as the
// commands are meant to behave. The fast searches must agree with them.

bool IsLead(TextView t, std::int64_t i) {
  // The reference treats every byte of 0x80 or above as the start of a two-byte character and does
  // not check the range of the byte that follows.
  return static_cast<unsigned char>(t[i]) >= 0x80;
}

unsigned char Fold(unsigned char c) {
  // Only ASCII capitals change. MatchesAt applies this to every byte of a match, including any
  // second bytes inside it.
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// The caller must ensure that i + sought.size() does not exceed text.size(), because there is no
// bounds check here. Every loop below keeps this through its length - i >= k condition.
bool MatchesAt(TextView text, std::int64_t i, TextView sought, bool fold) {
  for (std::size_t j = 0; j < sought.size(); ++j) {
    auto a = static_cast<unsigned char>(text[i + j]);
    auto b = static_cast<unsigned char>(sought[j]);
    if (fold ? Fold(a) != Fold(b) : a != b) return false;
  }
  return true;
}

// The next step of the walk from i, or -1 when a lead byte at the end stops it.
std::int64_t Step(TextView text, std::int64_t i) {
  // For example, in "ab\x81" a step from index 2 returns -1, because no second byte follows. Every
  // caller's loop stops when i drops below 0.
  if (!IsLead(text, i)) return i + 1;
  return i + 1 < static_cast<std::int64_t>(text.size()) ? i + 2 : -1;
}

// The start position is 1-based, and anything below 1 searches from the first byte. Empty text
// returns -1 before the empty-sought rule, which otherwise gives 1 at any start inside the text.
// The result is the 1-based position of the first match that begins on a character boundary.
int WalkFind(TextView text, TextView sought, std::optional<int> start, bool fold) {
  const std::int64_t length = text.size(), k = sought.size();
  std::int64_t i = start ? std::max<std::int64_t>(*start - 1LL, 0) : 0;
  if (i >= length) return -1;
  if (k == 0) return 1;
  while (i >= 0 && length - i >= k) {
    if (MatchesAt(text, i, sought, fold)) return static_cast<int>(i + 1);
    i = Step(text, i);
  }
  return -1;
}

// This scans forward from byte 0, because a scan from the end could not tell lead bytes from
// second bytes. It keeps the last match that fits wholly inside the first region bytes, where
// region is start - 1 clamped to 0 through the length. Example: "abcabc" with start 6 gives region
// 5; the match at index 3 would need 6 bytes, so 1 is returned.
int WalkFindReverse(TextView text, TextView sought, std::optional<int> start, bool fold) {
  const std::int64_t length = text.size(), k = sought.size();
  std::int64_t region = length;
  if (start) region = std::min<std::int64_t>(std::max<std::int64_t>(*start - 1LL, 0), length);
  if (region == 0) return -1;
  if (k == 0) return 1;
  int last = -1;
  for (std::int64_t i = 0; i >= 0 && region - i >= k; i = Step(text, i)) {
    if (MatchesAt(text, i, sought, fold)) last = static_cast<int>(i + 1);
  }
  return last;
}

// Bytes before start are copied unchanged. From there each match is replaced, and each non-match
// is copied one whole character at a time, so a second byte never begins a match. Folding is the
// opposite of case_sensitive.
Text WalkReplace(TextView text, TextView sought, TextView with, std::optional<int> start,
                 std::optional<int> count, bool case_sensitive) {
  const std::int64_t length = text.size(), k = sought.size();
  std::int64_t i = start ? std::max<std::int64_t>(*start - 1LL, 0) : 0;
  // In these cases the text comes back unchanged: empty text, empty sought, a start past the end,
  // or a count of zero.
  if (length == 0 || k == 0 || i >= length || (count && *count == 0)) return Text(text);
  Text out(text.substr(0, i));
  int replaced = 0;
  while (length - i >= k) {
    if (MatchesAt(text, i, sought, !case_sensitive)) {
      out += with;
      i += k;
      // An absent count gives 0 here, and a negative count can never equal the growing tally.
      // Either way, every match is replaced.
      if (++replaced == count.value_or(0)) break;
      continue;
    }
    const std::int64_t next = Step(text, i);
    const std::int64_t end = next < 0 ? length : next;  // a lone lead byte at the end is kept
    out += text.substr(i, end - i);
    i = end;
  }
  // A tail shorter than the sought text is appended unchanged.
  return out + Text(text.substr(i));
}

// Matching here is always case-sensitive. A non-positive max_count gives no pieces, and an empty
// delimiter gives the whole text as one piece.
Texts WalkSplit(TextView text, TextView delimiter, std::optional<int> max_count) {
  const std::int64_t length = text.size(), k = delimiter.size();
  const int limit = max_count ? std::max(*max_count, 0) : INT_MAX;
  if (length == 0 || limit == 0) return {};
  if (k == 0) return {Text(text)};
  Texts pieces;
  std::int64_t cut = 0, i = 0;
  while (i >= 0 && length - i >= k) {
    if (MatchesAt(text, i, delimiter, false)) {
      pieces.emplace_back(text.substr(cut, i - cut));
      i = cut = i + k;
      // Once the limit is reached, the function returns at once and drops everything after the
      // last cut. For example, "a,b,c" with 2 gives "a" and "b".
      if (static_cast<int>(pieces.size()) == limit) return pieces;
    } else {
      i = Step(text, i);
    }
  }
  // When the text ends with a delimiter, cut equals length, so no empty last piece is added. A
  // delimiter at the very start still yields a leading empty piece.
  if (cut < length) pieces.emplace_back(text.substr(cut));
  return pieces;
}

// Random texts over bytes that trip a careless search: second bytes that
// read as letters, lead bytes in odd runs, the full-width blank's 0xA1.
class RandomTexts {
 public:
  explicit RandomTexts(const std::string& alphabet) : alphabet_(alphabet) {}

  Text Make(std::size_t max_length) {
    // The length is drawn uniformly from 0 to max_length inclusive, and each byte is drawn from
    // the alphabet.
    Text t(std::uniform_int_distribution<std::size_t>(0, max_length)(random_), '\0');
    for (char& c : t) c = alphabet_[Pick(alphabet_.size())];
    return t;
  }
  // Mostly a piece of `text`, so that matches are common.
  Text Sought(const Text& text) {
    // For an empty text, and in one round of four otherwise, the sought text is a fresh random
    // text of up to 3 bytes that may not occur in the text at all.
    if (text.empty() || Pick(4) == 0) return Make(3);
    const std::size_t at = Pick(text.size());
    // This takes 1 to min(4, remaining) bytes from a random offset, which may fall on a second
    // byte.
    return text.substr(at, 1 + Pick(std::min<std::size_t>(4, text.size() - at)));
  }
  // n must be at least 1; Sought checks for an empty text before it calls Pick(text.size()).
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::string alphabet_;
  // The fixed seed makes every run draw the same texts, so a failure reproduces.
  std::mt19937 random_{20240611};
};

struct Alphabet {
  const char* name;
  std::string bytes;
  std::size_t max_length;
};

// Each alphabet mixes lead bytes with "a" and "A", whose values also appear as second bytes.
const Alphabet kAlphabets[] = {
    {"mixed", "aAbB,\r\n \x81\xA1\xE0", 24},
    // Runs of bytes >= 0x80 longer than the sixteen bytes examined at a time.
    {"mostly two-byte",
     "\x81\x81\x81\xA1\xA1\xE0\xE0\xD6\xD0"
     "aA\r",
     160},
    {"rare ASCII",
     "\x81\x81\x81\x81\xA1\xA1\xA1\xE0\xE0\xD6\xD0\xB5\xC4\xFE"
     "a",
     160},
};

TEST(TextSearchAgainstWalk, FindTextBothDirections) {
  for (const Alphabet& alphabet : kAlphabets) {
    RandomTexts random(alphabet.bytes);
    for (int round = 0; round < 3000; ++round) {
      const Text text = random.Make(alphabet.max_length);
      const Text sought = random.Sought(text);
      const bool fold = round % 2 == 1;
      const int length = static_cast<int>(text.size());
      // Starts run from -1 to length + 2, which covers positions below 1, inside the text and past
      // its end; the absent start is checked after the loop.
      for (int start = -1; start <= length + 2; ++start) {
        // ASSERT stops at the first mismatch, and the message names the alphabet, round and start
        // so the case can be rerun.
        ASSERT_EQ(FindText(text, sought, start, fold), WalkFind(text, sought, start, fold))
            << alphabet.name << " round " << round << " start " << start;
        ASSERT_EQ(FindTextReverse(text, sought, start, fold),
                  WalkFindReverse(text, sought, start, fold))
            << alphabet.name << " round " << round << " start " << start;
      }
      ASSERT_EQ(FindText(text, sought, std::nullopt, fold),
                WalkFind(text, sought, std::nullopt, fold));
      ASSERT_EQ(FindTextReverse(text, sought, std::nullopt, fold),
                WalkFindReverse(text, sought, std::nullopt, fold));
    }
  }
}

TEST(TextSearchAgainstWalk, ReplaceAndSplit) {
  for (const Alphabet& alphabet : kAlphabets) {
    RandomTexts random(alphabet.bytes);
    for (int round = 0; round < 3000; ++round) {
      const Text text = random.Make(alphabet.max_length);
      const Text sought = random.Sought(text);
      const bool case_sensitive = round % 3 == 0;
      const std::optional<int> start =
          round % 4 == 0 ? std::nullopt : std::optional<int>(random.Pick(text.size() + 3) - 1);
      const std::optional<int> count =
          round % 5 == 0 ? std::nullopt : std::optional<int>(random.Pick(4) - 1);
      ASSERT_EQ(ReplaceSubText(text, sought, "<>", start, count, case_sensitive),
                WalkReplace(text, sought, "<>", start, count, case_sensitive))
          << alphabet.name << " round " << round;
      // The same count serves as the split limit. ToTexts copies the pieces into a vector so they
      // compare with the walk's result.
      ASSERT_EQ(SplitText(text, sought, count).ToTexts(), WalkSplit(text, sought, count))
          << alphabet.name << " round " << round;
    }
  }
}

// ---------------------------------------------------------------------------

TEST(TextCommands, CuttingCountsBytes) {
  const Text zhongwen = "中文";
  // Lengths and cuts count bytes, so the two characters of "中文" make 4.
  EXPECT_EQ(TextLength(zhongwen), 4);
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLeft(zhongwen, 1), zhongwen.substr(0, 1));  // half a character, by design
  EXPECT_EQ(TextLeft("abc", 9), "abc");
  EXPECT_EQ(TextLeft("abc", 0), "");
  EXPECT_EQ(TextLeft("abc", -1), "");
  EXPECT_EQ(TextRight("abc", 2), "bc");
  EXPECT_EQ(TextRight("abc", 9), "abc");
  EXPECT_EQ(TextRight("abc", -5), "");
  // Positions are 1-based: start 2, length 3 of "abcde" is "bcd".
  EXPECT_EQ(TextMiddle("abcde", 2, 3), "bcd");
  EXPECT_EQ(TextMiddle("abcde", 4, 100), "de");
  // A length of INT_MAX from position 5 still stops at the end instead of overflowing.
  EXPECT_EQ(TextMiddle("abcde", 5, INT_MAX), "e");
  EXPECT_EQ(TextMiddle("abcde", 6, 1), "");
  // Position 0, or a position past the end, gives an empty text.
  EXPECT_EQ(TextMiddle("abcde", 0, 1), "");
  EXPECT_EQ(TextMiddle("abcde", 1, 0), "");
}

TEST(TextCommands, CharCodeAndCharFromCode) {
  EXPECT_EQ(CharCode("abc"), 'a');
  // Positions are 1-based, and any position outside the text gives 0.
  EXPECT_EQ(CharCode("abc", 3), 'c');
  EXPECT_EQ(CharCode("abc", 4), 0);
  EXPECT_EQ(CharCode("abc", 0), 0);
  EXPECT_EQ(CharCode("", std::nullopt), 0);
  // The byte is returned as a signed char, so 0xD6 comes back negative.
  EXPECT_EQ(CharCode(kZhong), static_cast<signed char>(0xD6));  // a lead byte is negative
  EXPECT_EQ(CharFromCode('A'), "A");
  EXPECT_EQ(CharFromCode(0x141), "A");  // only the low 8 bits count
  EXPECT_EQ(CharFromCode(-42), Text(1, static_cast<char>(-42)));
  // 0x100 keeps only its low byte, 0, and a zero code gives an empty text.
  EXPECT_EQ(CharFromCode(0x100), "");
}

TEST(TextCommands, FindTextStepsOverTwoByteCharacters) {
  EXPECT_EQ(FindText(kZhong + "a" + kZhong + "a", "a"), 3);
  EXPECT_EQ(FindText(kTrailA, "a"), -1);  // only a second byte reads as "a"
  EXPECT_EQ(FindText(kTrailA + "a", "a"), 3);
  EXPECT_EQ(FindText(kTrailUpperA + "a", "A", std::nullopt, true), 3);
  EXPECT_EQ(FindText("\x81\x81\x81"
                     "a",
                     "a"),
            -1);  // the "a" is the second byte of 0x81 0x61
  // Here the bytes pair as (0x81 0x81)(0x81 0x81), so the "a" stands alone at position 5.
  EXPECT_EQ(FindText("\x81\x81\x81\x81"
                     "a",
                     "a"),
            5);
  // A start on a second byte walks from there as if a character began.
  EXPECT_EQ(FindText(kTrailA + "b", "a", 2), 2);
  // Start 4 searches from the second "abc"; -3 acts as 1; 7 is past the six bytes and gives -1.
  EXPECT_EQ(FindText("abcabc", "c", 4), 6);
  EXPECT_EQ(FindText("abcabc", "c", -3), 3);
  EXPECT_EQ(FindText("abcabc", "c", 7), -1);
  EXPECT_EQ(FindText("aB", "b"), -1);
  EXPECT_EQ(FindText("aB", "b", std::nullopt, true), 2);
  // An empty sought text is found at position 1 from any start inside the text, but never in an
  // empty text or from a start past its end.
  EXPECT_EQ(FindText("abc", ""), 1);
  EXPECT_EQ(FindText("abc", "", 3), 1);
  EXPECT_EQ(FindText("", ""), -1);
  EXPECT_EQ(FindText("abc", "", 4), -1);
  // A lead byte at the very end stands alone and can still be found.
  EXPECT_EQ(FindText("ab\x81", "\x81"), 3);
}

TEST(TextCommands, FindTextReverseKeepsMatchesBeforeStart) {
  EXPECT_EQ(FindTextReverse("abcabc", "abc"), 4);
  // Start 7 allows the whole text, so the last match, at 4, is returned.
  EXPECT_EQ(FindTextReverse("abcabc", "abc", 7), 4);
  // Start 6 allows only the first five bytes, so the match at 4 no longer fits.
  EXPECT_EQ(FindTextReverse("abcabc", "abc", 6), 1);
  EXPECT_EQ(FindTextReverse("abcabc", "abc", 1), -1);
  EXPECT_EQ(FindTextReverse("abcabc", "abc", 100), 4);
  EXPECT_EQ(FindTextReverse(kTrailA + "x", "a"), -1);
  EXPECT_EQ(FindTextReverse("a" + kTrailA, "a"), 1);
  EXPECT_EQ(FindTextReverse("ABab", "AB", std::nullopt, true), 3);
  EXPECT_EQ(FindTextReverse("abc", ""), 1);
  // Start 1 allows no bytes at all, so even the empty sought text is not found.
  EXPECT_EQ(FindTextReverse("abc", "", 1), -1);
  EXPECT_EQ(FindTextReverse("", "a"), -1);
}

TEST(TextCommands, ReplaceSubText) {
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", std::nullopt, std::nullopt, true), "bAb");
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", std::nullopt, std::nullopt, false), "bbb");
  // The default is case-insensitive, as this equals the false case above.
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b"), "bbb");
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", std::nullopt, 1, true), "bAa");
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", std::nullopt, 0), "aAa");
  // A count of -1 replaces every match, the same as no count.
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", std::nullopt, -1), "bbb");
  // Start 2 leaves the first byte alone and replaces from there.
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", 2), "abb");
  EXPECT_EQ(ReplaceSubText("aAa", "a", "b", 4), "aAa");
  EXPECT_EQ(ReplaceSubText("aAa", "a"), "");  // the replacement defaults to nothing
  EXPECT_EQ(ReplaceSubText("", "a", "b"), "");
  EXPECT_EQ(ReplaceSubText("abc", "", "b"), "abc");
  // Second bytes that read as the sought letter are left alone, in either case.
  EXPECT_EQ(ReplaceSubText(kTrailA + kTrailUpperA + "aA", "a", "."), kTrailA + kTrailUpperA + "..");
  EXPECT_EQ(ReplaceSubText("中文中文", "文", "字"), "中字中字");
  // A half character at the end is kept, not lost.
  EXPECT_EQ(ReplaceSubText("ab\x81", "a", "c"), "cb\x81");
}

TEST(TextCommands, ReplaceTextAt) {
  // Positions are 1-based; a position past the end appends the replacement.
  EXPECT_EQ(ReplaceTextAt("abc", 10, 2, "x"), "abcx");
  EXPECT_EQ(ReplaceTextAt("abc", 2, 5), "a");
  EXPECT_EQ(ReplaceTextAt("abc", 2, 1, "XY"), "aXYc");
  // A count of 0 or below removes nothing and only inserts.
  EXPECT_EQ(ReplaceTextAt("abc", 2, 0, "XY"), "aXYbc");
  EXPECT_EQ(ReplaceTextAt("abc", 2, -4, "XY"), "aXYbc");
  // A position below 1 acts as 1.
  EXPECT_EQ(ReplaceTextAt("abc", -3, 1, "X"), "Xbc");
  // A count of INT_MAX removes through the end without overflowing.
  EXPECT_EQ(ReplaceTextAt("abc", 1, INT_MAX), "");
  EXPECT_EQ(ReplaceTextAt("", 1, 1, "x"), "x");
}

TEST(TextCommands, SplitText) {
  // The lambda forwards any arguments to SplitText and copies the resulting pieces into a vector.
  auto split = [](auto&&... args) { return SplitText(args...).ToTexts(); };
  // Without a delimiter, the text is split on commas.
  EXPECT_EQ(split("a,,b"), (Texts{"a", "", "b"}));
  EXPECT_EQ(split("a,,b", ""), (Texts{"a,,b"}));
  EXPECT_EQ(split("a,b,"), (Texts{"a", "b"}));
  EXPECT_EQ(split(",a"), (Texts{"", "a"}));
  EXPECT_EQ(split("a,b,c", ",", 2), (Texts{"a", "b"}));
  EXPECT_EQ(split("a,b,c", ",", 3), (Texts{"a", "b", "c"}));
  EXPECT_EQ(split("a,b,c", ",", 0), Texts{});
  EXPECT_EQ(split("a,b,c", ",", -1), Texts{});
  EXPECT_EQ(split("", ","), Texts{});
  EXPECT_EQ(split("第一行\r\n第二行\r\n", "\r\n"), (Texts{"第一行", "第二行"}));
  EXPECT_EQ(split("aXbxc", "x"), (Texts{"aXb", "c"}));  // case matters
  // 0x81 0x61 holds an "a" only as its second byte.
  EXPECT_EQ(split(kTrailA + "a" + kTrailA, "a"), (Texts{kTrailA, kTrailA}));
}

TEST(TextCommands, SplitTextOwnsItsPieces) {
  // The pieces come from a temporary Text and are read after it is gone, so they must hold their
  // own bytes. The trailing comma adds no fourth piece.
  TextPieces pieces = SplitText(Text("甲,,乙丙") + ",", ",");
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], "甲");
  EXPECT_EQ(pieces[1], "");
  EXPECT_EQ(pieces[2], "乙丙");
  Texts seen;
  // The pieces can be walked as TextView values, and they give the same texts as ToTexts.
  for (TextView piece : pieces) seen.emplace_back(piece);
  EXPECT_EQ(seen, pieces.ToTexts());
  EXPECT_TRUE(SplitText("").empty());
}

TEST(TextCommands, Spaces) {
  const Text blanks = " " + kFullWidthBlank + "  " + kFullWidthBlank;
  // Only the ASCII space and the full-width blank count as blanks, and they are stripped from both
  // ends.
  EXPECT_EQ(TrimSpaces(blanks), "");
  EXPECT_EQ(TrimSpaces(blanks + "a b" + blanks), "a b");
  EXPECT_EQ(TrimSpaces("\ta\r\n"), "\ta\r\n");
  EXPECT_EQ(TrimSpaces(""), "");
  // In 0xB0 0xA1 0xA1 0xB0 the pair 0xA1 0xA1 is the second byte of one
  // character and the first of the next: no blank.
  EXPECT_EQ(TrimSpaces(" \xB0\xA1\xA1\xB0 "), "\xB0\xA1\xA1\xB0");
  EXPECT_EQ(TrimSpaces("\xB0\xA1\xA1"), "\xB0\xA1\xA1");
  // Walking from the start pairs the bytes as (0xB0 0xA1)(0xA1 0xA1), so only the final pair is a
  // blank and it is removed.
  EXPECT_EQ(TrimSpaces("\xB0\xA1\xA1\xA1"), "\xB0\xA1");  // ends with a real blank
  EXPECT_EQ(TrimSpaces("a\xA1"), "a\xA1");                // a half blank is no blank
  // Blanks of both kinds are removed everywhere, while tab is kept.
  EXPECT_EQ(RemoveAllSpaces(blanks + "a b" + kFullWidthBlank + "c\t"), "abc\t");
  EXPECT_EQ(RemoveAllSpaces("\xB0\xA1\xA1\xB0"), "\xB0\xA1\xA1\xB0");
  EXPECT_EQ(RemoveAllSpaces(""), "");
}

TEST(TextCommands, CaseChangesLeaveTwoByteCharactersAlone) {
  // Only ASCII letters change. Second bytes that read as letters keep their case, and a lone lead
  // byte at the end is left as it is.
  EXPECT_EQ(ToUpper("abz AZ@[`{" + kTrailA), "ABZ AZ@[`{" + kTrailA);
  EXPECT_EQ(ToLower("ABZ az@[`{" + kTrailUpperA), "abz az@[`{" + kTrailUpperA);
  EXPECT_EQ(ToUpper("中a"), "中A");
  EXPECT_EQ(ToUpper("a\x81"), "A\x81");
  EXPECT_EQ(ToLower(""), "");
}

// Comparison is case-insensitive by default and folds letters to lower case. Bytes compare
// unsigned, so every lead byte sorts after ASCII, and a text that is a prefix of another sorts
// first.
TEST(TextCommands, CompareText) {
  struct Case {
    Text a, b;
    std::optional<bool> case_sensitive;
    int sign;
  } cases[] = {
      {"abc", "abc", std::nullopt, 0},
      {"abc", "ABC", std::nullopt, 0},
      {"abc", "ABC", false, 0},
      {"abc", "ABC", true, 1},
      {"ab", "abc", std::nullopt, -1},
      {"", "", std::nullopt, 0},
      {"", "a", std::nullopt, -1},
      {"_", "A", std::nullopt, -1},  // letters fold to lower case, after "_"
      {"b", kZhong, std::nullopt, -1},
      {"中", "文", std::nullopt, 1},  // 0xD6D0 after 0xCEC4
      // Second bytes are never folded: 0x81 0x41 and 0x81 0x61 differ.
      {kTrailUpperA, kTrailA, std::nullopt, -1},
      {"a\x81", "a", std::nullopt, 1},
      {"a\x81", "a\x81\x40", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    const int result = CompareText(c.a, c.b, c.case_sensitive);
    // The result is reduced to its sign. Every case is also run with the texts swapped, to check
    // that the order flips.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    const int reversed = CompareText(c.b, c.a, c.case_sensitive);
    EXPECT_EQ((reversed > 0) - (reversed < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(TextCommands, RepeatAndSpaces) {
  EXPECT_EQ(RepeatText(3, "中a"), "中a中a中a");
  EXPECT_EQ(RepeatText(4, "x"), "xxxx");
  EXPECT_EQ(RepeatText(0, "x"), "");
  // A count of 0 or below, or an empty text, gives an empty result.
  EXPECT_EQ(RepeatText(-2, "x"), "");
  EXPECT_EQ(RepeatText(5, ""), "");
  EXPECT_EQ(SpaceText(3), "   ");
  EXPECT_EQ(SpaceText(0), "");
  EXPECT_EQ(SpaceText(-1), "");
  // INT_MAX copies of two bytes need 4294967294 bytes. That allocation fails, and the runtime
  // error's message carries this byte count.
  EXPECT_RUNTIME_ERROR(RepeatText(INT_MAX, "ab"), "分配 4294967294 字节内存失败!");
}

}  // namespace
}  // namespace tsx
