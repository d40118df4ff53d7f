#pragma once
// Date-time commands: the current time, parsing date texts, reading parts of
// a date-time and differences between two. Every date-time read here is first
// clamped into 100-01-01 ... 9999-12-31.

#include <optional>

#include "runtime/core/DateTime.h"
#include "runtime/core/Text.h"
#include "runtime/core/Value.h"

namespace tsx {

// The local date and time now, to the whole second, read through the
// replaceable clock (platform/Clock.h).
DateTime CurrentDateTime();

// Parses "2020-1-5", "2020年1月5日8时30分", "2020/01/05 08:30:00",
// "20200105083000" and the like, after turning full-width characters into
// ASCII. Year (1-4 digits), month, day, hour, minute and second (1-2 digits
// each) follow one another, each optionally followed by one separator: "-",
// ".", "/", ":" or its own character 年 月 日 时 分, and a blank after the day.
// The text must end after the second or go on with "秒" (anything after it is
// ignored). The date must exist and the year lie in 100-9999; the time parts
// may be left out. Nothing when the text does not parse.
std::optional<DateTime> ParseDateTimeText(TextView text);

// A date-time is returned as it is (clamped); a text is parsed. Anything else,
// or a text that does not parse, gives 100-01-01 00:00:00.
DateTime ToDateTime(const Value& value);

int YearOf(DateTime value);
int HourOf(DateTime value);
int MinuteOf(DateTime value);

// a - b counted in `unit`: 1 years, 2 quarters, 3 months, 4 weeks (the
// Sundays passed), 5 days with the fraction, 6 hours, 7 minutes, 8 seconds
// (whole units, the fraction dropped toward zero). The unit is clamped into
// 1-8; left out it means years.
double DateTimeDifference(DateTime a, DateTime b, std::optional<int> unit = std::nullopt);

}  // namespace tsx
