#pragma once
// The text commands: measuring, cutting, searching, replacing, splitting,
// trimming, case changes and comparison of GBK texts.
//
// Positions are 1-based and lengths count bytes, so a Chinese character
// counts 2. The cutting commands (TextLeft, TextRight, TextMiddle,
// ReplaceTextAt) count raw bytes and may split a two-byte character. All the
// others walk the text character by character, a byte of 0x80 or above
// taking the next byte with it, and never match or change half a character.
// Unusable arguments give a neutral result (the empty text, 0 or -1).

#include <optional>

#include "commands/TextPieces.h"
#include "runtime/core/Text.h"

namespace tsx {

int TextLength(TextView text);

// The first, last or middle bytes. Empty when the count is 0 or less, and for
// TextMiddle when `start` lies outside the text.
Text TextLeft(TextView text, int count);
Text TextRight(TextView text, int count);
Text TextMiddle(TextView text, int start, int count);

// The byte at `position` (default 1) as a signed value, so a lead byte is
// negative; 0 outside the text.
int CharCode(TextView text, std::optional<int> position = std::nullopt);

// A one-byte text of the low 8 bits of `code`; empty when they are 0.
Text CharFromCode(int code);

// The position of the first match that begins at or after `start`, or -1.
// The walk begins at byte `start` as though a character started there. An
// empty `sought` gives 1, or -1 when the searched region is empty.
int FindText(TextView text, TextView sought, std::optional<int> start = std::nullopt,
             std::optional<bool> ignore_case = std::nullopt);

// The position of the last match that ends before `start` (default: after the
// end of the text), or -1. The walk begins at the first byte.
int FindTextReverse(TextView text, TextView sought, std::optional<int> start = std::nullopt,
                    std::optional<bool> ignore_case = std::nullopt);

// `text` with the matches of `sought` from `start` on replaced, at most
// `count` of them (left out or negative: all; 0: none). ASCII case is folded
// unless `case_sensitive` is true.
Text ReplaceSubText(TextView text, TextView sought,
                    std::optional<TextView> replacement = std::nullopt,
                    std::optional<int> start = std::nullopt,
                    std::optional<int> count = std::nullopt,
                    std::optional<bool> case_sensitive = std::nullopt);

// `text` with `length` bytes at `start` removed and `replacement` put there;
// a start beyond the end appends the replacement.
Text ReplaceTextAt(TextView text, int start, int length,
                   std::optional<TextView> replacement = std::nullopt);

// The pieces between matches of `delimiter` (default ","), compared exactly.
// At most `max_count` pieces (left out: no limit; negative: none); once the
// limit is reached the rest of the text is dropped. No piece follows a
// delimiter at the very end. The pieces share one buffer (see TextPieces).
TextPieces SplitText(TextView text, std::optional<TextView> delimiter = std::nullopt,
                     std::optional<int> max_count = std::nullopt);

// A space is the blank 0x20 or the full-width blank 0xA1 0xA1; tabs and line
// breaks are not spaces.
Text TrimSpaces(TextView text);
Text RemoveAllSpaces(TextView text);

// ASCII letters only; two-byte characters are left as they are.
Text ToUpper(TextView text);
Text ToLower(TextView text);

// Negative, 0 or positive as `a` sorts before, equal to or after `b`,
// comparing character by character (two-byte characters after all single
// bytes), with ASCII letters folded to lower case unless `case_sensitive` is
// true.
int CompareText(TextView a, TextView b, std::optional<bool> case_sensitive = std::nullopt);

// `text` `count` times in a row; empty when count is 0 or less.
Text RepeatText(int count, TextView text);

// `count` blanks; empty when count is less than 1.
Text SpaceText(int count);

}  // namespace tsx
