#pragma once
// Number parsing and printing with the C library's rules in the "C" locale,
// whatever locale the process runs in (the GUI toolkit calls setlocale).

#include <cstdint>
#include <string>
#include <string_view>

namespace tsx {

// atoi: leading white space, an optional sign, decimal digits up to the first
// other character; 0 when nothing parses. Saturates instead of overflowing.
std::int32_t CAtoi(std::string_view text);
std::int64_t CAtoi64(std::string_view text);

// atof: the same for a decimal (or hexadecimal) floating-point number with an
// optional exponent, "inf" and "nan"; 0 when nothing parses.
double CAtof(std::string_view text);

// printf("%.<precision>g", value).
std::string FormatG(double value, int precision);

}  // namespace tsx
