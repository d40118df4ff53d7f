#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace tsx {
namespace {

TEST(CodePage, GbkAndUtf8RoundTrip) {
  const std::string utf8 = reinterpret_cast<const char*>(u8"听书匣 chapter 1，“引号”€");
  const std::string gbk = Utf8ToGbk(utf8);
  EXPECT_EQ(gbk.substr(0, 6), "听书匣");
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
  EXPECT_EQ(Utf16ToGbk(GbkToUtf16(gbk)), gbk);
}

TEST(CodePage, CharactersOutsideGbkSurviveAsFourByteSequences) {
  // U+1F600 and U+20BB7 are not in GBK; GB18030 keeps them.
  const std::string utf8 = reinterpret_cast<const char*>(u8"a😀𠮷b");
  const std::string gbk = Utf8ToGbk(utf8);
  EXPECT_EQ(gbk.size(), 10u);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
  EXPECT_EQ(GbkToUtf16(gbk), u"a😀𠮷b");
}

TEST(CodePage, BadBytesAreReplacedOneByOneAndTheRestKept) {
  EXPECT_EQ(GbkToUtf16("a\xFF"
                       "b"),
            u"a\uFFFDb");
  EXPECT_EQ(GbkToUtf16("ab\xD6"), u"ab\uFFFD");   // lead byte at the end
  EXPECT_EQ(GbkToUtf16("\x81\x30"), u"\uFFFD0");  // a cut four-byte sequence
  EXPECT_EQ(Utf8ToGbk("a\xC3(b"), "a?(b");
  EXPECT_EQ(Utf16ToGbk(u"x\xD800y"), "x?y");
}

TEST(CodePage, RecognisesUtf8) {
  EXPECT_TRUE(IsValidUtf8(reinterpret_cast<const char*>(u8"中文 text")));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_FALSE(IsValidUtf8("中文"));          // GBK bytes
  EXPECT_FALSE(IsValidUtf8("\xE4\xB8"));      // cut short
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
}

}  // namespace
}  // namespace tsx
