#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tsx {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One iconv conversion descriptor per call site and thread: iconv_t keeps
// shift state and is not safe to share.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of `in`; an input sequence that cannot be converted is
  // replaced by `replacement` (already in the target encoding) and skipped
  // by `skip` bytes.
  template <typename Out>
  void Convert(std::string_view in, Out& out, std::string_view replacement, std::size_t skip) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    std::array<char, 4096> buffer;
    while (src_left > 0) {
      char* dst = buffer.data();
      std::size_t dst_left = buffer.size();
      const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      Append(out, buffer.data(), dst - buffer.data());
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // EILSEQ or EINVAL (truncated sequence at the end): replace and go on.
        Append(out, replacement.data(), replacement.size());
        const std::size_t n = std::min(skip, src_left);
        src += n;
        src_left -= n;
      }
    }
  }

 private:
  static void Append(std::string& out, const char* p, std::ptrdiff_t n) { out.append(p, n); }
  static void Append(std::u16string& out, const char* p, std::ptrdiff_t n) {
    // iconv writes UTF-16LE, the machine's own order here.
    const std::size_t old = out.size();
    out.resize(old + n / 2);
    std::memcpy(out.data() + old, p, n - n % 2);
  }

  iconv_t cd_;
};

// The two-byte GBK characters, decoded once through iconv into a table, so
// that the common case of a book's text is a table lookup per character.
// Index: (lead - 0x81) * 191 + (trail - 0x40); 0 marks an invalid pair.
class GbkTable {
 public:
  static const GbkTable& Get() {
    static const GbkTable table;
    return table;
  }
  char16_t Lookup(unsigned char lead, unsigned char trail) const {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return 0;
    return table_[(lead - 0x81) * 191 + (trail - 0x40)];
  }

 private:
  GbkTable() {
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        char16_t out[2] = {};
        char* src = in;
        char* dst = reinterpret_cast<char*>(out);
        std::size_t src_left = 2, dst_left = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1) &&
            src_left == 0 && dst_left == 2) {
          table_[(lead - 0x81) * 191 + (trail - 0x40)] = out[0];
        }
      }
    }
    iconv_close(cd);
  }
  std::array<char16_t, 126 * 191> table_{};
};

bool IsFourByteStart(std::string_view s, std::size_t i) {
  return i + 3 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x30 &&
         static_cast<unsigned char>(s[i + 1]) <= 0x39 &&
         static_cast<unsigned char>(s[i + 2]) >= 0x81 &&
         static_cast<unsigned char>(s[i + 2]) <= 0xFE &&
         static_cast<unsigned char>(s[i + 3]) >= 0x30 &&
         static_cast<unsigned char>(s[i + 3]) <= 0x39;
}

// Walks GBK text, calling `emit` with each UTF-16 code unit.
template <typename Emit>
void DecodeGbk(std::string_view s, Emit&& emit) {
  const GbkTable& table = GbkTable::Get();
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      emit(static_cast<char16_t>(c));
      ++i;
      continue;
    }
    if (c == 0x80) {  // the euro sign of code page 936
      emit(static_cast<char16_t>(0x20AC));
      ++i;
      continue;
    }
    if (i + 1 < n) {
      if (const char16_t u = table.Lookup(c, static_cast<unsigned char>(s[i + 1]))) {
        emit(u);
        i += 2;
        continue;
      }
      if (IsFourByteStart(s, i)) {
        thread_local Iconv four("UTF-16LE", "GB18030");
        std::u16string units;
        four.Convert(s.substr(i, 4), units, "\xFD\xFF", 4);
        for (char16_t u : units) emit(u);
        i += 4;
        continue;
      }
    }
    emit(kReplacement);
    ++i;
  }
}

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
  std::u16string out;
  out.resize(gbk.size());  // never more units than bytes
  char16_t* p = out.data();
  DecodeGbk(gbk, [&p](char16_t u) { *p++ = u; });
  out.resize(p - out.data());
  return out;
}

std::string GbkToUtf8(std::string_view gbk) {
  // One GBK byte never needs more than three UTF-8 bytes (a lone 0x80 is
  // the euro sign); write through a pointer and cut to size after.
  std::string out;
  out.resize(gbk.size() * 3);
  char* p = out.data();
  char16_t high = 0;
  DecodeGbk(gbk, [&](char16_t u) {
    char32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF) {
      high = u;
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF && high) {
      cp = 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00);
    }
    high = 0;
    if (cp < 0x80) {
      *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *p++ = static_cast<char>(0xC0 | (cp >> 6));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (cp >> 18));
      *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  });
  out.resize(p - out.data());
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  std::size_t i = 0;
  // ASCII runs need no converter.
  while (i < utf16.size() && utf16[i] < 0x80) out += static_cast<char>(utf16[i++]);
  if (i == utf16.size()) return out;
  thread_local Iconv to_gbk("GB18030", "UTF-16LE");
  const std::string_view rest(reinterpret_cast<const char*>(utf16.data() + i),
                              (utf16.size() - i) * 2);
  to_gbk.Convert(rest, out, "?", 2);
  return out;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size() && static_cast<unsigned char>(utf8[i]) < 0x80) ++i;
  std::string out(utf8.substr(0, i));
  if (i == utf8.size()) return out;
  thread_local Iconv to_gbk("GB18030", "UTF-8");
  out.reserve(utf8.size());
  to_gbk.Convert(utf8.substr(i), out, "?", 1);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tsx
