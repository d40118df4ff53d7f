#include "commands/DateTimeCommands.h"

#include <gtest/gtest.h>

#include "platform/Clock.h"

namespace tsx {
namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return MakeDateTime({year, month, day, hour, minute, second});
}

const DateTime kUnparsed = At(100, 1, 1);

TEST(ParseDateTimeText, AcceptsTheWrittenForms) {
  const struct {
    const char* text;
    CivilDateTime expected;
  } cases[] = {
      {"2020-1-5", {2020, 1, 5}},
      {"2020年1月5日8时30分", {2020, 1, 5, 8, 30, 0}},
      {"2020年1月5日8时30分15秒", {2020, 1, 5, 8, 30, 15}},
      {"20200105083000", {2020, 1, 5, 8, 30, 0}},  // the compact form
      {"20200105", {2020, 1, 5}},
      {"2020/01/05 08:30:07", {2020, 1, 5, 8, 30, 7}},
      {"2020.1.5", {2020, 1, 5}},
      {"2020:1:5:8:30:7", {2020, 1, 5, 8, 30, 7}},
      {"2020年1月5日8:30", {2020, 1, 5, 8, 30, 0}},
      {"2000-2-29", {2000, 2, 29}},
      {"2020-1-5 8:30:00秒后", {2020, 1, 5, 8, 30, 0}},  // anything after 秒 is ignored
      {"2020-1-5秒x", {2020, 1, 5}},
      {"100-1-1", {100, 1, 1}},
      {"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59}},
      {"２０２０－１－５", {2020, 1, 5}},                      // full-width digits and minus
      {"２０２０－１－５　８：３０", {2020, 1, 5, 8, 30, 0}},  // and the full-width blank
  };
  for (const auto& c : cases) {
    const std::optional<DateTime> parsed = ParseDateTimeText(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(CivilOf(*parsed), c.expected) << c.text;
    EXPECT_EQ(*parsed, MakeDateTime(c.expected)) << c.text;
  }
}

TEST(ParseDateTimeText, RejectsTextsThatDoNotNameADate) {
  const char* const cases[] = {
      "",
      "2020",              // month and day missing
      "2020-1",            //
      "2020-2-30",         // no such day
      "2021-2-29",         //
      "1900-2-29",         // 1900 was not a leap year
      "2020-13-1",         //
      "2020-0-1",          //
      "2020-1-5 25:00",    // hour out of range
      "2020-1-5 8:60",     //
      "2020-1-5 8:30:60",  //
      "99-1-1",            // year below 100
      "10000-1-1",         // a fifth year digit is left over
      "2020-1-5x",         // something else after the last part
      "2020-1-5 8:30:00 ",
      " 2020-1-5",   // a leading blank empties the year
      "2020月1日5",  // 月 does not follow a year
      "2020--1-5",   // one separator only
      "abc",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseDateTimeText(text).has_value()) << text;
}

TEST(ToDateTime, ParsesTextsAndPassesDateTimes) {
  EXPECT_EQ(ToDateTime(Value("2020年1月5日8时30分")), At(2020, 1, 5, 8, 30));
  EXPECT_EQ(ToDateTime(Value(At(1850, 6, 1, 12))), At(1850, 6, 1, 12));
  EXPECT_EQ(ToDateTime(Value(DateTime{1e9})), At(9999, 12, 31, 23, 59, 59));  // clamped
  EXPECT_EQ(ToDateTime(Value("2020-2-30")), kUnparsed);
  EXPECT_EQ(ToDateTime(Value("")), kUnparsed);
  EXPECT_EQ(ToDateTime(Value(20200105)), kUnparsed);
  EXPECT_EQ(ToDateTime(Value(43835.0)), kUnparsed);
  EXPECT_EQ(ToDateTime(Value()), kUnparsed);
}

TEST(DateTimeParts, YearHourMinute) {
  const DateTime value = At(2020, 1, 5, 8, 30, 59);
  EXPECT_EQ(YearOf(value), 2020);
  EXPECT_EQ(HourOf(value), 8);
  EXPECT_EQ(MinuteOf(value), 30);
  // Before 1899-12-30 the fraction still runs forwards.
  EXPECT_EQ(HourOf(DateTime{-1.25}), 6);
  EXPECT_EQ(YearOf(DateTime{-1.25}), 1899);
  // Out of range values are clamped first.
  EXPECT_EQ(YearOf(DateTime{-1e9}), 100);
  EXPECT_EQ(MinuteOf(DateTime{1e9}), 59);
}

class FixedClock final : public Clock {
 public:
  explicit FixedClock(LocalClockTime now) : now_(now), previous_(SetClock(this)) {}
  ~FixedClock() override { SetClock(previous_); }
  std::uint32_t TickCount() override { return 0; }
  LocalClockTime LocalNow() override { return now_; }

 private:
  LocalClockTime now_;
  Clock* previous_;
};

TEST(CurrentDateTime, ReadsTheClock) {
  {
    FixedClock clock({2024, 2, 29, 23, 59, 58});
    EXPECT_EQ(CurrentDateTime(), At(2024, 2, 29, 23, 59, 58));
  }
  {
    FixedClock clock({2016, 12, 31, 23, 59, 60});  // a leap second
    EXPECT_EQ(CurrentDateTime(), At(2016, 12, 31, 23, 59, 59));
  }
}

TEST(DateTimeDifference, EachUnit) {
  const struct {
    DateTime a, b;
    int unit;
    double expected;
  } cases[] = {
      {At(2020, 3, 1), At(2019, 12, 31), 1, 1},
      {At(2020, 3, 1), At(2019, 12, 31), 2, 1},
      {At(2020, 3, 1), At(2019, 12, 31), 3, 3},
      {At(2020, 3, 1), At(2019, 12, 31), 5, 61},
      {At(2019, 12, 31), At(2020, 3, 1), 3, -3},
      {At(2020, 12, 31), At(2020, 1, 1), 1, 0},  // calendar years, not elapsed ones
      {At(2020, 4, 1), At(2020, 3, 31), 2, 1},
      {At(2020, 3, 31), At(2020, 1, 1), 2, 0},
      {At(2020, 1, 5, 12), At(2020, 1, 5), 5, 0.5},
      {At(2020, 1, 5, 10), At(2020, 1, 5, 9, 59, 59), 8, 1},
      {At(2020, 1, 5, 10), At(2020, 1, 5, 9, 59, 59), 7, 0},
      {At(2020, 1, 5, 10), At(2020, 1, 5, 9, 59, 59), 6, 0},
      {At(2020, 1, 6), At(2020, 1, 5), 6, 24},
      {At(2020, 1, 6), At(2020, 1, 5, 0, 0, 1), 6, 23},
      {At(2020, 1, 5, 11), At(2020, 1, 5, 9, 30), 7, 90},
      // Regression: a negative difference lost a unit to the tolerance.
      {At(2020, 1, 5, 9, 59, 59), At(2020, 1, 5, 10), 8, -1},
      {At(2020, 1, 5, 9), At(2020, 1, 5, 10), 6, -1},
      {At(2020, 1, 5), At(2020, 1, 6), 7, -1440},
      // Regression: more than 68 years of seconds overflowed a 32-bit count.
      {At(2020, 1, 1), At(1900, 1, 1), 8, 43829.0 * 86400},
      {At(9999, 12, 31, 10), At(9999, 12, 31, 9, 59, 59), 8, 1},
      // Regression: far from 1899 the stored seconds are off by a few
      // microseconds, and a tolerance smaller than that lost a second.
      {At(7745, 12, 15, 18, 16, 54), At(7745, 12, 14, 12, 8, 43), 8, 108491},
      {At(9999, 12, 31, 23, 59, 59), At(100, 1, 1), 7, 3615899.0 * 1440 + 1439},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DateTimeDifference(c.a, c.b, c.unit), c.expected)
        << c.a.days << " - " << c.b.days << " in unit " << c.unit;
  }
}

// The whole-unit counts against integer arithmetic on seconds, across the
// range and in both directions.
TEST(DateTimeDifference, WholeUnitsMatchCountedSeconds) {
  const int offsets[] = {1, 59, 60, 61, 3599, 3600, 86399, 86400, 108491, 1000001};
  for (int year = 100; year <= 9998; year += 37) {
    const DateTime a = At(year, 1 + year % 12, 1 + year % 28, year % 24, year % 60, year % 59);
    for (const int seconds : offsets) {
      const DateTime b =
          MakeDateTime(CivilOf(FromContinuousDays(ContinuousDays(a) + seconds / 86400.0)));
      ASSERT_EQ(DateTimeDifference(b, a, 8), seconds) << YearOf(a) << " +" << seconds;
      ASSERT_EQ(DateTimeDifference(a, b, 8), -seconds) << YearOf(a) << " +" << seconds;
      ASSERT_EQ(DateTimeDifference(b, a, 7), seconds / 60) << YearOf(a) << " +" << seconds;
      ASSERT_EQ(DateTimeDifference(a, b, 6), -(seconds / 3600)) << YearOf(a) << " +" << seconds;
    }
  }
}

TEST(DateTimeDifference, WeeksCountTheSundaysPassed) {
  // 2020-01-04 is a Saturday, 2020-01-05 a Sunday.
  const struct {
    DateTime a, b;
    double expected;
  } cases[] = {
      {At(2020, 1, 5), At(2020, 1, 4), 1},    // Saturday to Sunday crosses a week
      {At(2020, 1, 4), At(2020, 1, 5), -1},   //
      {At(2020, 1, 11), At(2020, 1, 5), 0},   // Sunday to Saturday stays in the week
      {At(2020, 1, 5), At(2020, 1, 11), 0},   //
      {At(2020, 1, 12), At(2020, 1, 5), 1},   // Sunday to Sunday
      {At(2020, 1, 12), At(2020, 1, 4), 2},   //
      {At(2020, 1, 4), At(2020, 1, 12), -2},  //
      {At(2020, 1, 10), At(2020, 1, 4), 1},   //
      {At(2020, 1, 18), At(2020, 1, 4), 2},   // Saturday to Saturday, two weeks
      {At(2020, 1, 5, 0, 30), At(2020, 1, 4, 23), 1},
      // Whole days only: 6 days 23 hours is no whole week.
      {At(2020, 1, 11, 1), At(2020, 1, 4, 2), 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(DateTimeDifference(c.a, c.b, 4), c.expected)
        << CivilOf(c.a).day << " - " << CivilOf(c.b).day;
  }
}

TEST(DateTimeDifference, UnitIsClampedAndLeftOutMeansYears) {
  const DateTime a = At(2021, 6, 1), b = At(2020, 1, 1, 0, 0, 1);
  EXPECT_DOUBLE_EQ(DateTimeDifference(a, b), 1);
  EXPECT_DOUBLE_EQ(DateTimeDifference(a, b, 0), 1);
  EXPECT_DOUBLE_EQ(DateTimeDifference(a, b, -4), 1);
  EXPECT_DOUBLE_EQ(DateTimeDifference(a, b, 9), DateTimeDifference(a, b, 8));
  EXPECT_DOUBLE_EQ(DateTimeDifference(a, b, 2147483647), (517.0 * 86400) - 1);
}

TEST(DateTimeDifference, EqualDateTimesDifferByNothing) {
  const DateTime values[] = {At(2020, 1, 5, 8, 30), DateTime{-1.25}, At(100, 1, 1)};
  for (const DateTime value : values) {
    for (int unit = 1; unit <= 8; ++unit) {
      EXPECT_EQ(DateTimeDifference(value, value, unit), 0) << value.days << " unit " << unit;
    }
  }
  // Both beyond the range clamp to the same moment.
  EXPECT_EQ(DateTimeDifference(DateTime{1e9}, DateTime{2e9}, 8), 0);
}

TEST(DateTimeDifference, BeforeTheEpochUsesTheContinuousScale) {
  // Stored values count days backwards before 1899-12-30 while the time of
  // day runs forwards: 1899-12-29 06:00 is -1.25 and 1899-12-29 18:00 -1.75.
  const DateTime morning = At(1899, 12, 29, 6), evening = At(1899, 12, 29, 18);
  ASSERT_DOUBLE_EQ(morning.days, -1.25);
  ASSERT_DOUBLE_EQ(evening.days, -1.75);
  EXPECT_DOUBLE_EQ(DateTimeDifference(evening, morning, 6), 12);
  EXPECT_DOUBLE_EQ(DateTimeDifference(evening, morning, 5), 0.5);
  EXPECT_DOUBLE_EQ(DateTimeDifference(At(1899, 12, 30, 1), evening, 7), 7 * 60);
  EXPECT_DOUBLE_EQ(DateTimeDifference(At(1800, 3, 1), At(1800, 2, 28), 5), 1);  // no 29th
  EXPECT_DOUBLE_EQ(DateTimeDifference(At(1800, 3, 1), At(1799, 12, 31), 3), 3);
  EXPECT_DOUBLE_EQ(DateTimeDifference(At(1899, 12, 31), At(1899, 12, 24), 4), 1);
}

}  // namespace
}  // namespace tsx
