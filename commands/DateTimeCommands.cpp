#include "commands/DateTimeCommands.h"

#include <algorithm>
#include <cmath>

#include "commands/FullWidth.h"
#include "platform/Clock.h"

namespace tsx {
namespace {

// Reads the parts of a date text from left to right.
class DateTextReader {
 public:
  explicit DateTextReader(TextView text) : text_(text) {}

  // Up to `max_digits` decimal digits; none reads as 0.
  int Number(int max_digits) {
    int value = 0;
    for (int i = 0; i < max_digits && pos_ < text_.size() && IsDigit(text_[pos_]); ++i, ++pos_) {
      value = value * 10 + (text_[pos_] - '0');
    }
    return value;
  }

  // Steps over one separator when one comes next: a common one, or one of
  // the part's own (one ASCII character or one two-byte character each).
  void Separator(TextView own_one_byte, TextView own_two_byte) {
    if (AtEnd()) return;
    const char c = text_[pos_];
    if (TextView("-./:").find(c) != TextView::npos || own_one_byte.find(c) != TextView::npos) {
      ++pos_;
    } else if (Follows(own_two_byte)) {
      pos_ += own_two_byte.size();
    }
  }

  bool Follows(TextView two_byte_char) const {
    return !two_byte_char.empty() && text_.substr(pos_, two_byte_char.size()) == two_byte_char;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  TextView text_;
  std::size_t pos_ = 0;
};

const DateTime kUnparsedDateTime = {kMinDateTimeDays};

// Whole-unit differences tolerate a difference that comes out a hair below a
// whole number of units: at least this many units, and at least a
// millisecond, which covers the rounding of date-times stored near the year
// 9999 (a stored second there is only good to about 0.00004 seconds).
constexpr double kWholeUnitTolerance = 0.000005787037037037037;
constexpr double kMillisecondsPerDay = 86400000.0;

// Truncates toward zero; the tolerance is applied away from zero so that a
// negative difference counts as many units as the positive one. The count is
// not narrowed to 32 bits: more than 68 years of seconds must not wrap.
double WholeUnits(double days, double units_per_day) {
  const double units = days * units_per_day;
  const double tolerance = std::max(kWholeUnitTolerance, units_per_day / kMillisecondsPerDay);
  return std::trunc(units + std::copysign(tolerance, units));
}

}  // namespace

DateTime CurrentDateTime() {
  const LocalClockTime now = CurrentClock().LocalNow();
  // A leap second reads as the second before it.
  const CivilDateTime parts{now.year, now.month,  now.day,
                            now.hour, now.minute, std::min(now.second, 59)};
  return IsValidCivil(parts) ? MakeDateTime(parts) : kUnparsedDateTime;
}

std::optional<DateTime> ParseDateTimeText(TextView text) {
  const Text normalised = NormaliseFullWidth(text);
  DateTextReader reader(normalised);
  CivilDateTime parts;
  parts.year = reader.Number(4);
  reader.Separator("", "年");
  parts.month = reader.Number(2);
  reader.Separator("", "月");
  parts.day = reader.Number(2);
  reader.Separator(" ", "日");
  parts.hour = reader.Number(2);
  reader.Separator("", "时");
  parts.minute = reader.Number(2);
  reader.Separator("", "分");
  parts.second = reader.Number(2);
  if (!reader.AtEnd() && !reader.Follows("秒")) return std::nullopt;
  if (!IsValidCivil(parts)) return std::nullopt;
  return MakeDateTime(parts);
}

DateTime ToDateTime(const Value& value) {
  if (const DateTime* date_time = value.As<DateTime>()) return ClampDateTime(*date_time);
  if (const Text* text = value.As<Text>()) {
    return ParseDateTimeText(*text).value_or(kUnparsedDateTime);
  }
  return kUnparsedDateTime;
}

int YearOf(DateTime value) {
  return CivilOf(value).year;
}

int HourOf(DateTime value) {
  return CivilOf(value).hour;
}

int MinuteOf(DateTime value) {
  return CivilOf(value).minute;
}

double DateTimeDifference(DateTime a, DateTime b, std::optional<int> unit) {
  const double a_days = ContinuousDays(ClampDateTime(a));
  const double b_days = ContinuousDays(ClampDateTime(b));
  if (a_days == b_days) return 0;
  const double d = a_days - b_days;
  switch (std::clamp(unit.value_or(1), 1, 8)) {
    case 1:
      return CivilOf(a).year - CivilOf(b).year;
    case 2: {
      const CivilDateTime pa = CivilOf(a), pb = CivilOf(b);
      return (pa.year - pb.year) * 4 + (pa.month - 1) / 3 - (pb.month - 1) / 3;
    }
    case 3: {
      const CivilDateTime pa = CivilOf(a), pb = CivilOf(b);
      return (pa.year - pb.year) * 12 + pa.month - pb.month;
    }
    case 4: {
      // Whole weeks, plus the Sunday passed in the part week when the later
      // day falls earlier in its week than the earlier day.
      int weeks = static_cast<int>(std::trunc(d)) / 7;
      if (d > 0 && DayOfWeek(a) < DayOfWeek(b)) ++weeks;
      if (d < 0 && DayOfWeek(b) < DayOfWeek(a)) --weeks;
      return weeks;
    }
    case 5:
      return d;
    case 6:
      return WholeUnits(d, 24);
    case 7:
      return WholeUnits(d, 24 * 60);
    default:
      return WholeUnits(d, 24 * 60 * 60);
  }
}

}  // namespace tsx
