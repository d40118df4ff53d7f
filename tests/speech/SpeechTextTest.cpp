// Preparing texts for the engine: text files in either encoding, pieces of
// long texts, and speech markup turned into SSML.

#include <gtest/gtest.h>

#include <numeric>

#include "platform/CodePage.h"
#include "runtime/core/Text.h"
#include "speech/SapiMarkup.h"
#include "speech/SpeechText.h"
#include "tests/support/TempFolder.h"

namespace tsx {
namespace {

// Test literals are GBK, as the GBK case in SpeechFiles shows, while the splitter works on UTF-8.
std::string U8(TextView gbk) {
  return GbkToUtf8(gbk);
}

// Splits the UTF-8 form with max_bytes counted in UTF-8 bytes, then converts each piece back to
// GBK so that it compares equal to the GBK literals.
std::vector<std::string> Pieces(TextView gbk, std::size_t max_bytes = 240) {
  const std::string utf8 = U8(gbk);
  std::vector<std::string> out;
  for (std::string_view piece : SplitIntoPieces(utf8, max_bytes)) out.push_back(Utf8ToGbk(piece));
  return out;
}

TEST(SpeechPieces, SentencesEndAtTheirMarksWithTheirClosingQuotes) {
  const struct {
    Text text;
    std::vector<Text> pieces;
  } cases[] = {
      {"第一句。第二句！第三句？", {"第一句。", "第二句！", "第三句？"}},
      {"他说：“走吧。”她没动；天黑了……", {"他说：“走吧。”", "她没动；", "天黑了……"}},
      {"一行\n\n二行\r\n三行", {"一行\n\n", "二行\r\n", "三行"}},
      {"Mr. Li came. 3.14 is pi! Ok", {"Mr. ", "Li came. ", "3.14 is pi! ", "Ok"}},
      {"没有结尾的句子", {"没有结尾的句子"}},
      {"  \n \n", {}},
      {"", {}},
  };
  // A period ends a piece only when a space follows it, so "3.14" stays whole. Text that is empty
  // or only whitespace gives no pieces.
  for (const auto& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

TEST(SpeechPieces, LongSentencesAreCutAtCommasOrCharacterBoundaries) {
  Text comma_sentence;
  // Each unit is five characters and a comma, 18 UTF-8 bytes, so a 60-byte limit fits three whole
  // units (54 bytes) and every piece can end on a comma.
  for (int i = 0; i < 40; ++i) comma_sentence += "一二三四五，";
  for (const auto& piece : Pieces(comma_sentence, 60)) {
    EXPECT_LE(GbkToUtf8(piece).size(), 60u);
    EXPECT_TRUE(piece.ends_with("，")) << piece;
  }
  const std::string no_breaks =
      U8(Text(300, 'x') + "字字字字字字字字字字字字字字字字字字字字字字字字字字");
  // With no commas or marks, the 50-byte cuts must move back to the start of a 3-byte character
  // instead of splitting it.
  const auto pieces = SplitIntoPieces(no_breaks, 50);
  std::string joined;
  for (std::string_view piece : pieces) {
    EXPECT_LE(piece.size(), 50u);
    EXPECT_TRUE(IsValidUtf8(piece)) << "cut inside a character";
    joined += piece;
  }
  // Joining the pieces must give back every byte, with none dropped or repeated at the cuts.
  EXPECT_EQ(joined, no_breaks);
}

TEST(SpeechFiles, ContentsAreReadAsUtf8OrGbk) {
  testing::TempFolder folder;
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {U8("中文"), U8("中文")},
      {"\xEF\xBB\xBF" + U8("中文"), U8("中文")},  // byte-order mark dropped
      {"中文", U8("中文")},                       // GBK
      {"plain ascii", "plain ascii"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The same path is written again for each case, so each read sees only that case's bytes.
    const auto path = folder.path() / "book.txt";
    testing::WriteNativeFile(path, c.bytes);
    EXPECT_EQ(ReadSpeechFile(path.string()), c.utf8);
  }
  // A missing file and a folder give nullopt, while an empty file gives an empty string.
  EXPECT_EQ(ReadSpeechFile((folder.path() / "missing.txt").string()), std::nullopt);
  EXPECT_EQ(ReadSpeechFile(folder.path().string()), std::nullopt) << "a folder is no text file";
}

TEST(SpeechMarkup, SapiTagsBecomeTheirSsmlCounterparts) {
  const struct {
    std::string sapi;
    std::string ssml;
  } cases[] = {
      {"plain", "<speak>plain</speak>"},
      {"<rate absspeed=\"10\">a</rate>", "<speak><prosody rate=\"300%\">a</prosody></speak>"},
      {"<rate speed='-10'>a</rate>", "<speak><prosody rate=\"33%\">a</prosody></speak>"},
      {"<volume level=\"50\">a</volume>", "<speak><prosody volume=\"50\">a</prosody></speak>"},
      {"a<silence msec=\"250\"/>b", "<speak>a<break time=\"250ms\"/>b</speak>"},
      {"<emph>a</emph>", "<speak><emphasis>a</emphasis></speak>"},
      {"<spell>abc</spell>", "<speak><say-as interpret-as=\"characters\">abc</say-as></speak>"},
      {"<bookmark mark=\"p1\"/>a", "<speak><mark name=\"p1\"/>a</speak>"},
      {"<voice required=\"Gender=Female\">a</voice>", "<speak><voice>a</voice></speak>"},
      // Unknown tags go, their text stays; unmatched closings are dropped.
      {"<sapi><pron sym=\"h eh\">a</pron></sapi></emph>", "<speak>a</speak>"},
      // Closing an outer tag closes what is still open inside it.
      {"<rate speed=\"0\"><emph>a</rate>b",
       "<speak><prosody rate=\"100%\"><emphasis>a</emphasis></prosody>b</speak>"},
      {"<emph>open", "<speak><emphasis>open</emphasis></speak>"},
      {"<?xml version=\"1.0\"?>a &amp; b & c < d", "<speak>a &amp; b &amp; c &lt; d</speak>"},
      {"<<<", "<speak>&lt;&lt;&lt;</speak>"},
  };
  // The cases pin the rate mapping: speed 10 gives 300%, -10 gives 33% and 0 gives 100%. Tags left
  // open are closed at the end, and a bare & or < is escaped.
  for (const auto& c : cases) EXPECT_EQ(SapiMarkupToSsml(c.sapi), c.ssml) << c.sapi;
}

}  // namespace
}  // namespace tsx
