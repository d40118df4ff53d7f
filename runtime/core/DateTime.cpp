/*
 * Converts between calendar date-times and the day-count DateTime, and clamps values to the
 * supported range. Calendar dates pass through a day count from 1970-01-01, which kEpochOffset
 * shifts to the 1899-12-30 origin. ContinuousDays and FromContinuousDays unfold and refold the
 * backwards-counting negative range, so clamping, rounding and the split into day and time work on
 * one plain scale. CivilOf clamps before splitting, so its year stays within 100 .. 9999.
 */
#include "runtime/core/DateTime.h"

#include <algorithm>
#include <cmath>

namespace tsx {
namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Counts March as the first month so the leap day falls at the end of the year; January and
  // February belong to the previous year.
  y -= m <= 2;
  // Floors the division for negative years, so era is the 400-year block that contains y.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of DaysFromCivil: splits a day count from 1970-01-01 into year, month and day.
void CivilFromDays(long z, int& year, int& month, int& day) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March, so 10 and 11 are January and February of the following year, which is
  // why the year adds one for them.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr long kEpochOffset = -25569;

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidCivil(const CivilDateTime& p) {
  return p.year >= 100 && p.year <= 9999 && p.month >= 1 && p.month <= 12 && p.day >= 1 &&
         p.day <= DaysInMonth(p.year, p.month) && p.hour >= 0 && p.hour <= 23 && p.minute >= 0 &&
         p.minute <= 59 && p.second >= 0 && p.second <= 59;
}

double ContinuousDays(DateTime value) {
  if (value.days >= 0) return value.days;
  double whole = 0;
  const double fraction = std::modf(value.days, &whole);
  return whole - fraction;  // -1.25 (day -1, 06:00) becomes -0.75
}

DateTime FromContinuousDays(double days) {
  // Refolds: -0.75 floors to -1 and keeps its forward fraction 0.25, giving -1.25.
  if (days >= 0) return {days};
  const double whole = std::floor(days);
  return {whole - (days - whole)};
}

DateTime ClampDateTime(DateTime value) {
  if (std::isnan(value.days)) return {kMinDateTimeDays};
  const double continuous = ContinuousDays(value);
  // Compares on the continuous scale because the stored minimum is negative, where raw ordering
  // inverts the fractions.
  if (continuous < ContinuousDays({kMinDateTimeDays})) return {kMinDateTimeDays};
  if (continuous > kMaxDateTimeDays) return {kMaxDateTimeDays};
  return value;
}

DateTime MakeDateTime(const CivilDateTime& p) {
  // Example: 1900-01-01 is day -25567 from 1970, and subtracting kEpochOffset gives 2.
  const long day =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
      kEpochOffset;
  const double time = (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
  return FromContinuousDays(static_cast<double>(day) + time);
}

CivilDateTime CivilOf(DateTime value) {
  const double continuous = ContinuousDays(ClampDateTime(value));
  double day = std::floor(continuous);
  long seconds = std::lround((continuous - day) * 86400.0);
  // A time such as 23:59:59.6 rounds to 86400 seconds, which is carried into the next day.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  CivilDateTime p;
  // Adding kEpochOffset turns the 1899-12-30 count back into a count from 1970-01-01.
  CivilFromDays(static_cast<long>(day) + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(seconds / 3600);
  p.minute = static_cast<int>(seconds / 60 % 60);
  p.second = static_cast<int>(seconds % 60);
  return p;
}

int DayOfWeek(DateTime value) {
  const CivilDateTime p = CivilOf(value);
  // Recomputes the count from the clamped, rounded parts, so the weekday matches the day CivilOf
  // reports; the +7 keeps negative remainders within 0..6.
  const long days =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
  // 1970-01-01 was a Thursday (5).
  return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

}  // namespace tsx
