#pragma once
// The voices offered to the user: espeak-ng's voices under display names in
// the user's interface language, the Mandarin voice first, then espeak-ng's
// order. Built from plain data so that the rules can be checked without the
// engine.

#include <string>
#include <vector>

#include "runtime/core/Text.h"

namespace tsx {

// A voice as espeak-ng lists it (UTF-8).
struct EspeakVoiceInfo {
  std::string name;        // "Chinese (Mandarin, latin as Pinyin)"
  std::string language;    // first language: "cmn-latn-pinyin"
  std::string identifier;  // voice file: "sit/cmn-Latn-pinyin", "mb/mb-de1"
};

struct OfferedVoice {
  Text display_name;  // GBK, unique in the list
  std::string identifier;
};

// The language of the user interface: LC_ALL, then LC_MESSAGES, then LANG
// (the first that is set and not empty); Chinese when it starts with "zh".
bool InterfaceLanguageIsChinese();

// Whether the data an mbrola voice needs is installed ("mb/mb-de1" needs
// mbrola's "de1" database).
bool MbrolaVoiceDataExists(const std::string& identifier);

// The offered list: without the Mandarin voice that reads Chinese characters
// by English rules ("cmn") and without mbrola voices whose data is missing
// (`has_mbrola_data` decides), the Mandarin voice first, names unique.
std::vector<OfferedVoice> OfferedVoices(const std::vector<EspeakVoiceInfo>& voices, bool chinese,
                                        bool (*has_mbrola_data)(const std::string&));

}  // namespace tsx
