#pragma once
// The program's GBK texts at the Qt edge.

#include <QString>

#include "platform/CodePage.h"
#include "runtime/core/Text.h"

namespace tsx {

inline QString ToQString(TextView gbk) {
  return QString::fromStdU16String(GbkToUtf16(gbk));
}

inline Text FromQString(const QString& text) {
  return Utf16ToGbk(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

}  // namespace tsx
