/*
 * Parses and prints numbers by C-locale rules without touching the process locale. Integers are
 * parsed by hand and saturate on overflow. Floating-point text goes through strtod_l with a "C"
 * locale object created once and kept. FormatG uses std::to_chars, which does not consult the
 * locale.
 */
#include "platform/CNumber.h"

#include <locale.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace tsx {
namespace {

bool IsCSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename Int>
Int ParseInteger(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsCSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Accumulate negatively so that the most negative value fits.
  Int value = 0;
  constexpr Int kMin = std::numeric_limits<Int>::min();
  bool overflow = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const Int digit = s[i] - '0';
    // value * 10 - digit falls below kMin exactly when value < (kMin + digit) / 10: for int32,
    // -214748364 takes digit 8, giving the minimum, but not 9. After overflow, digits are still
    // consumed but value stays.
    if (value < (kMin + digit) / 10) {
      overflow = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (overflow) return negative ? kMin : std::numeric_limits<Int>::max();
  if (negative) return value;
  // Positive text equal to -kMin, such as "2147483648" for int32, saturates to max because -kMin
  // does not fit.
  return value == kMin ? std::numeric_limits<Int>::max() : -value;
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::int32_t CAtoi(std::string_view text) {
  return ParseInteger<std::int32_t>(text);
}
std::int64_t CAtoi64(std::string_view text) {
  return ParseInteger<std::int64_t>(text);
}

double CAtof(std::string_view text) {
  // strtod_l wants a terminated string; numbers are short, so copy at most
  // what could be part of one.
  std::string copy(text.substr(0, std::min<std::size_t>(text.size(), 4096)));
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

std::string FormatG(double value, int precision) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace tsx
