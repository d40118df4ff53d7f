/*
 * Chooses and names the voices the engine offers. OfferedVoices drops the "cmn" voice and mb/
 * voices whose database is missing. It moves the cmn-latn-pinyin voice first, keeping the others
 * in espeak-ng's order, and gives each a GBK display name. That name is a Chinese one from the
 * table when asked for, otherwise espeak-ng's own name tidied. Display names are made unique,
 * because voices are picked by name. has_mbrola_data is passed in as a function, with
 * MbrolaVoiceDataExists checking the file system.
 */
#include "speech/EspeakVoices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/CodePage.h"

namespace tsx {
namespace {

// Compared with EspeakVoiceInfo::language, not with the voice file.
constexpr std::string_view kMandarin = "cmn-latn-pinyin";
constexpr std::string_view kEnglishRulesMandarin = "cmn";

// Chinese names (GBK) of the common voices, by voice file; others keep espeak-ng's
// English name.
const std::map<std::string_view, std::string_view>& ChineseNames() {
  // Keys are voice files (EspeakVoiceInfo::identifier); the map is built once on first use.
  static const std::map<std::string_view, std::string_view> names = {
      {"sit/cmn-Latn-pinyin", "中文（普通话）"},
      {"sit/yue", "中文（粤语）"},
      {"sit/yue-Latn-jyutping", "中文（粤语，粤拼）"},
      {"sit/hak", "客家话"},
      {"gmw/en", "英语（英国）"},
      {"gmw/en-US", "英语（美国）"},
      {"jpx/ja", "日语"},
      {"ko", "韩语"},
      {"roa/fr", "法语（法国）"},
      {"gmw/de", "德语"},
      {"roa/es", "西班牙语（西班牙）"},
      {"roa/es-419", "西班牙语（拉丁美洲）"},
      {"roa/it", "意大利语"},
      {"roa/pt", "葡萄牙语（葡萄牙）"},
      {"roa/pt-BR", "葡萄牙语（巴西）"},
      {"zle/ru", "俄语"},
      {"sem/ar", "阿拉伯语"},
      {"aav/vi", "越南语"},
      {"tai/th", "泰语"},
      {"poz/id", "印度尼西亚语"},
      {"poz/ms", "马来语"},
      {"inc/hi", "印地语"},
      {"trk/tr", "土耳其语"},
      {"gmw/nl", "荷兰语"},
      {"zlw/pl", "波兰语"},
      {"grk/el", "希腊语"},
  };
  return names;
}

std::string EnglishName(const EspeakVoiceInfo& voice) {
  // The Mandarin pinyin voice gets a fixed name whatever espeak-ng calls it.
  if (voice.language == kMandarin) return "Chinese (Mandarin)";
  std::string name = voice.name;
  // Underscores become spaces and trailing spaces are cut, so "en_US_" gives "en US".
  std::replace(name.begin(), name.end(), '_', ' ');
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// GBK.
Text DisplayName(const EspeakVoiceInfo& voice, bool chinese) {
  if (chinese) {
    const auto it = ChineseNames().find(voice.identifier);
    // Table entries are already GBK and need no conversion.
    if (it != ChineseNames().end()) return Text(it->second);
  }
  return Utf8ToGbk(EnglishName(voice));
}

bool IsMbrola(const std::string& identifier) {
  return identifier.starts_with("mb/");
}

}  // namespace

bool InterfaceLanguageIsChinese() {
  // The first variable with a non-empty value decides: LC_ALL=C with LANG=zh_CN gives false.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("zh");
  }
  return false;
}

bool MbrolaVoiceDataExists(const std::string& identifier) {
  // "mb/mb-de1" speaks with the database "de1".
  const std::size_t dash = identifier.find("mb-");
  if (dash == std::string::npos) return false;
  const std::string database = identifier.substr(dash + 3);
  std::error_code ec;
  for (const char* root : {"/usr/share/mbrola", "/usr/local/share/mbrola"}) {
    const std::filesystem::path folder = std::filesystem::path(root) / database;
    // Either <root>/<db>/<db> exists or <root>/<db> is a regular file. The error_code overloads do
    // not throw, so an error counts as not found.
    if (std::filesystem::exists(folder / database, ec) ||
        std::filesystem::is_regular_file(folder, ec))
      return true;
  }
  return false;
}

std::vector<OfferedVoice> OfferedVoices(const std::vector<EspeakVoiceInfo>& voices, bool chinese,
                                        bool (*has_mbrola_data)(const std::string&)) {
  std::vector<const EspeakVoiceInfo*> kept;
  for (const auto& voice : voices) {
    // The voice whose language is exactly "cmn" is never offered.
    if (voice.language == kEnglishRulesMandarin) continue;
    if (IsMbrola(voice.identifier) && !has_mbrola_data(voice.identifier)) continue;
    kept.push_back(&voice);
  }
  // stable_partition keeps both groups in espeak-ng's order.
  std::stable_partition(kept.begin(), kept.end(),
                        [](const EspeakVoiceInfo* v) { return v->language == kMandarin; });

  std::vector<OfferedVoice> offered;
  for (const EspeakVoiceInfo* voice : kept) {
    Text name = DisplayName(*voice, chinese);
    const auto taken = [&](const Text& candidate) {
      return std::any_of(offered.begin(), offered.end(),
                         [&](const OfferedVoice& o) { return o.display_name == candidate; });
    };
    // Names are how a voice is chosen, so two voices never share one.
    if (taken(name)) name += " [" + Utf8ToGbk(voice->identifier) + "]";
    offered.push_back({std::move(name), voice->identifier});
  }
  return offered;
}

}  // namespace tsx
