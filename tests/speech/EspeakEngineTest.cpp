// What espeak-ng makes of our settings: the Mandarin voice reads Chinese as
// Mandarin, the offered voices and their names, and the rate steps.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/CodePage.h"
#include "speech/EspeakRate.h"
#include "speech/EspeakThread.h"
#include "speech/EspeakVoices.h"
#include "tests/support/EnvironmentGuard.h"

namespace tsx {
namespace {

// Both engine tests expect this identifier first among the offered voices.
const std::string kMandarinVoice = "sit/cmn-Latn-pinyin";
// Converted from GBK to UTF-8 before it reaches espeak-ng.
const std::string kGreeting = GbkToUtf8("你好，欢迎使用小说阅读器");

TEST(EspeakEngine, TheMandarinVoiceReadsChineseAsMandarin) {
  // One shared engine instance serves every test; if it is not ready, the test stops at once.
  EspeakThread& espeak = EspeakThread::Instance();
  ASSERT_TRUE(espeak.ready());
  const std::string phonemes = espeak.Phonemes(kMandarinVoice, kGreeting);
  EXPECT_FALSE(phonemes.empty());
  // "(en)" in the phoneme output marks a switch to English rules, and none may appear.
  EXPECT_EQ(phonemes.find("(en)"), std::string::npos) << phonemes;
  // The plain "cmn" voice switches to English rules: the reason it is not offered.
  EXPECT_NE(espeak.Phonemes("sit/cmn", kGreeting).find("(en)"), std::string::npos);
}

TEST(EspeakEngine, OfferedVoicesPutMandarinFirstInBothLanguages) {
  const auto& voices = EspeakThread::Instance().voices();
  for (bool chinese : {false, true}) {
    // MbrolaVoiceDataExists is passed in, so the later test can swap in fake checks without
    // installed voice data.
    const auto offered = OfferedVoices(voices, chinese, MbrolaVoiceDataExists);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front().identifier, kMandarinVoice);
    EXPECT_EQ(offered.front().display_name, chinese ? "中文（普通话）" : "Chinese (Mandarin)");
    for (const auto& voice : offered) {
      EXPECT_NE(voice.identifier, "sit/cmn");
      // mb/ voices are offered only when their voice data is present.
      EXPECT_FALSE(voice.identifier.starts_with("mb/") && !MbrolaVoiceDataExists(voice.identifier));
      // Each display name must appear exactly once; the Klingon case below shows a repeated name
      // getting its identifier in brackets.
      EXPECT_EQ(std::count_if(
                    offered.begin(), offered.end(),
                    [&](const OfferedVoice& o) { return o.display_name == voice.display_name; }),
                1)
          << voice.identifier;
    }
  }
}

TEST(EspeakVoices, NamesFollowTheInterfaceLanguage) {
  const std::vector<EspeakVoiceInfo> voices = {
      {"English_(America)", "en-us", "gmw/en-US"},
      {"Chinese (Mandarin, latin as English)", "cmn", "sit/cmn"},
      {"Chinese (Cantonese)", "yue", "sit/yue"},
      {"Chinese (Mandarin, latin as Pinyin)", "cmn-latn-pinyin", "sit/cmn-Latn-pinyin"},
      {"Klingon", "piqd", "art/piqd"},
      {"Klingon", "piqd", "art/piqd2"},
      {"German mbrola", "de", "mb/mb-de1"},
  };
  // no_mbrola drops every mb/ voice; the always-true check further down keeps German mbrola, which
  // comes last.
  const auto no_mbrola = [](const std::string&) { return false; };
  const auto names = [&](bool chinese, bool (*mbrola)(const std::string&)) {
    std::vector<Text> out;
    for (const auto& v : OfferedVoices(voices, chinese, mbrola)) out.push_back(v.display_name);
    return out;
  };
  // Mandarin with Pinyin comes first under its short name, and plain sit/cmn is gone. The
  // underscores in English_(America) become spaces, names with no translation stay as they are,
  // and the second Klingon gets its identifier added.
  EXPECT_EQ(names(false, no_mbrola),
            (std::vector<Text>{"Chinese (Mandarin)", "English (America)", "Chinese (Cantonese)",
                               "Klingon", "Klingon [art/piqd2]"}));
  EXPECT_EQ(names(true, no_mbrola),
            (std::vector<Text>{"中文（普通话）", "英语（美国）", "中文（粤语）", "Klingon",
                               "Klingon [art/piqd2]"}));
  EXPECT_EQ(names(false, [](const std::string&) { return true; }).back(), "German mbrola");

  // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty LC_ALL counts as unset, while a
  // set "C" is English. zh_TW counts as Chinese, and no variable at all means English.
  const struct {
    const char *all, *messages, *lang;
    bool chinese;
  } locales[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", true},  {"C", nullptr, "zh_CN.UTF-8", false},
      {"", "zh_TW.UTF-8", "en_US.UTF-8", true}, {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& l : locales) {
    // The guard lives inside the loop, so each row starts from the environment as it was.
    testing::EnvironmentGuard env;
    const auto opt = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    env.Set("LC_ALL", opt(l.all));
    env.Set("LC_MESSAGES", opt(l.messages));
    env.Set("LANG", opt(l.lang));
    EXPECT_EQ(InterfaceLanguageIsChinese(), l.chinese)
        << (l.all ? l.all : "-") << " " << (l.messages ? l.messages : "-") << " "
        << (l.lang ? l.lang : "-");
  }
}

// Each rate step changes the length of Mandarin speech by the same factor,
// a third of the normal speed at -10 and three times at 10 (sample counts,
// not time).
TEST(EspeakEngine, RateStepsScaleTheSpeedByConstantFactors) {
  EspeakThread& espeak = EspeakThread::Instance();
  const std::string text =
      GbkToUtf8("今天天气很好，我们一起去公园散步吧。这本书非常有意思，我已经读了三遍了。");
  const auto length = [&](int rate) {
    std::size_t samples = 0;
    // The callback only counts samples and returns true to keep synthesis going.
    espeak.Synthesize({kMandarinVoice, rate}, text, false, [&](std::span<const std::int16_t> s) {
      samples += s.size();
      return true;
    });
    return static_cast<double>(samples);
  };
  const double normal = length(0);
  ASSERT_GT(normal, 0);
  for (int rate : {-10, -9, -8, -5, -1, 1, 5, 9, 10}) {
    // Fewer samples mean faster speech. log base 3 of the speed, times ten, should land within 0.6
    // of the rate: rate 5 gives about 1.73, the square root of 3, and rate -10 gives 1/3.
    const double speed = normal / length(rate);
    EXPECT_NEAR(std::log(speed) / std::log(3.0) * 10, rate, 0.6)
        << "rate " << rate << " speed " << speed;
  }
}

}  // namespace
}  // namespace tsx
