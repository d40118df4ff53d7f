#pragma once
// Date-time: days since 1899-12-30 00:00 as a double, the time of day in the
// fraction. Before that day the integer part counts days backwards while the
// fraction still runs forwards (-1.25 is 1899-12-29 06:00), as in the
// automation date format that stored values come from.

#include <compare>

namespace tsx {

struct DateTime {
  double days = 0;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

struct CivilDateTime {
  int year = 100, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// 100-01-01 00:00:00 and 9999-12-31 23:59:59, the valid range.
inline constexpr double kMinDateTimeDays = -657434.0;
inline constexpr double kMaxDateTimeDays = 2958465.0 + 86399.0 / 86400.0;

DateTime ClampDateTime(DateTime value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Parts must be in range (see IsValidCivil); the result is exact to the second.
DateTime MakeDateTime(const CivilDateTime& parts);
bool IsValidCivil(const CivilDateTime& parts);

// The parts of a clamped date-time, rounded to the nearest second.
CivilDateTime CivilOf(DateTime value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(DateTime value);

// Days on a continuous scale (the backwards-counting range unfolded), so that
// differences and ordering are plain arithmetic.
double ContinuousDays(DateTime value);
DateTime FromContinuousDays(double days);

}  // namespace tsx
