/*
 * Checks the conversion between calendar parts and the stored day count. Parts round-trip from
 * year 100 to 9999, and the count is zero at 1899-12-30 and negative before it. Counts outside the
 * range are clamped, and days of the week are numbered from Sunday.
 */
#include "runtime/core/DateTime.h"

#include <gtest/gtest.h>

namespace tsx {
namespace {

TEST(DateTime, PartsRoundTripAcrossTheEpochAndTheRange) {
  const CivilDateTime cases[] = {
      {1899, 12, 30, 0, 0, 0},    {1899, 12, 29, 6, 0, 0}, {100, 1, 1, 0, 0, 0},
      {9999, 12, 31, 23, 59, 59}, {2020, 1, 5, 8, 30, 0},  {2000, 2, 29, 12, 0, 1},
      {1600, 3, 1, 23, 59, 59},
  };
  for (const auto& parts : cases) EXPECT_EQ(CivilOf(MakeDateTime(parts)), parts);
}

TEST(DateTime, StoredFormatCountsBackwardsBeforeTheEpoch) {
  EXPECT_DOUBLE_EQ(MakeDateTime({1899, 12, 30}).days, 0.0);
  // 1899-12-29 06:00 is one day back plus a quarter day forward, yet it stores -1.25, so the
  // fraction counts backwards too; ContinuousDays puts it on a straight line as -1 + 0.25 = -0.75.
  EXPECT_DOUBLE_EQ(MakeDateTime({1899, 12, 29, 6}).days, -1.25);
  EXPECT_DOUBLE_EQ(ContinuousDays({-1.25}), -0.75);
  EXPECT_DOUBLE_EQ(MakeDateTime({100, 1, 1}).days, kMinDateTimeDays);
}

TEST(DateTime, ClampsIntoTheValidRange) {
  EXPECT_EQ(CivilOf({-1e9}), (CivilDateTime{100, 1, 1}));
  EXPECT_EQ(CivilOf({1e9}), (CivilDateTime{9999, 12, 31, 23, 59, 59}));
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
  // 2020-01-05 is a Sunday and gives 1; the Saturday before gives 7; 1899-12-29, a Friday, gives
  // 6.
  EXPECT_EQ(DayOfWeek(MakeDateTime({2020, 1, 5})), 1);  // a Sunday
  EXPECT_EQ(DayOfWeek(MakeDateTime({2020, 1, 4})), 7);
  EXPECT_EQ(DayOfWeek(MakeDateTime({1899, 12, 29})), 6);
}

}  // namespace
}  // namespace tsx
